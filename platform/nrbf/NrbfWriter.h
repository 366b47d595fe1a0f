#pragma once
// NrbfWriter: emits MS-NRBF records into a byte buffer. Read NrbfDocument.h first (ClassInfo
// and MemberType describe what a class record declares).
//
// The writer only encodes; the caller decides the order of records and the object ids, which
// is where a serializer's byte-exact output lives (see game/save/GameSaveDataEncoder.cpp).
// Values go in whole (one copy per value, not per byte) into a buffer the caller may hand in
// to reuse its capacity.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf/NrbfDocument.h"

namespace suds::nrbf {

// The stream is little-endian; values are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the writer copies little-endian values as they are");

class Writer {
 public:
  Writer() = default;
  // Writes after clearing `buffer`, keeping its capacity (Take() gives it back).
  explicit Writer(std::vector<uint8_t>&& buffer) : _bytes(std::move(buffer)) { _bytes.clear(); }
  void Reserve(size_t bytes) { _bytes.reserve(bytes); }

  void Header(int32_t rootId, int32_t headerId = -1);
  void Library(int32_t id, const std::string& name);
  // A class record with its full metadata: SystemClassWithMembersAndTypes when info.system,
  // else ClassWithMembersAndTypes. Member values follow through the calls below.
  void ClassWithMembersAndTypes(int32_t id, const ClassInfo& info);
  // A class whose metadata an earlier record (metadataId) declared.
  void ClassWithId(int32_t id, int32_t metadataId);
  void MemberReference(int32_t id);
  // `count` consecutive nulls in an array, in the shortest form: ObjectNull for one,
  // ObjectNullMultiple256 below 256, else ObjectNullMultiple.
  void Nulls(int32_t count);
  void ObjectNull() { Nulls(1); }
  void ArraySinglePrimitive(int32_t id, std::span<const int32_t> values);
  // A one-dimensional BinaryArray header; its `length` elements follow.
  void BinaryArraySingle(int32_t id, int32_t length, const MemberType& element);
  void MessageEnd();

  void Int32(int32_t v) { Raw(&v, sizeof v); }
  void Int64(int64_t v) { Raw(&v, sizeof v); }
  void Boolean(bool v) { U8(v ? 1 : 0); }
  void String(const std::string& s);  // length-prefixed
  void Byte(uint8_t v) { _bytes.push_back(v); }
  // Bytes as they stand (a record prepared earlier, or values already in stream order).
  void Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    _bytes.insert(_bytes.end(), p, p + size);
  }
  // Overwrites the 32-bit value at byte `at` of what was written (an id in a prepared record).
  void PatchInt32(size_t at, int32_t v) { std::memcpy(_bytes.data() + at, &v, sizeof v); }
  size_t Size() const { return _bytes.size(); }

  const std::vector<uint8_t>& Bytes() const { return _bytes; }
  std::vector<uint8_t> Take() { return std::move(_bytes); }

 private:
  void U8(uint8_t v) { Byte(v); }
  void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }
  void Type(const MemberType& type);

  std::vector<uint8_t> _bytes;
};

}  // namespace suds::nrbf
