#include "Commands.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "Autoplay.h"
#include "CommandLine.h"
#include "shop/Game.h"
#include "save/GameSaveData.h"
#include "save/SaveSystem.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineMgr.h"
#include "platform/Log.h"

namespace suds {

namespace {

// One progress line: game time, the purse, machines bought of all, customers served.
void PrintProgress(double seconds) {
  const MachineMgr& machines = MachineMgr::Instance();
  std::printf("t=%.0fs money=%d machines=%d/%zu served=%d\n", seconds, SaveData().Money,
              SaveData().ActiveMachineIds.Count(), machines.MachineCount(), ShopperMgr::Instance().ServedCount());
  std::fflush(stdout);
}

bool WriteSummary(const std::string& path, const std::string& json) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  const bool ok = f && std::fputs(json.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
  if (f && std::fclose(f) != 0) return false;
  if (!ok) std::fprintf(stderr, "autoplay: cannot write the summary to %s\n", path.c_str());
  return ok;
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
  double seconds = 10;
  if (!ReadGameOptions(args, options) || !ReadGameTime(args, seconds)) return 2;
  options.unseen = true;  // no window draws this game

  const bool autoplay = Has(args, "--autoplay");
  AutoplayScratch scratch;
  if (!scratch.Prepare(args, options)) return 1;
  Log::SetMinLevel(LogLevel::Warn);
  Game game(options);
  if (!game.Start()) return 1;  // the start-up has logged the report
  // With --autoplay the game plays itself through the pointer; else nobody touches it.
  std::optional<Autoplay> bot;
  if (autoplay) bot.emplace(game);
  const auto run = [&](double s) {
    if (bot) bot->RunSeconds(s);
    else game.RunSeconds(static_cast<float>(s));
  };
  int status = 0;
  // A line after every game minute, then the rest of the time.
  double played = 0;
  while (played + 60 <= seconds) {
    run(60);
    played += 60;
    PrintProgress(played);
  }
  run(seconds - played);
  if (bot) {
    const std::string summary = bot->SummaryJson();
    std::puts(summary.c_str());
    if (auto file = ValueOf(args, "--summary"); file && !WriteSummary(*file, summary)) status = 1;
  } else {
    const GameSaveData& save = SaveData();
    std::printf("{\"seconds\": %.2f, \"money\": %d, \"activeMachines\": %d}\n", seconds, save.Money,
                save.ActiveMachineIds.Count());
  }
  std::fflush(stdout);  // out before the close, which writes the save: whoever reads it need not wait
  game.Shutdown();
  return status;
}

}  // namespace suds
