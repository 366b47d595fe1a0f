#pragma once
// GameSaveData: the whole progress of a game, the one record the save file holds.
// Read this first; then GameSaveDataCodec.h (the bytes of the file) and GameSaveDataStore.h
// (loading, saving, backups).
//
// Fields in declared order, which is also their order in the file. The collections keep the
// bookkeeping of the .NET collections (GameSaveDataCollections.h), so the file we write is the
// file the .NET serializer writes for the same sequence of changes.
#include <cstdint>
#include <string>

#include "save/GameSaveDataCollections.h"

namespace suds {

// One connected colourant pipe: outlet id and inlet id.
struct ColourantGroup {
  int32_t OuterId = 0;
  int32_t EnterId = 0;
  bool operator==(const ColourantGroup&) const = default;
};

struct GameSaveData {
  int32_t Money = 0;
  SaveDictionary PayAmountForMachine;  // machine Id -> credits paid into its buy pad
  SaveList<int32_t> ActiveMachineIds;  // in the order they became active
  SaveList<int32_t> ActiveUpgradeIds;  // in buying order
  SaveList<int32_t> BrokenMachineIds;  // always empty; kept because the file has it
  SaveList<ColourantGroup> Colourants; // connected pipes, in connection order
  int64_t OnlineMahcineTimeStamp = 0;  // UTC seconds; 0 = not yet set
  int32_t DonationCredit = 0;
  bool VIPAppear = false;

  bool operator==(const GameSaveData&) const = default;
};

// How the file spells what the record does not hold: the script library's name, and whether
// ColourantGroup was a class or a value type. Kept from the file being replaced.
struct GameSaveFormat {
  static constexpr const char* kDefaultLibraryName =
      "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  std::string LibraryName = kDefaultLibraryName;
  bool ColourantGroupIsStruct = false;

  bool operator==(const GameSaveFormat&) const = default;
};

}  // namespace suds
