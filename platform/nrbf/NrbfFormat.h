#pragma once
// NrbfFormat: the enumerations of the .NET binary object stream (MS-NRBF) and the limits our
// reader holds every stream to. Read NrbfDocument.h next for the object model, then
// NrbfReader.h / NrbfWriter.h.
//
// Numbers are the format's own; a value the format does not define is a damaged stream.
#include <cstdint>

namespace suds::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a primitive (our own marker; never written)
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Bytes a primitive takes in the stream; 0 for the ones stored otherwise (Decimal is a
// length-prefixed string, Char is UTF-8 of 1..4 bytes) or not storable (None, Null, String).
int PrimitiveSize(PrimitiveType type);
// True for the primitive codes the format defines (4 is a hole in the numbering).
bool IsValidPrimitive(uint8_t code);

// Limits of the reader. A stream beyond them is reported as damaged, never allocated.
struct Limits {
  static constexpr int kMaxDepth = 32;          // nesting of in-place records (structs in arrays...)
  static constexpr int kMaxRank = 8;            // dimensions of one array
  static constexpr int32_t kMaxElements = 1 << 24;  // elements of one array, nulls included
  // What the document may take in memory: this many bytes per byte of the stream, plus a fixed
  // allowance. The densest shape a save has (key/value pairs in place, 17 bytes each) needs
  // about 24; the smallest records (a six-byte empty string) cost far more than that, so a
  // stream made of them is refused instead of filling memory. Runs of nulls are held as one.
  static constexpr size_t kMemoryPerByte = 32;
  static constexpr size_t kMemoryAllowance = 64 * 1024;
};

}  // namespace suds::nrbf
