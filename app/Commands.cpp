#include "Commands.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/Game.h"
#include "core/GameSaveData.h"
#include "core/SaveSystem.h"
#include "platform/DataDir.h"
#include "platform/Log.h"

namespace suds {

namespace {

// The value after `flag`, if the flag is given.
std::optional<std::string> ValueOf(const std::vector<std::string>& args, const char* flag) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return std::nullopt;
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && !text.empty();
}

}  // namespace

int RunCheckContent(const std::vector<std::string>& args) {
  // The report says everything once; the loader's own log lines would only repeat it.
  Log::Sink previous = Log::SetSink([](LogLevel, const std::string&) {});
  const ContentReport report = CheckShopContent(ValueOf(args, "--content-dir").value_or(""));
  Log::SetSink(previous);
  if (report.Empty()) {
    std::puts("content: no problems");
    return 0;
  }
  std::fputs(report.Text().c_str(), stdout);
  int errors = 0;
  for (const ContentProblem& p : report.problems) errors += p.severity == ContentSeverity::Error;
  std::printf("content: %d error(s), %d warning(s)\n", errors, static_cast<int>(report.problems.size()) - errors);
  return 1;
}

int RunHeadless(const std::vector<std::string>& args) {
  GameOptions options;
  double seconds = 10, seed = 1;
  if (auto s = ValueOf(args, "--seconds"); s && (!ParseNumber(*s, seconds) || seconds < 0)) {
    std::fprintf(stderr, "suds: --seconds wants a number of seconds, not \"%s\"\n", s->c_str());
    return 2;
  }
  if (auto m = ValueOf(args, "--minutes")) {
    double minutes = 0;
    if (!ParseNumber(*m, minutes) || minutes < 0) {
      std::fprintf(stderr, "suds: --minutes wants a number of minutes, not \"%s\"\n", m->c_str());
      return 2;
    }
    seconds = minutes * 60;
  }
  if (auto s = ValueOf(args, "--seed"); s && (!ParseNumber(*s, seed) || seed < 0)) {
    std::fprintf(stderr, "suds: --seed wants a whole number, not \"%s\"\n", s->c_str());
    return 2;
  }
  options.seed = static_cast<uint64_t>(seed);
  options.dataDir = DataDir::Resolve(ValueOf(args, "--data-dir").value_or(""));
  options.contentDir = ValueOf(args, "--content-dir").value_or("");

  Log::SetMinLevel(LogLevel::Warn);
  Game game(options);
  if (!game.Start()) return 1;  // the start-up has logged the report
  game.RunSeconds(static_cast<float>(seconds));
  const GameSaveData& save = SaveData();
  std::printf("{\"seconds\": %.2f, \"money\": %d, \"activeMachines\": %d}\n", seconds, save.Money,
              save.ActiveMachineIds.Count());
  game.Shutdown();
  return 0;
}

}  // namespace suds
