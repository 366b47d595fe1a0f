#pragma once
// GameSaveDataLayout: how the .NET writer lays the record out, shared by the encoder
// (GameSaveDataEncoder.cpp) and both decoders (GameSaveDataCodec.cpp reads through a document,
// GameSaveDataStreamDecoder.cpp reads directly). Internal to game/save.
//
// [SECTION] Type and member names, as the .NET runtime spells them
// [SECTION] Metadata records, prepared once per library name
// [SECTION] Object numbering
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "save/GameSaveData.h"
#include "platform/nrbf/NrbfDocument.h"

namespace suds::savelayout {

// [SECTION] Type and member names, as the .NET runtime spells them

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

// The library name goes into type names such as List`1[[ColourantGroup, <name>]]: brackets in
// it would make names no reader can take apart.
inline bool IsAssemblyName(std::string_view library) { return library.find_first_of("[]") == std::string_view::npos; }

// [SECTION] Metadata records, prepared once per library name

enum class Meta : uint8_t { Root, Dictionary, DictionaryWithPairs, IntList, GroupList, Comparer, Pair, Group, Count };
inline constexpr size_t kMetaCount = static_cast<size_t>(Meta::Count);

// The root is the first object the writer numbers, the library the second.
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;

// The stream header naming the root.
const std::vector<uint8_t>& HeaderRecord();

// Byte images of records whose bytes depend only on the library name. Metadata records carry
// id 0 at kIdAt; the library and the array element types are whole.
struct PreparedRecords {
  static constexpr size_t kIdAt = 1;  // after the record type
  std::string library;
  std::array<std::vector<uint8_t>, kMetaCount> meta;
  std::vector<uint8_t> libraryRecord;
  std::vector<uint8_t> pairElement;     // a pair array's element type (binary type and name)
  std::vector<uint8_t> groupElement;    // a pipe array's element type
  size_t fixedBytes = 0;  // all of the above: a bound on what one file's metadata takes

  const std::vector<uint8_t>& Of(Meta m) const { return meta[static_cast<size_t>(m)]; }
};

// The records for `library`, kept per thread (the frame and the save writer both encode) and
// rebuilt only when the name changes.
const PreparedRecords& Prepared(std::string_view library);

nrbf::MemberType PairElementType();
nrbf::MemberType GroupElementType();

// [SECTION] Object numbering

// The .NET writer's numbering: one counter for objects, libraries and in-place value types.
struct Numbering {
  int32_t next = kLibraryId + 1;
  int32_t lastLookedUp = 0;

  // A new object met by reference.
  int32_t Refer() {
    lastLookedUp = next;
    return next++;
  }
  // A second reference to `id`. The writer's id lookup draws a number from its counter on every
  // lookup except one of the very object it looked up last, so a shared empty array met again
  // after another object costs a number that no object gets.
  void ReferAgain(int32_t id) {
    if (lastLookedUp != id) ++next;
    lastLookedUp = id;
  }
  // A value type written in place is numbered too (negated), and is never the object looked up last.
  int32_t InPlace() {
    lastLookedUp = 0;
    return -(next++);
  }
};

// The direct reader (GameSaveDataStreamDecoder.cpp): true, with `data` and `format` set, when
// the bytes are exactly what the encoder writes for some record; false otherwise (the document
// reader then decides). [in,out] format: as DecodeGameSaveData's.
bool DecodeAsLaidOut(const uint8_t* bytes, size_t size, GameSaveData& data, GameSaveFormat& format);

}  // namespace suds::savelayout
