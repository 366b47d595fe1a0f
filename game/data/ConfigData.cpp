/*
 * Reads the tuning record from JSON text and writes it back. Reading checks size and depth,
 * parses, then fills a local record through ForEachField, with one ReadField overload per field
 * type. Problems with fields are gathered so one run reports them all, and the caller's record is
 * replaced only if none were found.
 */
#include "data/ConfigData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/JsonBounds.h"
#include "platform/Log.h"
#include "platform/Prefab.h"

namespace suds {
namespace {

using nlohmann::json;

// "file:line: not valid JSON: ..." for a text the parser refused.
std::string SyntaxError(const std::string& text, const std::string& file) {
  json ignored;
  std::string problem;
  size_t offset = 0;
  // The text is parsed a second time because the first parse only tells that it failed; this one
  // yields the reason and the offset.
  ParseJsonText(text, ignored, problem, true, &offset);
  const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n');
  return file + ":" + std::to_string(line) + ": not valid JSON: " + problem;
}

bool IsInt32(const json& v) {
  // Unsigned values are tested first, since a huge one could turn negative when read as int64_t
  // and pass the range check. A value such as 3.0 is stored as floating point and refused.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()};
  if (!v.is_number_integer()) return false;
  int64_t i = v.get<int64_t>();
  return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

// One field's value; returns the reason it does not fit, or empty.
std::string ReadField(const json& v, int32_t& field) {
  if (!IsInt32(v)) return "must be a whole number in the 32-bit range";
  field = v.get<int32_t>();
  return {};
}

std::string ReadField(const json& v, float& field) {
  if (!v.is_number()) return "must be a number";
  double d = v.get<double>();
  // Checked while still a double, because converting a value beyond float's range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "is out of range";
  field = static_cast<float>(d);
  return {};
}

std::string ReadField(const json& v, std::vector<int32_t>& field) {
  if (!v.is_array()) return "must be a list of whole numbers";
  // Filled aside, so a bad item leaves the field's default list whole.
  std::vector<int32_t> values;
  for (const json& item : v) {
    if (!IsInt32(item)) return "must be a list of whole numbers in the 32-bit range";
    values.push_back(item.get<int32_t>());
  }
  field = std::move(values);
  return {};
}

}  // namespace

bool ReadConfigJson(std::string_view text, const std::string& file, ConfigData& out,
                    std::vector<std::string>& errors) {
  // A flat object of numbers and lists of numbers: anything much larger or deeper is not a config.
  constexpr size_t kMaxConfigBytes = 1024 * 1024;
  constexpr int kMaxConfigDepth = 4;
  // Runs before the parser, so oversized or deeply nested text is never built into a document.
  if (std::string problem; !CheckJsonBounds(text, kMaxConfigBytes, kMaxConfigDepth, problem)) {
    errors.push_back(file + ": " + problem);
    return false;
  }
  // The last two arguments turn exceptions off, making a failure a discarded value, and let the
  // text contain comments.
  json doc = json::parse(text.begin(), text.end(), nullptr, false, true);
  if (doc.is_discarded()) {
    errors.push_back(SyntaxError(std::string(text), file));
    return false;
  }
  if (!doc.is_object()) {
    errors.push_back(file + ": must hold one JSON object of tuning fields");
    return false;
  }
  // The list may already hold errors from earlier calls, so success is judged by whether it grew.
  size_t before = errors.size();
  ConfigData read;
  std::set<std::string, std::less<>> known;
  ConfigData::ForEachField(read, [&](const char* name, auto& field) {
    // Recorded even if the field is missing or wrong, so the check for unknown names below sees
    // every declared field.
    known.insert(name);
    auto it = doc.find(name);
    if (it == doc.end()) {
      Log::Warn("%s: field \"%s\" is not set; it keeps its default", file.c_str(), name);
      return;
    }
    if (std::string why = ReadField(*it, field); !why.empty())
      errors.push_back(file + ": field \"" + name + "\" " + why);
  });
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!known.count(it.key())) errors.push_back(file + ": field \"" + it.key() + "\" is unknown");
  if (errors.size() != before) return false;
  out = std::move(read);
  return true;
}

nlohmann::ordered_json ConfigToJson(const ConfigData& config) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // The ordered object keeps insertion order, which here is the order of ForEachField.
  ConfigData::ForEachField(config, [&](const char* name, const auto& field) { out[name] = field; });
  return out;
}

}  // namespace suds
