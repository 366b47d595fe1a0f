#pragma once
// DataDir: where the player's files live. The first that is given wins:
//   --data-dir DIR, then $SUDS_DATA_DIR, then $XDG_DATA_HOME/suds, then ~/.local/share/suds.
// The folder is created on first use; the save file is "localData.txt" inside it.
#include <filesystem>
#include <string>

namespace suds {

class DataDir {
 public:
  // Resolves the folder; `overrideDir` is the command line's --data-dir (may be empty).
  static std::filesystem::path Resolve(const std::string& overrideDir);
  // Creates the folder if needed. Returns false (and logs once) if it cannot be made.
  static bool Ensure(const std::filesystem::path& dir);
};

}  // namespace suds
