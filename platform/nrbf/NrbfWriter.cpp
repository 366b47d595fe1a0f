/*
 * Each record goes out as a type byte followed by its fields, appended to one buffer in call
 * order. Class and array headers only announce what follows, so the caller must then write exactly
 * the declared values. Class records and object arrays share one encoding of type details.
 */
#include "platform/nrbf/NrbfWriter.h"

namespace suds::nrbf {

void Writer::Header(int32_t rootId, int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);
  Int32(0);
}

void Writer::Library(int32_t id, const std::string& name) {
  Record(RecordType::BinaryLibrary);
  Int32(id);
  String(name);
}

void Writer::ClassWithMembersAndTypes(int32_t id, const ClassInfo& info) {
  Record(info.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  Int32(id);
  String(info.name);
  Int32(static_cast<int32_t>(info.memberNames.size()));
  for (const auto& name : info.memberNames) String(name);
  for (const auto& type : info.memberTypes) U8(static_cast<uint8_t>(type.binary));
  // A second pass, because the format puts all the type bytes before the first type's details.
  for (const auto& type : info.memberTypes) Type(type);
  if (!info.system) Int32(info.libraryId);
}

void Writer::Type(const MemberType& type) {
  switch (type.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(type.primitive)); break;
    case BinaryType::SystemClass: String(type.typeName); break;
    case BinaryType::Class:
      String(type.typeName);
      Int32(type.libraryId);
      break;
    default: break;
  }
}

void Writer::ClassWithId(int32_t id, int32_t metadataId) {
  Record(RecordType::ClassWithId);
  Int32(id);
  Int32(metadataId);
}

void Writer::MemberReference(int32_t id) {
  Record(RecordType::MemberReference);
  Int32(id);
}

void Writer::Nulls(int32_t count) {
  // An empty run writes nothing, so a caller can pass a zero count.
  if (count <= 0) return;
  if (count == 1) {
    Record(RecordType::ObjectNull);
  } else if (count < 256) {
    Record(RecordType::ObjectNullMultiple256);
    U8(static_cast<uint8_t>(count));
  } else {
    // A run of 255 takes two bytes, one of 256 takes five.
    Record(RecordType::ObjectNullMultiple);
    Int32(count);
  }
}

void Writer::ArraySinglePrimitive(int32_t id, std::span<const int32_t> values) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(id);
  Int32(static_cast<int32_t>(values.size()));
  U8(static_cast<uint8_t>(PrimitiveType::Int32));
  Raw(values.data(), values.size_bytes());
}

void Writer::BinaryArraySingle(int32_t id, int32_t length, const MemberType& element) {
  Record(RecordType::BinaryArray);
  Int32(id);
  U8(static_cast<uint8_t>(BinaryArrayType::Single));
  // The rank, then one length per dimension; a Single array carries no lower bounds.
  Int32(1);
  Int32(length);
  U8(static_cast<uint8_t>(element.binary));
  Type(element);
}

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

void Writer::String(const std::string& s) {
  auto length = static_cast<uint32_t>(s.size());
  // Seven bits per byte, lowest first, the high bit meaning more follow: 300 becomes AC 02.
  // Testing at the end gives an empty string its single zero byte.
  do {
    uint8_t b = length & 0x7f;
    length >>= 7;
    if (length) b |= 0x80;
    U8(b);
  } while (length);
  Raw(s.data(), s.size());
}

}  // namespace suds::nrbf
