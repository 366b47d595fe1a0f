/*
 * Looks things up in a document that has been read: members by name, objects and libraries by id,
 * and elements of an Int32 array by index. A miss comes back as -1, null or an empty string.
 * Int32At has no such answer: its caller must already know that IsPrimitiveArray(Int32) holds and
 * that the index lies in 0..elementCount-1. PrimitiveSize and IsValidPrimitive describe the type
 * codes for the reader.
 */
#include "platform/nrbf/NrbfDocument.h"

#include <cstring>

namespace suds::nrbf {

int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

// Null (17) and String (18) pass here although PrimitiveSize gives them 0, so code that needs a
// storable type must refuse them separately.
bool IsValidPrimitive(uint8_t code) { return code >= 1 && code <= 18 && code != 4; }

std::string Status::Describe() const {
  if (ok) return "ok";
  return "damaged at byte " + std::to_string(offset) + ": " + message;
}

int ClassInfo::Find(const std::string& member) const {
  for (size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

const Value* Object::Member(const std::string& name) const {
  if (kind != Kind::Class || !classInfo) return nullptr;
  int index = classInfo->Find(name);
  if (index < 0 || static_cast<size_t>(index) >= members.size()) return nullptr;
  return &members[static_cast<size_t>(index)];
}

bool Object::IsPrimitiveArray(PrimitiveType type) const {
  return kind == Kind::Array && element.binary == BinaryType::Primitive && element.primitive == type &&
         lengths.size() == 1;
}

int32_t Object::Int32At(int32_t index) const {
  uint32_t raw = 0;
  std::memcpy(&raw, primitiveData.data() + static_cast<size_t>(index) * 4, 4);
  // The stream is little-endian; so is every machine we build for.
  return static_cast<int32_t>(raw);
}

const Object* Document::Find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

// A system class keeps libraryId 0, an id the reader refuses for libraries, so it gets the empty
// string.
std::string Document::LibraryOf(const ClassInfo& info) const {
  auto it = libraries.find(info.libraryId);
  return it == libraries.end() ? std::string() : it->second;
}

}  // namespace suds::nrbf
