#pragma once
// SettingsFile: the player's settings kept between runs, as a small JSON file beside the save
// ("settings.json" in the data folder):
//
//   {"sound": true, "music": true, "vibration": true, "volume": 0.8}
//
// Read as untrusted: a missing, oversized, unreadable or malformed file, or a value of the wrong
// kind, leaves that setting at its default (one log line for a damaged file); the volume is
// clamped to 0..1. Written whole and atomically (platform/AtomicFile.h), so the web build's commit
// hook keeps it in the browser's storage with the save. What the platform offers (canVibrate,
// canFullscreen) and the window's fullscreen are the run's, not kept.
#include <filesystem>

#include "frontend/Hud.h"

namespace suds {

constexpr const char* kSettingsFileName = "settings.json";

// [in] file: the settings file. [in] defaults: the settings before reading (the platform's
// offers among them). Returns `defaults` with what the file holds applied.
PlayerSettings ReadPlayerSettings(const std::filesystem::path& file, PlayerSettings defaults);
// Writes the kept settings. False (logged) when the file cannot be written; the old one stays.
bool WritePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings);
// Whether `a` and `b` differ in anything the file keeps.
bool KeptSettingsDiffer(const PlayerSettings& a, const PlayerSettings& b);

}  // namespace suds
