/*
 * Parses a .NET binary object stream in one forward pass into a Document, checking counts, ids and
 * type codes as it goes. Run() reads the header and then the top-level records; ReadObject
 * dispatches each to a class, array or string reader, and classes and arrays come back to it
 * through ReadValue for records nested in place. Libraries and class metadata must precede their
 * use, while object references may point forward and are checked after the last record. Position,
 * first failure and remaining memory allowance are shared by all the readers, so one StreamReader
 * serves one stream.
 */
#include "platform/nrbf/NrbfReader.h"

#include <cstring>
#include <utility>

namespace suds::nrbf {
namespace {

// One pass over the bytes. Every Read* returns false once the stream is damaged; the first
// failure is kept with its offset and later ones are ignored.
class StreamReader {
 public:
  // The ceiling grows with the input: a stream of 100 bytes may cost 100 * 32 + 65536 = 68736
  // bytes of document.
  StreamReader(const uint8_t* data, size_t size, Document& doc)
      : _data(data), _size(size), _doc(doc), _memoryLeft(size * Limits::kMemoryPerByte + Limits::kMemoryAllowance) {}

  Status Run();

 private:
  // Returns false in every case, so a reader can fail and leave in one statement. The offset is
  // the current position; where the bad field has already been read, FailAt is given its start
  // instead.
  bool Fail(const std::string& message) { return FailAt(_pos, message); }
  bool FailAt(size_t offset, const std::string& message) {
    if (_status.ok) _status = Status::Fail(offset, message);
    return false;
  }
  size_t Left() const { return _size - _pos; }

  bool ReadBytes(void* out, size_t count);
  bool ReadU8(uint8_t& out) { return ReadBytes(&out, 1); }
  bool ReadI32(int32_t& out);
  bool ReadCount(int32_t& out, const char* what);
  bool ReadString(std::string& out);
  bool ReadPrimitive(PrimitiveType type, Value& out);
  bool ReadPrimitiveType(PrimitiveType& out);

  bool ReadLibrary();
  bool ReadMemberType(BinaryType binary, MemberType& out);
  bool ReadClassInfo(ClassInfo& info, int32_t& id);
  bool ReadClass(RecordType record, size_t start, int depth, int32_t& id);
  bool ReadMembers(Object& object, int depth);
  bool ReadArray(RecordType record, size_t start, int depth, int32_t& id);
  bool ReadArrayElements(Object& array, int depth);
  bool ReadString(size_t start, int32_t& id);
  bool ReadObject(RecordType record, size_t start, int depth, int32_t& id);
  bool ReadValue(int depth, bool inArray, int32_t room, Value& out);
  bool AddObject(Object object);
  bool NoteReference(int32_t id);
  // Counts `bytes` of the document against the stream's memory ceiling.
  bool Charge(size_t bytes, size_t at);
  bool CheckReferences();

  const uint8_t* _data;
  size_t _size;
  size_t _pos = 0;
  Document& _doc;
  Status _status;
  // Class layouts by the id of the object that first spelled them out. ClassWithId records look
  // them up here and share the same ClassInfo.
  std::map<int32_t, std::shared_ptr<const ClassInfo>> _metadata;
  // Each referenced id with the offset where it stood, kept until the whole object table is known.
  std::vector<std::pair<int32_t, size_t>> _references;
  size_t _memoryLeft;
};

// What one entry of a std::map costs beyond its value (node links and colour).
constexpr size_t kMapNode = 48;

// Callers charge before they enlarge the document where a small record could ask for a lot, so a
// refusal comes before the allocation. A refusal also empties the allowance, and no later charge
// above zero can succeed.
bool StreamReader::Charge(size_t bytes, size_t at) {
  if (bytes > _memoryLeft) {
    _memoryLeft = 0;
    return FailAt(at, "records need more memory than a stream of this size can justify");
  }
  _memoryLeft -= bytes;
  return true;
}

bool StreamReader::ReadBytes(void* out, size_t count) {
  // Comparing with what is left, rather than adding count to _pos, cannot overflow however large
  // count is. On failure nothing is consumed.
  if (Left() < count) return Fail("stream ends inside a record");
  std::memcpy(out, _data + _pos, count);
  _pos += count;
  return true;
}

bool StreamReader::ReadI32(int32_t& out) {
  uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  // Built byte by byte, so the result does not depend on the machine's byte order: 2C 01 00 00
  // gives 0x012C = 300. The shifts are done unsigned because the top byte may reach the sign bit.
  out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                             static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool StreamReader::ReadCount(int32_t& out, const char* what) {
  size_t at = _pos;
  if (!ReadI32(out)) return false;
  if (out < 0) return FailAt(at, std::string("negative ") + what);
  return true;
}

// Length-prefixed string: a 7-bit encoded length of at most 5 bytes, then UTF-8.
bool StreamReader::ReadString(std::string& out) {
  size_t at = _pos;
  uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = 0;
    if (!ReadU8(b)) return false;
    // The fifth byte supplies bits 28 to 30, so anything above 7 would pass 31 bits. The test also
    // refuses a continuation bit there, which ends the loop after five bytes at most. As an
    // ordinary case, AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
    if (shift == 28 && b > 0x07) return FailAt(at, "string length out of range");
    length |= static_cast<uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) break;
  }
  // Checked before the copy, so a huge declared length cannot make assign read past the data or
  // allocate for bytes that are not there.
  if (length > Left()) return FailAt(at, "string longer than the stream");
  out.assign(reinterpret_cast<const char*>(_data + _pos), length);
  _pos += length;
  return true;
}

bool StreamReader::ReadPrimitiveType(PrimitiveType& out) {
  size_t at = _pos;
  uint8_t code = 0;
  if (!ReadU8(code)) return false;
  // IsValidPrimitive also accepts Null and String, which are codes of the format but have no
  // inline value to read, so they are refused here.
  if (!IsValidPrimitive(code) || code == static_cast<uint8_t>(PrimitiveType::Null) ||
      code == static_cast<uint8_t>(PrimitiveType::String)) {
    return FailAt(at, "unknown primitive type " + std::to_string(code));
  }
  out = static_cast<PrimitiveType>(code);
  return true;
}

bool StreamReader::ReadPrimitive(PrimitiveType type, Value& out) {
  out = Value{};
  out.kind = Value::Kind::Primitive;
  out.primitive = type;
  if (type == PrimitiveType::Decimal) return ReadString(out.text);
  if (type == PrimitiveType::Char) {
    uint8_t lead = 0;
    if (!ReadU8(lead)) return false;
    // The lead byte's high bits tell how many bytes follow. 0xE2 is 1110 0010, so lead >> 4 is 0xE
    // and two more are read, three in all. The value 4 marks a byte that cannot start a character,
    // such as 0x80.
    size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : 4;
    if (extra == 4) return FailAt(_pos - 1, "bad character");
    out.text.assign(1, static_cast<char>(lead));
    std::string rest(extra, '\0');
    if (!ReadBytes(rest.data(), extra)) return false;
    out.text += rest;
    return true;
  }
  int size = PrimitiveSize(type);
  if (size == 0) return Fail("primitive type cannot be stored");
  uint8_t b[8] = {};
  if (!ReadBytes(b, static_cast<size_t>(size))) return false;
  // Goes from the last byte down, so the first one read ends up lowest. Bytes beyond `size` stay
  // zero: an Int32 of -1 is held as 0xFFFFFFFF, not as 64 set bits, and AsInt32 narrows it back.
  for (int i = size - 1; i >= 0; --i) out.bits = (out.bits << 8) | b[i];
  if (type == PrimitiveType::Boolean && out.bits > 1) return FailAt(_pos - 1, "boolean is neither 0 nor 1");
  return true;
}

bool StreamReader::ReadLibrary() {
  size_t at = _pos;
  int32_t id = 0;
  std::string name;
  if (!ReadI32(id) || !ReadString(name)) return false;
  if (id <= 0) return FailAt(at, "library id out of range");
  if (!Charge(kMapNode + sizeof(std::string) + name.size(), at)) return false;
  // emplace leaves an existing entry alone and reports it, so a repeated id is an error and never
  // renames a library already in use.
  if (!_doc.libraries.emplace(id, std::move(name)).second) return FailAt(at, "library id used twice");
  return true;
}

bool StreamReader::ReadMemberType(BinaryType binary, MemberType& out) {
  out = MemberType{};
  out.binary = binary;
  switch (binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return ReadPrimitiveType(out.primitive);
    case BinaryType::SystemClass: return ReadString(out.typeName);
    case BinaryType::Class: {
      if (!ReadString(out.typeName)) return false;
      size_t at = _pos;
      if (!ReadI32(out.libraryId)) return false;
      // The library record must already have been read; unlike object references, library ids are
      // not resolved at the end.
      if (!_doc.libraries.count(out.libraryId)) return FailAt(at, "unknown library id");
      return true;
    }
    default: return true;
  }
}

bool StreamReader::ReadClassInfo(ClassInfo& info, int32_t& id) {
  size_t at = _pos;
  int32_t count = 0;
  if (!ReadI32(id) || !ReadString(info.name)) return false;
  if (id == 0) return FailAt(at, "object id 0");
  size_t countAt = _pos;
  if (!ReadCount(count, "member count")) return false;
  // Every member name takes at least one byte.
  if (static_cast<size_t>(count) > Left()) return FailAt(countAt, "member count beyond the stream");
  const size_t perMember = sizeof(std::string) + sizeof(MemberType) + sizeof(Value);
  // The count comes from the stream, so names, types and values are paid for before the resize
  // below acts on it.
  if (!Charge(sizeof(ClassInfo) + static_cast<size_t>(count) * perMember, countAt)) return false;
  info.memberNames.resize(static_cast<size_t>(count));
  for (auto& name : info.memberNames) {
    if (!ReadString(name)) return false;
  }
  return true;
}

bool StreamReader::ReadClass(RecordType record, size_t start, int depth, int32_t& id) {
  Object object;
  object.kind = Object::Kind::Class;
  object.record = record;
  object.offset = start;
  if (record == RecordType::ClassWithId) {
    int32_t metadataId = 0;
    if (!ReadI32(id)) return false;
    size_t at = _pos;
    if (!ReadI32(metadataId)) return false;
    if (id == 0) return FailAt(start + 1, "object id 0");
    // Only classes already met can be named. The new object shares their ClassInfo, so many
    // instances of one class hold its names and types once.
    auto it = _metadata.find(metadataId);
    if (it == _metadata.end()) return FailAt(at, "class metadata id names no earlier class");
    object.classInfo = it->second;
  } else {
    auto info = std::make_shared<ClassInfo>();
    info->system = record == RecordType::SystemClassWithMembers ||
                   record == RecordType::SystemClassWithMembersAndTypes;
    info->typed = record == RecordType::SystemClassWithMembersAndTypes ||
                  record == RecordType::ClassWithMembersAndTypes;
    if (!ReadClassInfo(*info, id)) return false;
    if (info->typed) {
      // The stream lists the type codes of all members first and only then the extra details of
      // those that need them, so the codes are collected before ReadMemberType is called for each.
      std::vector<uint8_t> binaries(info->memberNames.size());
      if (!binaries.empty() && !ReadBytes(binaries.data(), binaries.size())) return false;
      info->memberTypes.resize(binaries.size());
      for (size_t i = 0; i < binaries.size(); ++i) {
        if (binaries[i] > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
          return FailAt(_pos - binaries.size() + i, "unknown member type");
        }
        if (!ReadMemberType(static_cast<BinaryType>(binaries[i]), info->memberTypes[i])) return false;
      }
    }
    if (!info->system) {
      size_t at = _pos;
      if (!ReadI32(info->libraryId)) return false;
      if (!_doc.libraries.count(info->libraryId)) return FailAt(at, "unknown library id");
    }
    // Registered before the members are read, because an object nested in them may be a
    // ClassWithId of this very class. ReadClassInfo and the library id must be complete by then,
    // as the entry is const from here on.
    if (!_metadata.emplace(id, info).second) return FailAt(start + 1, "object id used twice");
    object.classInfo = std::move(info);
  }
  object.id = id;
  if (!ReadMembers(object, depth)) return false;
  return AddObject(std::move(object));
}

bool StreamReader::ReadMembers(Object& object, int depth) {
  const ClassInfo& info = *object.classInfo;
  // A ClassWithId record takes nine bytes before its members yet may name a class with thousands
  // of them, so the values are charged before the resize.
  if (!Charge(info.memberNames.size() * sizeof(Value), _pos)) return false;
  object.members.resize(info.memberNames.size());
  for (size_t i = 0; i < object.members.size(); ++i) {
    // A member declared primitive is stored bare, with no record code in front. Any other member,
    // and every member of an untyped class, starts with a code that ReadValue interprets.
    if (info.typed && info.memberTypes[i].binary == BinaryType::Primitive) {
      if (!ReadPrimitive(info.memberTypes[i].primitive, object.members[i])) return false;
    } else if (!ReadValue(depth, false, 1, object.members[i])) {
      return false;
    }
  }
  return true;
}

bool StreamReader::ReadArray(RecordType record, size_t start, int depth, int32_t& id) {
  Object array;
  array.kind = Object::Kind::Array;
  array.record = record;
  array.offset = start;
  int32_t length = 0;
  if (record == RecordType::BinaryArray) {
    uint8_t arrayType = 0;
    int32_t rank = 0;
    if (!ReadI32(id) || !ReadU8(arrayType)) return false;
    if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset)) return FailAt(_pos - 1, "unknown array type");
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    size_t rankAt = _pos;
    if (!ReadI32(rank)) return false;
    if (rank < 1 || rank > Limits::kMaxRank) return FailAt(rankAt, "array rank out of range");
    int64_t count = 1;
    array.lengths.resize(static_cast<size_t>(rank));
    for (auto& l : array.lengths) {
      if (!ReadCount(l, "array length")) return false;
      // Cannot overflow: count is at most 2^24 before each step and a length is below 2^31, so the
      // product stays below 2^55. Lengths 3 and 4 give 12 elements; a zero length makes the array
      // empty.
      count *= l;
      if (count > Limits::kMaxElements) return FailAt(_pos - 4, "array too large");
    }
    // Relies on the enumeration's order: the three kinds that carry lower bounds have the highest
    // codes. The others leave lowerBounds empty.
    bool offsets = array.arrayType >= BinaryArrayType::SingleOffset;
    array.lowerBounds.resize(offsets ? static_cast<size_t>(rank) : 0);
    for (auto& b : array.lowerBounds) {
      if (!ReadI32(b)) return false;
    }
    uint8_t binary = 0;
    if (!ReadU8(binary)) return false;
    if (binary > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return FailAt(_pos - 1, "unknown element type");
    if (!ReadMemberType(static_cast<BinaryType>(binary), array.element)) return false;
    length = static_cast<int32_t>(count);
  } else {
    if (!ReadI32(id)) return false;
    if (!ReadCount(length, "array length")) return false;
    if (length > Limits::kMaxElements) return FailAt(_pos - 4, "array too large");
    array.lengths = {length};
    if (record == RecordType::ArraySinglePrimitive) {
      array.element.binary = BinaryType::Primitive;
      if (!ReadPrimitiveType(array.element.primitive)) return false;
    } else {
      array.element.binary = record == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
  }
  // The id directly follows the one-byte record code, hence start + 1 here and in the other id
  // errors.
  if (id == 0) return FailAt(start + 1, "object id 0");
  array.id = id;
  array.elementCount = length;
  if (!ReadArrayElements(array, depth)) return false;
  return AddObject(std::move(array));
}

bool StreamReader::ReadArrayElements(Object& array, int depth) {
  if (array.element.binary == BinaryType::Primitive) {
    int size = PrimitiveSize(array.element.primitive);
    if (size == 0) return Fail("primitive arrays of this type are not supported");
    // With at most 2^24 elements of 8 bytes the product is at most 2^27. It must fit in what is
    // left of the stream before anything is copied, which bounds the copy by the input's own size.
    size_t bytes = static_cast<size_t>(array.elementCount) * static_cast<size_t>(size);
    if (bytes > Left()) return Fail("array longer than the stream");
    array.primitiveData.assign(_data + _pos, _data + _pos + bytes);
    _pos += bytes;
    return true;
  }
  // Counts array positions, not entries. An array of 5 holding a value, three nulls and a value
  // moves filled through 1, 4 and 5 but stores three entries, so elements.size() can be less than
  // elementCount.
  int32_t filled = 0;
  while (filled < array.elementCount) {
    size_t at = _pos;
    Value v;
    if (!ReadValue(depth, true, array.elementCount - filled, v)) return false;
    const bool isNull = v.kind == Value::Kind::Null;
    filled += isNull ? v.nullRun : 1;
    // Consecutive nulls, however written, are one run: a null costs one byte in the stream.
    if (isNull && !array.elements.empty() && array.elements.back().kind == Value::Kind::Null) {
      array.elements.back().nullRun += v.nullRun;
      continue;
    }
    // Reached only by values that become an entry of their own; nulls merged into the run before
    // them add nothing to memory and are not charged.
    if (!Charge(sizeof(Value) + v.text.size(), at)) return false;
    array.elements.push_back(std::move(v));
  }
  return true;
}

bool StreamReader::ReadString(size_t start, int32_t& id) {
  Object s;
  s.kind = Object::Kind::String;
  s.record = RecordType::BinaryObjectString;
  s.offset = start;
  if (!ReadI32(id) || !ReadString(s.text)) return false;
  if (id == 0) return FailAt(start + 1, "object id 0");
  s.id = id;
  return AddObject(std::move(s));
}

bool StreamReader::ReadObject(RecordType record, size_t start, int depth, int32_t& id) {
  // Top-level records come in at depth 0, and each enclosing class or array adds one, so depth 32
  // is still read and 33 is refused. This bounds the recursion through ReadValue, which a stream
  // could otherwise drive as deep as it liked.
  if (depth > Limits::kMaxDepth) return FailAt(start, "records nested too deeply");
  switch (record) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: return ReadClass(record, start, depth + 1, id);
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return ReadArray(record, start, depth + 1, id);
    case RecordType::BinaryObjectString: return ReadString(start, id);
    default: return FailAt(start, "record type " + std::to_string(static_cast<int>(record)) + " not expected here");
  }
}

// One member or element value: a null (run), a primitive, a reference, or a record in place.
// `room` is how many elements are left, so a null run cannot overrun its array.
bool StreamReader::ReadValue(int depth, bool inArray, int32_t room, Value& out) {
  out = Value{};
  for (;;) {
    size_t start = _pos;
    uint8_t code = 0;
    if (!ReadU8(code)) return false;
    auto record = static_cast<RecordType>(code);
    switch (record) {
      case RecordType::BinaryLibrary:
        if (!ReadLibrary()) return false;
        continue;  // a library may precede the value that needs it
      // The reset above already made `out` a single null: Kind::Null with a nullRun of 1.
      case RecordType::ObjectNull: return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!inArray) return FailAt(start, "null run outside an array");
        int32_t count = 0;
        if (record == RecordType::ObjectNullMultiple256) {
          uint8_t c = 0;
          if (!ReadU8(c)) return false;
          count = c;
        } else if (!ReadCount(count, "null count")) {
          return false;
        }
        // A run of zero would leave ReadArrayElements without progress, and one longer than `room`
        // would count past the array's end. With 4 places left, 1 to 4 are accepted.
        if (count < 1 || count > room) return FailAt(start + 1, "null run out of range");
        out.nullRun = count;
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType type{};
        return ReadPrimitiveType(type) && ReadPrimitive(type, out);
      }
      case RecordType::MemberReference: {
        out.kind = Value::Kind::Object;
        // Only the id is kept; the object may come later in the stream, so whether it exists is
        // left to CheckReferences.
        return ReadI32(out.id) && NoteReference(out.id);
      }
      // Every other code is taken for a record standing in place. ReadObject refuses those that
      // are not objects, such as a stream header or a message end in the middle of a class.
      default:
        out.kind = Value::Kind::Object;
        out.inPlace = true;
        return ReadObject(record, start, depth, out.id);
    }
  }
}

// Called once an object's contents are complete, so nested objects enter the table before the one
// around them. The id and offset are copied out first because the object is moved into the map.
// For arrays, strings and ClassWithId records, this is where a repeated id is found.
bool StreamReader::AddObject(Object object) {
  int32_t id = object.id;
  size_t at = object.offset + 1;
  if (!Charge(kMapNode + sizeof(Object) + object.text.size() + object.primitiveData.size(), object.offset)) return false;
  if (!_doc.objects.emplace(id, std::move(object)).second) return FailAt(at, "object id used twice");
  return true;
}

bool StreamReader::NoteReference(int32_t id) {
  if (id == 0) return Fail("reference to object 0");
  if (!Charge(sizeof(std::pair<int32_t, size_t>), _pos - 4)) return false;
  // ReadI32 has just moved past the four bytes of the id, so _pos - 4 is where it starts.
  _references.emplace_back(id, _pos - 4);
  return true;
}

bool StreamReader::CheckReferences() {
  // Runs after the last record, when forward references and cycles between objects can all be
  // resolved by a plain lookup.
  for (const auto& [id, at] : _references) {
    if (!_doc.objects.count(id)) return FailAt(at, "reference to an object the stream lacks");
  }
  return true;
}

Status StreamReader::Run() {
  uint8_t code = 0;
  int32_t major = 0, minor = 0;
  if (!ReadU8(code)) return _status;
  if (code != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
    FailAt(0, "not a serialized object stream");
    return _status;
  }
  if (!ReadI32(_doc.rootId) || !ReadI32(_doc.headerId) || !ReadI32(major) || !ReadI32(minor)) return _status;
  if (major != 1 || minor != 0) {
    // The record code takes byte 0, the root id bytes 1 to 4 and the header id bytes 5 to 8, so
    // the major version starts at byte 9.
    FailAt(9, "unknown format version");
    return _status;
  }
  for (;;) {
    size_t start = _pos;
    if (!ReadU8(code)) return _status;
    auto record = static_cast<RecordType>(code);
    // This is the only way out of the loop without an error: a stream that stops before its end
    // record fails in ReadU8.
    if (record == RecordType::MessageEnd) break;
    if (record == RecordType::BinaryLibrary) {
      if (!ReadLibrary()) return _status;
      continue;
    }
    int32_t id = 0;
    // Only classes, arrays and strings may stand at the top level; ReadObject refuses nulls,
    // references and loose primitives. The id is dropped because AddObject has already filed the
    // object under it.
    if (!ReadObject(record, start, 0, id)) return _status;
  }
  if (_pos != _size) {
    Fail("bytes after the end of the stream");
    return _status;
  }
  if (!CheckReferences()) return _status;
  // The root is named in the header, before any object is read, so it can be checked only now.
  // Offset 1 is where its id stands.
  if (!_doc.objects.count(_doc.rootId)) FailAt(1, "root object missing");
  return _status;
}

}  // namespace

Status ReadDocument(const uint8_t* data, size_t size, Document& document) {
  // Whatever the document held is dropped first, so ids from an earlier stream cannot clash with
  // new ones. After a failure it keeps the part read so far, so callers must look at the Status
  // before using it.
  document = Document{};
  StreamReader reader(data, size, document);
  return reader.Run();
}

}  // namespace suds::nrbf
