#pragma once
// GameSaveDataNames: the type and member names the save file spells, as the .NET runtime writes
// them, shared by the encoder (GameSaveDataEncoder.cpp) and the two decoders
// (GameSaveDataCodec.cpp, GameSaveDataStreamDecoder.cpp). Internal to game/save.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace suds::savenames {

inline const std::string kInt32 =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const std::string kGeneric = "System.Collections.Generic.";
inline const std::string kDictionaryName = kGeneric + "Dictionary`2[[" + kInt32 + "],[" + kInt32 + "]]";
inline const std::string kIntListName = kGeneric + "List`1[[" + kInt32 + "]]";
inline const std::string kComparerName = kGeneric + "GenericEqualityComparer`1[[" + kInt32 + "]]";
inline const std::string kPairName = kGeneric + "KeyValuePair`2[[" + kInt32 + "],[" + kInt32 + "]]";
inline constexpr const char* kGroupName = "ColourantGroup";

inline std::string ColourantListName(const std::string& library) {
  return kGeneric + "List`1[[" + kGroupName + ", " + library + "]]";
}

// GameSaveData's members in declared order, which is their order in the file.
inline const std::vector<std::string> kRecordMembers = {
    "Money",      "PayAmountForMachine",    "ActiveMachineIds", "ActiveUpgradeIds", "BrokenMachineIds",
    "Colourants", "OnlineMahcineTimeStamp", "DonationCredit",   "VIPAppear"};

// "Ns.Name`2[[A, lib],[B, lib]]" -> true if `name` is `generic` with arguments named `args`
// (any library, any version: platforms spell their core library differently).
bool IsGenericOf(std::string_view name, std::string_view generic, std::initializer_list<std::string_view> args);

// The names the readers accept for the record's collections.
bool IsIntDictionary(std::string_view name);
bool IsIntPair(std::string_view name);
bool IsIntList(std::string_view name);
bool IsGroupList(std::string_view name);
bool IsIntComparer(std::string_view name);

}  // namespace suds::savenames
