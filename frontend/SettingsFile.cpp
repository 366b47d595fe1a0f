/*
 * Loads and saves the player's kept settings as a small JSON object. Reading starts from the
 * caller's settings and overwrites just the values that prove usable, so one bad value does not
 * cost the others. The reader, the writer and the comparison each list the same four settings, and
 * a new one has to be added to all three.
 */
#include "frontend/SettingsFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace suds {

namespace {

constexpr size_t kMaxSettingsBytes = 4096;  // four values: anything larger is not ours

// A missing key or another type, such as the number 1, leaves the value as it was.
void ReadBool(const nlohmann::json& j, const char* key, bool& value) {
  if (auto it = j.find(key); it != j.end() && it->is_boolean()) value = it->get<bool>();
}

}  // namespace

PlayerSettings ReadPlayerSettings(const std::filesystem::path& file, PlayerSettings settings) {
  std::vector<uint8_t> bytes;
  std::string error;
  const ReadFileResult read = ReadWholeFile(file, kMaxSettingsBytes, bytes, error);
  if (read == ReadFileResult::Missing) return settings;
  // With exceptions turned off, malformed text parses to a discarded value. That is not an object,
  // and neither is the null used for a failed read, so both end in the branch below.
  const nlohmann::json j = read == ReadFileResult::Ok ? nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false)
                                                      : nlohmann::json();
  if (!j.is_object()) {
    Log::Warn("settings: %s is not a settings file (%s); the defaults are used", file.string().c_str(),
              error.empty() ? "not a JSON object" : error.c_str());
    return settings;
  }
  ReadBool(j, "sound", settings.sound);
  ReadBool(j, "music", settings.music);
  ReadBool(j, "vibration", settings.vibration);
  // Integers count as numbers: 1 is accepted, and 1.7 is clamped to 1.
  if (auto it = j.find("volume"); it != j.end() && it->is_number()) {
    const double v = it->get<double>();
    if (v == v) settings.volume = static_cast<float>(std::clamp(v, 0.0, 1.0));  // NaN keeps the default
  }
  return settings;
}

bool WritePlayerSettings(const std::filesystem::path& file, const PlayerSettings& s) {
  const nlohmann::json j = {{"sound", s.sound}, {"music", s.music}, {"vibration", s.vibration}, {"volume", s.volume}};
  const std::string text = j.dump() + "\n";
  std::string error;
  if (WriteFileAtomically(DiskFiles(), file, reinterpret_cast<const uint8_t*>(text.data()), text.size(), error))
    return true;
  Log::Warn("settings: cannot write %s: %s", file.string().c_str(), error.c_str());
  return false;
}

// Volumes are compared exactly, so even the smallest change counts as a difference.
bool KeptSettingsDiffer(const PlayerSettings& a, const PlayerSettings& b) {
  return a.sound != b.sound || a.music != b.music || a.vibration != b.vibration || a.volume != b.volume;
}

}  // namespace suds
