/*
 * Converts a save record to ordered JSON and back. Writing walks the record's fields in order and
 * turns null collections into JSON null. Reading from text checks size and nesting first, then
 * lets the SAX parser drive AppendingBuilder, which grows a JSON tree in place, and hands that
 * tree to GameSaveDataFromJson. That function sends each member to the reader for its type and
 * fills a local record, which replaces the caller's only after every member has been accepted. The
 * first failure ends the read with a message in error.
 */
#include "save/GameSaveDataJson.h"

#include <charconv>
#include <limits>

#include "platform/JsonBounds.h"

namespace suds {

using Json = nlohmann::ordered_json;

namespace {

// Null and empty stay distinct: a null list gives null, an empty one gives []. IntListFromJson and
// GroupsFromJson keep the same distinction on the way back.
template <class T>
Json ListToJson(const SaveList<T>& list, Json (*item)(const T&)) {
  if (list.IsNull()) return nullptr;
  Json out = Json::array();
  for (const T& v : list) out.push_back(item(v));
  return out;
}

Json IntToJson(const int32_t& v) { return v; }
Json GroupToJson(const ColourantGroup& g) { return Json{{"OuterId", g.OuterId}, {"EnterId", g.EnterId}}; }

// Accepts whole numbers that fit T and leaves out untouched otherwise. For int32_t, 2147483647
// passes and 2147483648 is refused; 3.0 is refused too, because the parser stores it as a float.
template <class T>
bool ToInteger(const Json& j, T& out) {
  // The library's is_number_integer is also true for unsigned values, so those are excluded here
  // and get their own branch below.
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    // Compared as unsigned: read through int64_t, 18446744073709551615 would become -1 and pass
    // the range check.
    if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
  }
  return false;
}

bool KeyToInt(const std::string& key, int32_t& out) {
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), out);
  // The whole key must be used up: "12a" stops at the a and is refused, as are "+5" and " 5",
  // while "-5" is accepted. A number outside 32 bits fails through ec.
  return ec == std::errc() && end == key.data() + key.size() && !key.empty();
}

bool IntListFromJson(const Json& j, SaveList<int32_t>& list, std::string& error, const std::string& field) {
  if (j.is_null()) {
    list = SaveList<int32_t>::Null();
    return true;
  }
  // The comma expression stores the message and then returns false; the other readers use the same
  // form.
  if (!j.is_array()) return error = field + " must be an array of integers or null", false;
  // Starting from a new list means that a field given twice replaces the earlier entries instead
  // of adding to them. On a later failure the list holds the items read so far, which stay in the
  // caller's local record.
  list = SaveList<int32_t>();
  for (const auto& item : j) {
    int32_t v = 0;
    if (!ToInteger(item, v)) return error = field + " holds a value that is not a 32-bit integer", false;
    list.Add(v);
  }
  return true;
}

bool GroupsFromJson(const Json& j, SaveList<ColourantGroup>& list, std::string& error) {
  if (j.is_null()) {
    list = SaveList<ColourantGroup>::Null();
    return true;
  }
  if (!j.is_array()) return error = "Colourants must be an array or null", false;
  list = SaveList<ColourantGroup>();
  for (const auto& item : j) {
    ColourantGroup g;
    // The order of these tests matters: indexing a const JSON object requires the key to exist, so
    // contains comes first. Size 2 with both names present rules out extra members, and also a
    // repeated one, since the builder keeps duplicates and the size would be 3.
    if (!item.is_object() || item.size() != 2 || !item.contains("OuterId") || !item.contains("EnterId") ||
        !ToInteger(item["OuterId"], g.OuterId) || !ToInteger(item["EnterId"], g.EnterId)) {
      return error = "each Colourants entry must be {\"OuterId\": int, \"EnterId\": int}", false;
    }
    list.Add(g);
  }
  return true;
}

bool PaysFromJson(const Json& j, SaveDictionary& dict, std::string& error) {
  if (j.is_null()) {
    dict = SaveDictionary::Null();
    return true;
  }
  if (!j.is_object()) return error = "PayAmountForMachine must be an object of id: credits, or null", false;
  dict = SaveDictionary();
  for (const auto& [key, value] : j.items()) {
    int32_t id = 0, paid = 0;
    // Different spellings can name the same id: "7" and "07" both reach Set as 7.
    if (!KeyToInt(key, id)) return error = "PayAmountForMachine key \"" + key + "\" is not a 32-bit integer", false;
    if (!ToInteger(value, paid)) return error = "PayAmountForMachine[" + key + "] is not a 32-bit integer", false;
    dict.Set(id, paid);
  }
  return true;
}

// Builds the document as the library's own builder does, except that an object's members are
// appended rather than looked up one by one (which is quadratic in an ordered object). A key
// given twice is kept twice; reading the record then lets the later one win, as a lookup would.
class AppendingBuilder : public nlohmann::json_sax<Json> {
 public:
  explicit AppendingBuilder(Json& root) : _root(root) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  // A float keeps its type, so ToInteger refuses it later with the field's own message. Integers
  // too large for 64 bits also arrive here.
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  // Appends the member with a null placeholder and points _slot at it for the value that follows.
  // In {"A":{"B":1},"C":2}, _slot moves from A to B; after the inner object closes it still points
  // at B, but the key C sets it again before 2 is placed.
  bool key(string_t& k) override {
    auto& members = _open.back()->get_ref<Json::object_t&>();
    members.emplace_back(std::move(k), nullptr);
    _slot = &members.back().second;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  // Returning false makes sax_parse return false; the library's message is dropped, and
  // GameSaveDataFromJsonText reports a fixed one.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Where the next value goes: the root, the end of the open array, or the open object's last key.
  Json* Place(Json value) {
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    Json& top = *_open.back();
    if (top.is_array()) {
      auto& items = top.get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      // The address is returned so that Open can keep filling this element where it lies.
      return &items.back();
    }
    *_slot = std::move(value);
    return _slot;
  }
  template <class V>
  bool Put(V&& v) {
    Place(Json(std::forward<V>(v)));
    return true;
  }
  // The container is put into its parent while still empty and filled there, so closing it only
  // has to pop the pointer.
  bool Open(Json container) {
    _open.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }

  Json& _root;
  std::vector<Json*> _open;  // containers being filled; a parent never grows while a child is open
  Json* _slot = nullptr;
};

}  // namespace

Json GameSaveDataToJson(const GameSaveData& d) {
  Json pays = nullptr;
  if (!d.PayAmountForMachine.IsNull()) {
    pays = Json::object();
    // The keys are unique already: appended directly, not looked up one by one.
    auto& members = pays.get_ref<Json::object_t&>();
    for (const auto& [key, value] : d.PayAmountForMachine.Pairs()) members.emplace_back(std::to_string(key), value);
  }
  // An ordered object keeps insertion order, so the order of these assignments is the order of the
  // fields in the output.
  Json out = Json::object();
  out["Money"] = d.Money;
  out["PayAmountForMachine"] = pays;
  out["ActiveMachineIds"] = ListToJson(d.ActiveMachineIds, IntToJson);
  out["ActiveUpgradeIds"] = ListToJson(d.ActiveUpgradeIds, IntToJson);
  out["BrokenMachineIds"] = ListToJson(d.BrokenMachineIds, IntToJson);
  out["Colourants"] = ListToJson(d.Colourants, GroupToJson);
  out["OnlineMahcineTimeStamp"] = d.OnlineMahcineTimeStamp;
  out["DonationCredit"] = d.DonationCredit;
  out["VIPAppear"] = d.VIPAppear;
  return out;
}

bool GameSaveDataFromJson(const Json& json, GameSaveData& data, std::string& error) {
  if (!json.is_object()) return error = "the record must be a JSON object", false;
  // Members that the JSON leaves out keep the values this new record starts with.
  GameSaveData d;
  for (const auto& [key, value] : json.items()) {
    bool ok = true;
    // The part after || runs only when the conversion fails: it sets the message and yields false.
    if (key == "Money") ok = ToInteger(value, d.Money) || (error = "Money must be a 32-bit integer", false);
    else if (key == "PayAmountForMachine") ok = PaysFromJson(value, d.PayAmountForMachine, error);
    else if (key == "ActiveMachineIds") ok = IntListFromJson(value, d.ActiveMachineIds, error, key);
    else if (key == "ActiveUpgradeIds") ok = IntListFromJson(value, d.ActiveUpgradeIds, error, key);
    else if (key == "BrokenMachineIds") ok = IntListFromJson(value, d.BrokenMachineIds, error, key);
    else if (key == "Colourants") ok = GroupsFromJson(value, d.Colourants, error);
    else if (key == "OnlineMahcineTimeStamp")
      ok = ToInteger(value, d.OnlineMahcineTimeStamp) || (error = "OnlineMahcineTimeStamp must be a 64-bit integer", false);
    else if (key == "DonationCredit") ok = ToInteger(value, d.DonationCredit) || (error = "DonationCredit must be a 32-bit integer", false);
    else if (key == "VIPAppear") {
      ok = value.is_boolean() || (error = "VIPAppear must be true or false", false);
      // Read only after the type check, because get<bool> throws on any other type.
      if (ok) d.VIPAppear = value.get<bool>();
    } else {
      error = "unknown field \"" + key + "\"";
      ok = false;
    }
    if (!ok) return false;
  }
  // Reached only when every member was accepted, so a failed read leaves data as it was.
  data = std::move(d);
  return true;
}

bool GameSaveDataFromJsonText(std::string_view text, GameSaveData& data, std::string& error) {
  // A record as JSON is a few kilobytes and three levels deep.
  constexpr int kMaxJsonRecordDepth = 8;
  // Runs before parsing, so text over either limit never gets a tree built for it.
  if (std::string problem; !CheckJsonBounds(text, kMaxJsonRecordBytes, kMaxJsonRecordDepth, problem)) {
    error = "the JSON " + problem;
    return false;
  }
  Json json;
  AppendingBuilder builder(json);
  // Parsing is strict by default: anything but whitespace after the first complete value makes it
  // fail.
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
    error = "not valid JSON";
    return false;
  }
  return GameSaveDataFromJson(json, data, error);
}

}  // namespace suds
