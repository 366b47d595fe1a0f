/*
 * Turns the bytes of a save into a GameSaveData and its GameSaveFormat, or into a status holding
 * the first failure. Decoding tries the direct one-pass reader and, when that declines, reads the
 * stream into a document for RecordDecoder. Run walks from the root through the dictionary, the
 * int lists and the pipe list, marking in _visited the objects it follows, then refuses a document
 * with objects or libraries left over. Results gather in locals and are handed over after the last
 * check, so a failed document decode leaves the caller's data and format untouched.
 */
#include "save/GameSaveDataCodec.h"

#include <map>
#include <set>

#include "save/GameSaveDataLayout.h"
#include "platform/nrbf/NrbfReader.h"

namespace suds {
namespace {

using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using namespace savelayout;

// [SECTION] Reading. The document is walked from the root; every object must have the shape
// the record gives it, and every object of the stream must belong to the record.

class RecordDecoder {
 public:
  // Good for one Run: the status, the visited ids and the pipe form build up and are not reset.
  // The document and the format are held by reference and must outlive the decoder.
  RecordDecoder(const nrbf::Document& doc, size_t inputSize, GameSaveFormat& format)
      : _doc(doc), _inputSize(inputSize), _format(format) {}
  nrbf::Status Run(GameSaveData& data);

 private:
  // Keeps the first failure only, so the report names the place where things went wrong and not a
  // consequence of it. The result is false in every case, which lets callers write return
  // Fail(...).
  bool Fail(size_t offset, const std::string& message) {
    if (_status.ok) _status = nrbf::Status::Fail(offset, message);
    return false;
  }
  const nrbf::Object* Visit(const nrbf::Value& value, const nrbf::Object& from, const std::string& what);
  bool Int32Member(const nrbf::Object& object, const std::string& name, int32_t& out);
  bool ClassNamed(const nrbf::Object* object, bool (*accepts)(std::string_view), const std::string& what);
  bool ReadDictionary(const nrbf::Value& value, const nrbf::Object& root, SaveDictionary& out);
  bool ReadPairs(const nrbf::Object& array, std::vector<std::pair<int32_t, int32_t>>& pairs);
  bool ReadIntList(const nrbf::Value& value, const nrbf::Object& root, const std::string& field, SaveList<int32_t>& out);
  bool ReadGroupList(const nrbf::Value& value, const nrbf::Object& root, SaveList<ColourantGroup>& out);
  bool ReadGroupItems(const nrbf::Object& array, int32_t size, std::vector<ColourantGroup>& items);
  bool ReadGroup(const nrbf::Object& object, ColourantGroup& out);
  int32_t EmptyTag(int32_t arrayId, int32_t length, size_t offset);

  const nrbf::Document& _doc;
  // Upper limit for counts that cost memory when read: the bucket count and the capacity of the
  // pipe list.
  size_t _inputSize;
  GameSaveFormat& _format;
  nrbf::Status _status;
  // Ids of the objects reached from the root; Run compares them with the whole document at the
  // end.
  std::set<int32_t> _visited;
  // Array id to tag, for the backing arrays of all lists. Non-empty arrays are entered too, so
  // that a second list using one is noticed.
  std::map<int32_t, int32_t> _emptyTags;
  int _groupForm = -1;  // -1 not seen, 0 class, 1 value type
};

// The object a member points at, marked as part of the record.
const nrbf::Object* RecordDecoder::Visit(const nrbf::Value& value, const nrbf::Object& from, const std::string& what) {
  // A null reference fails here as well. Members that may be null are tested by the caller before
  // it comes here.
  if (value.kind != nrbf::Value::Kind::Object) {
    Fail(from.offset, what + " is not an object");
    return nullptr;
  }
  const nrbf::Object* object = _doc.Find(value.id);
  if (!object) Fail(from.offset, what + " names a missing object");
  if (object) _visited.insert(value.id);
  return object;
}

// Leaves out untouched on failure. A member of another integer width is refused, not converted.
bool RecordDecoder::Int32Member(const nrbf::Object& object, const std::string& name, int32_t& out) {
  const nrbf::Value* v = object.Member(name);
  if (!v || !v->IsInt32()) return Fail(object.offset, "member " + name + " missing or not a 32-bit integer");
  out = v->AsInt32();
  return true;
}

bool RecordDecoder::ClassNamed(const nrbf::Object* object, bool (*accepts)(std::string_view), const std::string& what) {
  // Visit has already recorded why there is no object, so no second message is needed.
  if (!object) return false;
  if (object->kind != nrbf::Object::Kind::Class || !accepts(object->classInfo->name)) {
    return Fail(object->offset, what + " has the wrong type");
  }
  return true;
}

// Gives lists that share an empty array the same tag, counting from 1 because 0 is the array of a
// newly made list. If two lists point at empty array 5, both get 1; a third list with array 9 of
// length 4 is entered under 2 but gets 0, since a filled array is never shared. Sharing a filled
// one is recorded as a failure, yet a tag is still returned, so callers must look at _status
// afterwards.
int32_t RecordDecoder::EmptyTag(int32_t arrayId, int32_t length, size_t offset) {
  auto it = _emptyTags.find(arrayId);
  if (it != _emptyTags.end()) {
    if (length != 0) Fail(offset, "two lists share one array");
    return it->second;
  }
  int32_t tag = static_cast<int32_t>(_emptyTags.size()) + 1;
  _emptyTags.emplace(arrayId, tag);
  return length == 0 ? tag : 0;
}

// A null member becomes a null dictionary, which is not the same as an empty one when written
// back. Otherwise the bucket count, comparer and pairs are checked first and the table is then
// rebuilt from them.
bool RecordDecoder::ReadDictionary(const nrbf::Value& value, const nrbf::Object& root, SaveDictionary& out) {
  if (value.kind == nrbf::Value::Kind::Null) {
    out = SaveDictionary::Null();
    return true;
  }
  const nrbf::Object* dict = Visit(value, root, "PayAmountForMachine");
  if (!ClassNamed(dict, IsIntDictionary, "PayAmountForMachine")) {
    return false;
  }
  int32_t version = 0, hashSize = 0;
  if (!Int32Member(*dict, "Version", version) || !Int32Member(*dict, "HashSize", hashSize)) return false;
  // Must come before the cast below, where a negative count would turn into a huge one and be
  // reported as out of range.
  if (hashSize < 0) return Fail(dict->offset, "negative HashSize");
  // Buckets are allocated on reading: no more of them than the stream has bytes.
  if (static_cast<size_t>(hashSize) > _inputSize) return Fail(dict->offset, "HashSize out of range");
  const nrbf::Value* comparer = dict->Member("Comparer");
  if (!comparer) return Fail(dict->offset, "dictionary without a comparer");
  // Only the comparer's type is checked, since SaveDictionary has its own fixed hashing. Visiting
  // it also marks it as part of the record; without that the final sweep in Run would refuse the
  // file.
  if (!ClassNamed(Visit(*comparer, *dict, "Comparer"), IsIntComparer, "Comparer")) {
    return false;
  }
  std::vector<std::pair<int32_t, int32_t>> pairs;
  const nrbf::Value* pairsValue = dict->Member("KeyValuePairs");
  // The pairs member and the buckets go together: HashSize 0 means the member is absent, and a
  // larger HashSize requires it, even if its array is empty.
  if (hashSize == 0 && pairsValue) return Fail(dict->offset, "pairs stored without buckets");
  if (hashSize > 0) {
    if (!pairsValue) return Fail(dict->offset, "dictionary without its pairs");
    const nrbf::Object* array = Visit(*pairsValue, *dict, "KeyValuePairs");
    if (!array || !ReadPairs(*array, pairs)) return false;
  }
  if (!SaveDictionary::FromParts(hashSize, pairs, version, out)) return Fail(dict->offset, "a key is stored twice");
  return true;
}

// Appends the pairs in array order, which becomes the entry order of the rebuilt dictionary.
// Repeated keys are not looked for here; FromParts finds them.
bool RecordDecoder::ReadPairs(const nrbf::Object& array, std::vector<std::pair<int32_t, int32_t>>& pairs) {
  if (array.kind != nrbf::Object::Kind::Array || array.lengths.size() != 1 ||
      array.element.binary != BinaryType::SystemClass ||
      !IsIntPair(array.element.typeName)) {
    return Fail(array.offset, "KeyValuePairs is not an array of pairs");
  }
  for (const auto& element : array.elements) {
    if (element.kind == nrbf::Value::Kind::Null) return Fail(array.offset, "null pair");
    const nrbf::Object* pair = Visit(element, array, "pair");
    if (!ClassNamed(pair, IsIntPair, "pair")) {
      return false;
    }
    int32_t key = 0, value = 0;
    if (!Int32Member(*pair, "key", key) || !Int32Member(*pair, "value", value)) return false;
    pairs.emplace_back(key, value);
  }
  return true;
}

// Rebuilds a list with its spare capacity and change counter, not just its items. With _size 2 and
// an array of 4, all four numbers are copied, Count() is 2 and Capacity() is 4, so the two spare
// values can be written back as they were.
bool RecordDecoder::ReadIntList(const nrbf::Value& value, const nrbf::Object& root, const std::string& field,
                                SaveList<int32_t>& out) {
  if (value.kind == nrbf::Value::Kind::Null) {
    out = SaveList<int32_t>::Null();
    return true;
  }
  const nrbf::Object* list = Visit(value, root, field);
  if (!ClassNamed(list, IsIntList, field)) {
    return false;
  }
  int32_t size = 0, version = 0;
  if (!Int32Member(*list, "_size", size) || !Int32Member(*list, "_version", version)) return false;
  const nrbf::Value* itemsValue = list->Member("_items");
  if (!itemsValue) return Fail(list->offset, field + " without its items");
  const nrbf::Object* items = Visit(*itemsValue, *list, field + "._items");
  if (!items) return false;
  if (!items->IsPrimitiveArray(PrimitiveType::Int32)) return Fail(items->offset, field + "._items is not an int array");
  // FromParts does not check the size itself and relies on this test.
  if (size < 0 || size > items->elementCount) return Fail(list->offset, field + "._size out of range");
  int32_t tag = EmptyTag(items->id, items->elementCount, items->offset);
  std::vector<int32_t> values(static_cast<size_t>(items->elementCount));
  for (int32_t i = 0; i < items->elementCount; ++i) values[static_cast<size_t>(i)] = items->Int32At(i);
  out = SaveList<int32_t>::FromParts(std::move(values), size, version, tag);
  // EmptyTag may have recorded a failure without stopping this method, so the status decides the
  // result.
  return _status.ok;
}

// Same steps as ReadIntList, but the items are objects whose storage form has to be found out as
// well. The element type must be a library class, not a system one.
bool RecordDecoder::ReadGroupList(const nrbf::Value& value, const nrbf::Object& root, SaveList<ColourantGroup>& out) {
  if (value.kind == nrbf::Value::Kind::Null) {
    out = SaveList<ColourantGroup>::Null();
    return true;
  }
  const nrbf::Object* list = Visit(value, root, "Colourants");
  if (!ClassNamed(list, IsGroupList, "Colourants")) {
    return false;
  }
  int32_t size = 0, version = 0;
  if (!Int32Member(*list, "_size", size) || !Int32Member(*list, "_version", version)) return false;
  const nrbf::Value* itemsValue = list->Member("_items");
  if (!itemsValue) return Fail(list->offset, "Colourants without its items");
  const nrbf::Object* items = Visit(*itemsValue, *list, "Colourants._items");
  if (!items) return false;
  if (items->kind != nrbf::Object::Kind::Array || items->lengths.size() != 1 ||
      items->element.binary != BinaryType::Class || items->element.typeName != kGroupName) {
    return Fail(items->offset, "Colourants._items is not an array of ColourantGroup");
  }
  if (size < 0 || size > items->elementCount) return Fail(list->offset, "Colourants._size out of range");
  int32_t tag = EmptyTag(items->id, items->elementCount, items->offset);
  std::vector<ColourantGroup> groups;
  if (!ReadGroupItems(*items, size, groups)) return false;
  out = SaveList<ColourantGroup>::FromParts(std::move(groups), size, version, tag);
  return _status.ok;
}

// Class form: `size` references, then nulls. Value-type form: every slot written in place.
bool RecordDecoder::ReadGroupItems(const nrbf::Object& array, int32_t size, std::vector<ColourantGroup>& items) {
  // Null runs make a long class-form array cheap to declare; its slots must not be.
  if (static_cast<size_t>(array.elementCount) > _inputSize) return Fail(array.offset, "Colourants capacity out of range");
  // Starts with every slot as a default group, so slots covered by nulls need no further work.
  items.assign(static_cast<size_t>(array.elementCount), ColourantGroup{});
  int32_t index = 0;
  for (const auto& element : array.elements) {
    if (element.kind == nrbf::Value::Kind::Null) {
      // One null element can stand for a run of slots. With size 1 and capacity 4, the elements
      // are a pipe and a run of 3, and index goes 0, 1, 4. Testing the start of the run is enough,
      // because the slots after it lie further into the spare part.
      if (index < size) return Fail(array.offset, "a connected pipe is null");
      if (_groupForm == 1) return Fail(array.offset, "null among value-type pipes");
      // Nulls alone settle the form: a list with capacity but no pipes still shows that
      // ColourantGroup is a class.
      _groupForm = 0;
      index += element.nullRun;
      continue;
    }
    int form = element.inPlace ? 1 : 0;
    if (_groupForm >= 0 && _groupForm != form) return Fail(array.offset, "pipes stored in two forms");
    _groupForm = form;
    // Holds for the class form only. In the value-type form the spare slots carry real values,
    // which are read and kept.
    if (form == 0 && index >= size) return Fail(array.offset, "a pipe beyond the list's count");
    const nrbf::Object* group = Visit(element, array, "pipe");
    if (!group || !ReadGroup(*group, items[static_cast<size_t>(index)])) return false;
    ++index;
  }
  return true;
}

// Demands exactly the two id members, so a group with an extra field is refused instead of losing
// it silently.
bool RecordDecoder::ReadGroup(const nrbf::Object& object, ColourantGroup& out) {
  if (object.kind != nrbf::Object::Kind::Class || object.classInfo->name != kGroupName || object.classInfo->system ||
      object.members.size() != 2) {
    return Fail(object.offset, "pipe entry is not a ColourantGroup");
  }
  return Int32Member(object, "OuterId", out.OuterId) && Int32Member(object, "EnterId", out.EnterId);
}

// Checks from cheap to costly: root, member names, plain values, collections, leftovers, library
// name. Nothing is written to data or _format before all of them pass.
nrbf::Status RecordDecoder::Run(GameSaveData& data) {
  const nrbf::Object* root = _doc.Find(_doc.rootId);
  if (!root || root->kind != nrbf::Object::Kind::Class || root->classInfo->name != "GameSaveData" ||
      root->classInfo->system) {
    Fail(root ? root->offset : 0, "the root object is not a GameSaveData");
    return _status;
  }
  _visited.insert(root->id);
  const ClassInfo& info = *root->classInfo;
  // The count rules out extra members and the lookup by name below rules out absent ones. A new
  // field means changing kRecordMembers, the indexes into v and the 9 in this message together.
  if (info.memberNames.size() != kRecordMembers.size()) {
    Fail(root->offset, "GameSaveData has " + std::to_string(info.memberNames.size()) + " members, not 9");
    return _status;
  }
  // Members are found by name but stored in the order of kRecordMembers, so v[0] is Money and v[8]
  // is VIPAppear wherever the file puts them.
  std::vector<const nrbf::Value*> v;
  for (const auto& name : kRecordMembers) {
    v.push_back(root->Member(name));
    if (!v.back()) {
      Fail(root->offset, "GameSaveData lacks " + name);
      return _status;
    }
  }
  auto primitive = [&](const nrbf::Value* value, PrimitiveType type, const char* name) {
    if (value->kind == nrbf::Value::Kind::Primitive && value->primitive == type) return true;
    return Fail(root->offset, std::string(name) + " has the wrong type");
  };
  GameSaveData d;
  // Stops at the first failure. The four plain values are tested for type here because they are
  // read further down without another check.
  bool ok = primitive(v[0], PrimitiveType::Int32, "Money") && primitive(v[6], PrimitiveType::Int64, "OnlineMahcineTimeStamp") &&
            primitive(v[7], PrimitiveType::Int32, "DonationCredit") && primitive(v[8], PrimitiveType::Boolean, "VIPAppear") &&
            ReadDictionary(*v[1], *root, d.PayAmountForMachine) &&
            ReadIntList(*v[2], *root, "ActiveMachineIds", d.ActiveMachineIds) &&
            ReadIntList(*v[3], *root, "ActiveUpgradeIds", d.ActiveUpgradeIds) &&
            ReadIntList(*v[4], *root, "BrokenMachineIds", d.BrokenMachineIds) &&
            ReadGroupList(*v[5], *root, d.Colourants);
  if (!ok) return _status;
  // An object that nothing in the record points at would be lost on the next save, so it makes the
  // file invalid.
  for (const auto& [id, object] : _doc.objects) {
    if (!_visited.count(id)) {
      Fail(object.offset, "object " + std::to_string(id) + " is not part of the record");
      return _status;
    }
  }
  // Libraries no class names are not part of the record either.
  std::set<int32_t> named;
  // Collects each library id once, from classes, from the declared types of their members and, in
  // the next loop, from array elements. A document that declares more libraries than these is
  // refused.
  for (const auto& [id, object] : _doc.objects) {
    if (object.kind != nrbf::Object::Kind::Class) continue;
    if (!object.classInfo->system) named.insert(object.classInfo->libraryId);
    for (const MemberType& type : object.classInfo->memberTypes) {
      if (type.binary == BinaryType::Class) named.insert(type.libraryId);
    }
  }
  for (const auto& [id, object] : _doc.objects) {
    if (object.kind == nrbf::Object::Kind::Array && object.element.binary == BinaryType::Class) {
      named.insert(object.element.libraryId);
    }
  }
  if (named.size() != _doc.libraries.size()) {
    Fail(0, std::to_string(_doc.libraries.size() - named.size()) + " libraries are not part of the record");
    return _status;
  }
  std::string library = _doc.LibraryOf(info);
  if (!IsAssemblyName(library)) {
    Fail(root->offset, "library name is not an assembly name");
    return _status;
  }
  d.Money = v[0]->AsInt32();
  d.OnlineMahcineTimeStamp = v[6]->AsInt64();
  d.DonationCredit = v[7]->AsInt32();
  d.VIPAppear = v[8]->bits != 0;
  data = std::move(d);
  _format.LibraryName = library;
  // With no slot seen, as for a null or zero-capacity list, the file does not tell the form and
  // the caller's setting stays.
  if (_groupForm >= 0) _format.ColourantGroupIsStruct = _groupForm == 1;
  return _status;
}

}  // namespace

nrbf::Status DecodeGameSaveData(const uint8_t* bytes, size_t size, GameSaveData& data, GameSaveFormat& format) {
  // A false here is no verdict on the file, only a sign that the full reader must decide.
  if (DecodeAsLaidOut(bytes, size, data, format)) return nrbf::Status::Ok();
  return DecodeGameSaveDataViaDocument(bytes, size, data, format);
}

nrbf::Status DecodeGameSaveDataViaDocument(const uint8_t* bytes, size_t size, GameSaveData& data,
                                           GameSaveFormat& format) {
  nrbf::Document doc;
  nrbf::Status status = nrbf::ReadDocument(bytes, size, doc);
  if (!status.ok) return status;
  // Starts as a copy of the caller's format, so a setting the file leaves open keeps its value,
  // and is copied back only on success.
  GameSaveFormat read = format;
  status = RecordDecoder(doc, size, read).Run(data);
  if (status.ok) format = read;
  return status;
}

}  // namespace suds
