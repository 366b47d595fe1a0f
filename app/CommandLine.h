#pragma once
// CommandLine: the option reading every `suds` command shares. Each Read* prints one message for
// a bad value and returns false; the caller exits with status 2.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shop/Game.h"

namespace suds {

using Args = std::vector<std::string>;

// The value after `flag`, if the flag is given with one.
std::optional<std::string> ValueOf(const Args& args, const char* flag);
bool Has(const Args& args, const char* flag);
// A whole text that is a number (no trailing characters).
bool ParseNumber(const std::string& text, double& out);

// --seed N, --data-dir DIR, --content-dir DIR.
bool ReadGameOptions(const Args& args, GameOptions& options);
// --seconds S or --minutes M (minutes win); `seconds` keeps its value when neither is given.
bool ReadGameTime(const Args& args, double& seconds);

// An autoplay run starts a new game and must not overwrite the player's own save: without
// --data-dir it plays in a fresh scratch folder, removed again when this goes out of scope.
class AutoplayScratch {
 public:
  AutoplayScratch() = default;
  AutoplayScratch(const AutoplayScratch&) = delete;
  AutoplayScratch& operator=(const AutoplayScratch&) = delete;
  ~AutoplayScratch();
  // Points `options` at the scratch folder when needed. False (with one message) if it cannot be made.
  bool Prepare(const Args& args, GameOptions& options);

 private:
  std::filesystem::path _path;
};

}  // namespace suds
