/*
 * Describes the record's classes as NRBF metadata, turns them into byte images for the encoder,
 * and recognises the type names that readers meet. Prepared runs each class from MetaClass through
 * an nrbf::Writer and caches the bytes per thread for one library name at a time. The name tests
 * share none of that state; apart from the comparer's, they rest on IsGenericOf, which takes a
 * generic name apart argument by argument.
 */
#include "save/GameSaveDataLayout.h"

#include "platform/nrbf/NrbfWriter.h"

namespace suds::savelayout {

using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::MemberType;
using nrbf::PrimitiveType;

// For "Ns.Name`1[[A, lib]]" with argument A, pos starts at 10, on the inner bracket; the argument
// closes at 17, pos becomes 18, and 18 + 1 equals the length 19, so the name matches.
bool IsGenericOf(std::string_view name, std::string_view generic, std::initializer_list<std::string_view> args) {
  // The minimum length leaves room for both outer brackets, so the index after the generic name
  // stays in range.
  if (name.size() < generic.size() + 2 || name.substr(0, generic.size()) != generic || name[generic.size()] != '[' ||
      name.back() != ']') {
    return false;
  }
  size_t pos = generic.size() + 1;
  bool first = true;
  for (std::string_view arg : args) {
    // From the second argument on, a comma must stand between the closing and the opening bracket;
    // pos++ steps over it.
    if (!first && (pos >= name.size() || name[pos++] != ',')) return false;
    first = false;
    // "[" arg ", "
    if (name.size() - pos < arg.size() + 3 || name[pos] != '[' || name.substr(pos + 1, arg.size()) != arg ||
        name.substr(pos + 1 + arg.size(), 2) != ", ") {
      return false;
    }
    // Skips the library part unread, up to the first closing bracket.
    size_t close = name.find(']', pos);
    if (close == std::string_view::npos) return false;
    pos = close + 1;
  }
  // Only the outer closing bracket may remain, so a name with more arguments than args is refused.
  return pos + 1 == name.size();
}

bool IsIntDictionary(std::string_view name) {
  return IsGenericOf(name, kGeneric + "Dictionary`2", {"System.Int32", "System.Int32"});
}
bool IsIntPair(std::string_view name) {
  return IsGenericOf(name, kGeneric + "KeyValuePair`2", {"System.Int32", "System.Int32"});
}
bool IsIntList(std::string_view name) { return IsGenericOf(name, kGeneric + "List`1", {"System.Int32"}); }
bool IsGroupList(std::string_view name) { return IsGenericOf(name, kGeneric + "List`1", {kGroupName}); }
// A substring search, unlike the tests above: it accepts any comparer class whose name ends in
// EqualityComparer`1 with System.Int32 as its first argument, GenericEqualityComparer included.
bool IsIntComparer(std::string_view name) { return name.find("EqualityComparer`1[[System.Int32,") != std::string_view::npos; }


namespace {

MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, "", 0}; }
MemberType SystemClass(const std::string& name) { return {BinaryType::SystemClass, PrimitiveType::None, name, 0}; }
MemberType UserClass(const std::string& name) { return {BinaryType::Class, PrimitiveType::None, name, kLibraryId}; }

// names and types run in parallel: entry i of one describes entry i of the other. System classes
// carry library id 0, the game's own carry kLibraryId.
ClassInfo MakeClass(std::string name, bool system, std::vector<std::string> names, std::vector<MemberType> types) {
  ClassInfo info;
  info.name = std::move(name);
  info.system = system;
  info.libraryId = system ? 0 : kLibraryId;
  info.memberNames = std::move(names);
  info.memberTypes = std::move(types);
  return info;
}

ClassInfo MetaClass(Meta meta, const std::string& library) {
  const MemberType int32 = Primitive(PrimitiveType::Int32);
  switch (meta) {
    case Meta::Root:
      // The nine types must stay in the order of kRecordMembers, which is also the order in which
      // the encoder's WriteRoot writes the values.
      return MakeClass("GameSaveData", false, kRecordMembers,
                       {int32, SystemClass(kDictionaryName), SystemClass(kIntListName), SystemClass(kIntListName),
                        SystemClass(kIntListName), SystemClass(ColourantListName(library)),
                        Primitive(PrimitiveType::Int64), int32, Primitive(PrimitiveType::Boolean)});
    case Meta::Dictionary:
      return MakeClass(kDictionaryName, true, {"Version", "Comparer", "HashSize"},
                       {int32, SystemClass(kComparerName), int32});
    // Metadata fixes the member list, so a dictionary that writes its pairs needs a record of its
    // own; the encoder picks it when HashSize is not 0.
    case Meta::DictionaryWithPairs:
      return MakeClass(kDictionaryName, true, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                       {int32, SystemClass(kComparerName), int32, SystemClass(kPairName + "[]")});
    case Meta::IntList:
      return MakeClass(kIntListName, true, {"_items", "_size", "_version"},
                       {MemberType{BinaryType::PrimitiveArray, PrimitiveType::Int32, "", 0}, int32, int32});
    // The list is a system class, yet its items are an array of a user class, so the library
    // appears twice: inside the list's name and as the id of the _items type.
    case Meta::GroupList:
      return MakeClass(ColourantListName(library), true, {"_items", "_size", "_version"},
                       {UserClass(std::string(kGroupName) + "[]"), int32, int32});
    case Meta::Comparer: return MakeClass(kComparerName, true, {}, {});
    case Meta::Pair: return MakeClass(kPairName, true, {"key", "value"}, {int32, int32});
    case Meta::Group: return MakeClass(kGroupName, false, {"OuterId", "EnterId"}, {int32, int32});
    case Meta::Count: break;
  }
  return {};
}

// The bytes an array header gives its element type.
std::vector<uint8_t> ElementTypeBytes(const MemberType& element) {
  nrbf::Writer w;
  w.BinaryArraySingle(0, 0, element);
  std::vector<uint8_t> bytes = w.Take();
  constexpr size_t kBeforeType = 1 + 4 + 1 + 4 + 4;  // record, id, array kind, rank, length
  return {bytes.begin() + kBeforeType, bytes.end()};
}

}  // namespace

MemberType PairElementType() { return SystemClass(kPairName); }
MemberType GroupElementType() { return UserClass(kGroupName); }

const std::vector<uint8_t>& HeaderRecord() {
  // Built on the first call and kept for the whole run, so callers may hold the reference; the
  // bytes depend only on kRootId.
  static const std::vector<uint8_t> header = [] {
    nrbf::Writer w;
    w.Header(kRootId);
    return w.Take();
  }();
  return header;
}

// The reference is to this thread's single cached object. A later call on the same thread with
// another name overwrites it, so an encoder must finish before that happens.
const PreparedRecords& Prepared(std::string_view name) {
  thread_local PreparedRecords prepared;
  thread_local bool ready = false;
  // ready covers the first call, when the library of the unfilled records would already equal an
  // empty name.
  if (ready && prepared.library == name) return prepared;
  prepared.library = name;
  const std::string& library = prepared.library;
  // The object is reused for each new name, so the sum has to start again from zero.
  prepared.fixedBytes = 0;
  for (size_t i = 0; i < kMetaCount; ++i) {
    nrbf::Writer w;
    // Id 0 is a placeholder with the same width as a real id; the encoder patches it at kIdAt
    // after copying.
    w.ClassWithMembersAndTypes(0, MetaClass(static_cast<Meta>(i), library));
    prepared.meta[i] = w.Take();
    prepared.fixedBytes += prepared.meta[i].size();
  }
  nrbf::Writer w;
  w.Library(kLibraryId, library);
  prepared.libraryRecord = w.Take();
  prepared.pairElement = ElementTypeBytes(PairElementType());
  prepared.groupElement = ElementTypeBytes(GroupElementType());
  // The sum counts both dictionary forms although one file uses at most one, so it is an upper
  // bound for RecordEncoder::Bound, not an exact size.
  prepared.fixedBytes += HeaderRecord().size() + prepared.libraryRecord.size() + prepared.pairElement.size() +
                         prepared.groupElement.size();
  ready = true;
  return prepared;
}

}  // namespace suds::savelayout
