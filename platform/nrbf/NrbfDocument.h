#pragma once
// NrbfDocument: what NrbfReader makes of a stream, and the metadata NrbfWriter writes from.
// Read NrbfFormat.h first for the enumerations.
//
// A document is a table of objects by id (classes, arrays, strings) plus the library names.
// Member and element values are either inline primitives, nulls, or the id of another object
// (written in place, as value types are, or by a reference). Nothing here loads or names a
// type: callers check shapes by name against what they expect.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/nrbf/NrbfFormat.h"

namespace suds::nrbf {

// The outcome of reading: ok, or where (byte offset) and why the stream is damaged.
struct Status {
  bool ok = true;
  size_t offset = 0;
  std::string message;

  static Status Ok() { return {}; }
  static Status Fail(size_t offset, std::string message) { return {false, offset, std::move(message)}; }
  // "damaged at byte 123: <message>", or "ok".
  std::string Describe() const;
};

// The declared type of one member (or of an array's elements).
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string typeName;                           // SystemClass and Class
  int32_t libraryId = 0;                          // Class
  bool operator==(const MemberType&) const = default;
};

struct ClassInfo {
  std::string name;
  bool system = false;   // a runtime class: no library id
  bool typed = true;     // member types were written (the serializer always does)
  int32_t libraryId = 0;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when !typed
  // Index of the member called `member`, or -1.
  int Find(const std::string& member) const;
};

struct Value {
  enum class Kind : uint8_t { Null, Primitive, Object };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  uint64_t bits = 0;    // primitive payload, little-endian, zero-extended
  std::string text;     // Decimal and Char primitives keep their text
  int32_t id = 0;       // Kind::Object
  bool inPlace = false; // Kind::Object: the record stood here rather than a reference
  int32_t nullRun = 1;  // Kind::Null in arrays: how many consecutive nulls this stands for

  bool IsInt32() const { return kind == Kind::Primitive && primitive == PrimitiveType::Int32; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
};

struct Object {
  enum class Kind : uint8_t { Class, Array, String };
  Kind kind = Kind::Class;
  RecordType record = RecordType::ClassWithMembersAndTypes;
  int32_t id = 0;
  size_t offset = 0;  // where its record starts

  // Class
  std::shared_ptr<const ClassInfo> classInfo;
  std::vector<Value> members;

  // Array
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<int32_t> lengths;
  std::vector<int32_t> lowerBounds;
  MemberType element;
  int32_t elementCount = 0;
  std::vector<uint8_t> primitiveData;  // primitive elements, as stored
  std::vector<Value> elements;         // other elements; null runs kept as one entry

  // String
  std::string text;

  const Value* Member(const std::string& name) const;
  bool IsPrimitiveArray(PrimitiveType type) const;
  int32_t Int32At(int32_t index) const;  // primitive Int32 arrays only
};

struct Document {
  int32_t rootId = 0;
  int32_t headerId = 0;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, Object> objects;

  const Object* Find(int32_t id) const;
  // The library name of a non-system class, or "" if unknown.
  std::string LibraryOf(const ClassInfo& info) const;
};

}  // namespace suds::nrbf
