/*
 * Options are looked up by scanning the whole argument list, so their order does not matter.
 * Numbers pass through one shared check that prints the message and leaves the caller's default
 * alone on failure. AutoplayScratch::Prepare must run after ReadGameOptions, which sets dataDir
 * and would otherwise overwrite the scratch path.
 */
#include "CommandLine.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/DataDir.h"

namespace suds {

// A flag in last place has nothing after it and counts as absent.
std::optional<std::string> ValueOf(const Args& args, const char* flag) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == flag) return args[i + 1];
  return std::nullopt;
}

bool Has(const Args& args, const char* flag) {
  for (const auto& a : args)
    if (a == flag) return true;
  return false;
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // "12x" leaves end at the x and fails; an empty text leaves end at its terminator, hence the
  // separate test.
  return end && *end == '\0' && !text.empty();
}

namespace {
// Reads a non-negative number after `flag` into `out`; absent leaves `out` as it is.
bool ReadNonNegative(const Args& args, const char* flag, const char* wants, double& out) {
  const std::optional<std::string> s = ValueOf(args, flag);
  if (!s) return true;
  double value = 0;
  if (!ParseNumber(*s, value) || value < 0) {
    std::fprintf(stderr, "suds: %s wants %s, not \"%s\"\n", flag, wants, s->c_str());
    return false;
  }
  out = value;
  return true;
}
}  // namespace

bool ReadGameOptions(const Args& args, GameOptions& options) {
  double seed = 1;
  if (!ReadNonNegative(args, "--seed", "a whole number", seed)) return false;
  options.seed = static_cast<uint64_t>(seed);
  options.dataDir = DataDir::Resolve(ValueOf(args, "--data-dir").value_or(""));
  options.contentDir = ValueOf(args, "--content-dir").value_or("");
  options.savesOffTheFrame = true;  // the frame hands each save to the writer thread
  return true;
}

bool ReadGameTime(const Args& args, double& seconds) {
  if (!ReadNonNegative(args, "--seconds", "a number of seconds", seconds)) return false;
  // Negative input is refused, so -1 survives only when the flag is absent; --minutes 2 gives 120
  // seconds.
  double minutes = -1;
  if (!ReadNonNegative(args, "--minutes", "a number of minutes", minutes)) return false;
  if (minutes >= 0) seconds = minutes * 60;
  return true;
}

bool AutoplayScratch::Prepare(const Args& args, GameOptions& options) {
  if (!Has(args, "--autoplay") || ValueOf(args, "--data-dir")) return true;
  std::string pattern = (std::filesystem::temp_directory_path() / "suds-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "autoplay: cannot make a scratch data folder\n");
    return false;
  }
  // mkdtemp has replaced the X's in place, so pattern now names the real folder.
  _path = options.dataDir = pattern;
  return true;
}

AutoplayScratch::~AutoplayScratch() {
  std::error_code ec;
  // An empty _path means no scratch folder was made, so a folder given with --data-dir is never
  // removed.
  if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

}  // namespace suds
