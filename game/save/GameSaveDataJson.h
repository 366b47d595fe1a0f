#pragma once
// GameSaveDataJson: the save record as JSON, for the save tool. Read GameSaveData.h first.
//
// The JSON has the record's field names in the record's order; the dictionary is an object
// keyed by machine id (in entry order); null collections are null. Reading a record back builds
// each collection by adding its entries in order, as the game would have.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "save/GameSaveData.h"

namespace suds {

nlohmann::ordered_json GameSaveDataToJson(const GameSaveData& data);

// [out] data: set on success. [out] error: what is wrong with the JSON, with its field.
// Fields left out keep a new record's values; unknown fields are errors.
bool GameSaveDataFromJson(const nlohmann::ordered_json& json, GameSaveData& data, std::string& error);

// The largest JSON text of a record that is read (a real one is a few kilobytes).
constexpr size_t kMaxJsonRecordBytes = 1024 * 1024;

// The same from a JSON text, bounded in size and nesting before it is parsed.
bool GameSaveDataFromJsonText(std::string_view text, GameSaveData& data, std::string& error);

}  // namespace suds
