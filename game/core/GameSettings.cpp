/*
 * Finds the current world's settings and turns an empty data or content folder into its default
 * when asked, leaving the stored fields unchanged.
 */
#include "core/GameSettings.h"

#include "Version.h"
#include "platform/DataDir.h"
#include "platform/World.h"

namespace suds {

GameSettings& GameSettings::Instance() { return World::Current().Singleton<GameSettings>(); }

std::filesystem::path GameSettings::ResolvedDataFolder() const {
  return DataFolder.empty() ? DataDir::Resolve("") : DataFolder;
}

std::filesystem::path GameSettings::ResolvedContentFolder() const {
  return ContentFolder.empty() ? std::filesystem::path(DefaultContentDir()) : ContentFolder;
}

}  // namespace suds
