#include "data/ConfigData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/Log.h"

namespace suds {
namespace {

using nlohmann::json;

// Finds where a JSON text stops being JSON, without exceptions: the DOM parser only says
// "discarded", the SAX interface says where.
class SyntaxErrorFinder : public nlohmann::json_sax<json> {
 public:
  std::size_t position = 0;
  std::string message;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
    position = pos;
    message = ex.what();
    return false;
  }
};

std::string SyntaxError(std::string_view text, const std::string& file) {
  SyntaxErrorFinder finder;
  json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json, true, true);
  size_t upTo = std::min(finder.position, text.size());
  long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(upTo), '\n');
  return file + ":" + std::to_string(line) + ": not valid JSON: " + finder.message;
}

bool IsInt32(const json& v) {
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
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return "is out of range";
  field = static_cast<float>(d);
  return {};
}

std::string ReadField(const json& v, std::vector<int32_t>& field) {
  if (!v.is_array()) return "must be a list of whole numbers";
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
  json doc = json::parse(text.begin(), text.end(), nullptr, false, true);
  if (doc.is_discarded()) {
    errors.push_back(SyntaxError(text, file));
    return false;
  }
  if (!doc.is_object()) {
    errors.push_back(file + ": must hold one JSON object of tuning fields");
    return false;
  }
  size_t before = errors.size();
  ConfigData read;
  std::set<std::string, std::less<>> known;
  ConfigData::ForEachField(read, [&](const char* name, auto& field) {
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
  ConfigData::ForEachField(config, [&](const char* name, const auto& field) { out[name] = field; });
  return out;
}

}  // namespace suds
