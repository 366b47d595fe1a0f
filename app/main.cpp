// suds: play in a window, run headless, check the content, or read and write save files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SaveTool.h"
#ifdef SUDS_HAS_FRONTEND
#include "WindowModule.h"
#endif
#include "Commands.h"
#include "Version.h"

namespace {

// Goes to stdout with status 0 when asked for by --help, and to stderr with status 2 when no
// command applies.
const char* kUsage =
    "usage: suds [options]\n"
    "       suds save show FILE       print a save file as JSON\n"
    "       suds save write FILE      write a save file from JSON on standard input\n"
    "       suds check-content        check the tables, prefabs and level\n"
    "\n"
    "options:\n"
    "  --headless             run with no window\n"
    "  --autoplay             with --headless: the game plays itself and prints a JSON summary;\n"
    "                         without --data-dir it plays in a fresh folder, not your save\n"
    "  --summary FILE         with --autoplay: also write the run's purchases, area openings and\n"
    "                         money over time to FILE as JSON\n"
    "  --minutes M            game time to run headless, in minutes\n"
    "  --seconds S            game time to run headless, in seconds\n"
    "  --seed N               seed of the random source (default 1)\n"
    "  --data-dir DIR         folder of the save file (default $SUDS_DATA_DIR,\n"
    "                         else $XDG_DATA_HOME/suds, else ~/.local/share/suds)\n"
    "  --content-dir DIR      folder of the tables, prefabs and level\n"
    "  --screenshot FILE      render to a PNG after --seconds of game time, with no display\n"
    "  --size WxH             window or screenshot size in pixels (default 1280x720)\n"
    "  --overview             with --screenshot: frame the whole shop, not the player\n"
    "  --help                 show this text\n"
    "  --version              show the version\n";

}  // namespace

// The order of the checks settles which command wins when the words name several, and the chosen
// command's return value becomes the exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Tested before the scan below, so `suds save show --help` reaches the save tool with --help as
  // an ordinary argument. Only the first word counts: `suds --seed 3 save` is not a save command.
  if (!args.empty() && args[0] == "save") return suds::RunSaveTool(args);
  // Takes whichever comes first: `--version --help` prints the version alone.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("suds %s\n", suds::GameVersion());
      return 0;
    }
  }
  // Comes after the scan, so `suds check-content --help` prints the usage and checks nothing.
  if (!args.empty() && args[0] == "check-content") return suds::RunCheckContent(args);
#ifdef SUDS_HAS_FRONTEND
  // A screenshot needs no display, so it goes first, with --headless as without.
  for (const auto& a : args)
    if (a == "--screenshot") return suds::RunWindowCommand(suds::WindowCommand::Screenshot, args);
#endif
  // Matches in any position. Without the frontend --screenshot is never looked for, so
  // `--screenshot F --headless` runs headless there.
  for (const auto& a : args)
    if (a == "--headless") return suds::RunHeadless(args);
#ifdef SUDS_HAS_FRONTEND
  // Unconditional, so in a frontend build the usage fallback below is never reached; unmatched
  // words are passed on in args.
  return suds::RunWindowCommand(suds::WindowCommand::Windowed, args);
#endif
  std::fputs(kUsage, stderr);
  return 2;
}
