// Hostile-save costs: loading a save of many machine payments (the dictionary rebuilt by
// hashing), reading the same as JSON (members appended, not looked up), and a reader refusing a
// stream of tiny records at its memory ceiling. Each should grow linearly with the input.
//   build/test/bench/hostile_save_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataJson.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace {

void DecodeManyPairs(benchmark::State& state) {
  suds::GameSaveData d;
  for (int32_t i = 1; i <= state.range(0); ++i) d.PayAmountForMachine.Set(i * 37, i);
  const std::vector<uint8_t> bytes = suds::EncodeGameSaveData(d, suds::GameSaveFormat{});
  for (auto _ : state) {
    suds::GameSaveData back;
    suds::GameSaveFormat format;
    benchmark::DoNotOptimize(suds::DecodeGameSaveData(bytes.data(), bytes.size(), back, format).ok);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(DecodeManyPairs)->Arg(1500)->Arg(12000)->Complexity()->Unit(benchmark::kMillisecond);

void ReadJsonManyPairs(benchmark::State& state) {
  std::string text = "{\"PayAmountForMachine\":{\"0\":0";
  for (int64_t i = 1; i < state.range(0); ++i) text += ",\"" + std::to_string(i) + "\":0";
  text += "}}";
  for (auto _ : state) {
    suds::GameSaveData d;
    std::string error;
    benchmark::DoNotOptimize(suds::GameSaveDataFromJsonText(text, d, error));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadJsonManyPairs)->Arg(10000)->Arg(80000)->Complexity()->Unit(benchmark::kMillisecond);

void RefuseEmptyStrings(benchmark::State& state) {
  suds::nrbf::Writer w;
  w.Header(1);
  for (int32_t id = 1; id <= state.range(0); ++id) {
    w.Byte(static_cast<uint8_t>(suds::nrbf::RecordType::BinaryObjectString));
    w.Int32(id);
    w.Byte(0);
  }
  w.MessageEnd();
  const std::vector<uint8_t> bytes = w.Take();
  for (auto _ : state) {
    suds::nrbf::Document doc;
    benchmark::DoNotOptimize(suds::nrbf::ReadDocument(bytes.data(), bytes.size(), doc).ok);
  }
}
BENCHMARK(RefuseEmptyStrings)->Arg(43690)->Unit(benchmark::kMillisecond);  // a 256 KiB stream

}  // namespace

BENCHMARK_MAIN();
