/*
 * Chooses the data folder without touching the disk; creating it is a separate step.
 */
#include "platform/DataDir.h"

#include <cstdlib>

#include "platform/Log.h"

namespace suds {

std::filesystem::path DataDir::Resolve(const std::string& overrideDir) {
  if (!overrideDir.empty()) return overrideDir;
  if (const char* env = std::getenv("SUDS_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "suds";
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives ./.local/share/suds, relative to the working directory.
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "suds";
}

bool DataDir::Ensure(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also returns false for a folder that already exists, so the error code
  // decides.
  if (ec) {
    Log::Error("cannot create the data folder %s: %s", dir.string().c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace suds
