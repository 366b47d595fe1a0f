// The save codec against the .NET serializer: encode and decode of a real late-game record
// (bench/late_shop_save.bin), ours here and Mono's BinaryFormatter on the same bytes in the
// same run, reported as a ratio.
//
//   build/rel/bench/save_codec_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// BM_SaveEncode / BM_SaveDecode time our codec and report mono_ns (Mono's time per operation)
// and x_vs_mono (how many times faster we are). BM_MonoEncode / BM_MonoDecode show Mono's own
// times as rows: Mono runs the conformance program's timing mode once, which times many
// operations after a warm-up and gives the median per operation. Without Mono, those rows say
// so and the ratio is left out.
//
// The record is the save file of `suds --headless --autoplay --minutes 120` (seed 1): every
// area open, 33 machines, 46 upgrades, 20 machine payments and two pipes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "save/GameSaveDataCodec.h"

namespace suds {
namespace {

constexpr const char* kRecordFile = SUDS_BENCH_DIR "/late_shop_save.bin";
constexpr int kMonoIterations = 2000;  // per timed batch; Mono takes about 6 s in all

struct LateRecord {
  std::vector<uint8_t> bytes;
  GameSaveData data;
  GameSaveFormat format;
  std::string error;
};

const LateRecord& Record() {
  static const LateRecord record = [] {
    LateRecord r;
    std::ifstream in(kRecordFile, std::ios::binary);
    r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const nrbf::Status status = DecodeGameSaveData(r.bytes.data(), r.bytes.size(), r.data, r.format);
    if (!status.ok) r.error = std::string(kRecordFile) + ": " + status.Describe();
    return r;
  }();
  return record;
}

struct MonoFigures {
  double encodeNs = 0;
  double decodeNs = 0;
  std::string skip;  // why Mono was not timed; empty when it was
};

MonoFigures RunMono() {
  MonoFigures f;
#if defined(SUDS_MONO) && defined(SUDS_MONO_PROGRAM)
  const std::string command = std::string(SUDS_MONO) + " " + SUDS_MONO_PROGRAM + " --time " + kRecordFile + " " +
                              std::to_string(kMonoIterations) + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) {
    f.skip = "could not start Mono";
    return f;
  }
  std::string output;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe.get())) output += chunk;
  std::istringstream words(output.substr(std::min(output.size(), output.find("TIME"))));
  std::string time, encodeKey, decodeKey, sameKey;
  int same = 0;
  if (!(words >> time >> encodeKey >> f.encodeNs >> decodeKey >> f.decodeNs >> sameKey >> same) || time != "TIME") {
    f.skip = "Mono gave no timing: " + output;
  } else if (same != 1) {
    f.skip = "Mono writes this record differently: the figures would not compare the same work";
  }
#else
  f.skip = "Mono is not installed (scripts/setup installs mono-runtime and mono-mcs): the Mono side is skipped";
#endif
  return f;
}

const MonoFigures& Mono() {
  static const MonoFigures figures = [] {
    MonoFigures f = RunMono();
    if (!f.skip.empty()) std::fprintf(stderr, "save_codec_bench: %s\n", f.skip.c_str());
    return f;
  }();
  return figures;
}

// Our time per operation beside Mono's, from the wall time of the timed loop.
void Report(benchmark::State& state, std::chrono::steady_clock::duration loop, double monoNs) {
  const double oursNs = std::chrono::duration<double, std::nano>(loop).count() / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Record().bytes.size()));
  if (!Mono().skip.empty() || oursNs <= 0) return;
  state.counters["mono_ns"] = monoNs;
  state.counters["x_vs_mono"] = monoNs / oursNs;
}

void BM_SaveEncode(benchmark::State& state) {
  const LateRecord& r = Record();
  if (!r.error.empty()) return state.SkipWithError(r.error.c_str());
  Mono();  // Mono runs before our loop, not inside it
  std::vector<uint8_t> out;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    out = EncodeGameSaveData(r.data, r.format);
    benchmark::DoNotOptimize(out.data());
  }
  const auto loop = std::chrono::steady_clock::now() - t0;
  if (out != r.bytes) return state.SkipWithError("the record encodes to other bytes than the file's");
  Report(state, loop, Mono().encodeNs);
}

void BM_SaveDecode(benchmark::State& state) {
  const LateRecord& r = Record();
  if (!r.error.empty()) return state.SkipWithError(r.error.c_str());
  Mono();
  bool ok = true;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    GameSaveData data;
    GameSaveFormat format;
    ok = DecodeGameSaveData(r.bytes.data(), r.bytes.size(), data, format).ok && ok;
    benchmark::DoNotOptimize(data);
  }
  const auto loop = std::chrono::steady_clock::now() - t0;
  if (!ok) return state.SkipWithError("the record failed to decode");
  Report(state, loop, Mono().decodeNs);
}

// Mono's median time per operation as a row of its own.
void MonoRow(benchmark::State& state, double MonoFigures::*figure) {
  const MonoFigures& mono = Mono();
  if (!mono.skip.empty()) return state.SkipWithError(mono.skip.c_str());
  for (auto _ : state) state.SetIterationTime(mono.*figure * 1e-9);
}
void BM_MonoEncode(benchmark::State& state) { MonoRow(state, &MonoFigures::encodeNs); }
void BM_MonoDecode(benchmark::State& state) { MonoRow(state, &MonoFigures::decodeNs); }

BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonoEncode)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonoDecode)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace suds

BENCHMARK_MAIN();
