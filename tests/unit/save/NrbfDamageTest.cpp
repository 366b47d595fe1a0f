// Damaged save files: every one gets a clean report with the offset where reading stopped,
// and none crashes or allocates what the input cannot justify (run these under ASan too).
#include <gtest/gtest.h>

#include <functional>

#include "SaveTestRecords.h"
#include "save/GameSaveDataCodec.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace suds {
namespace {

using nrbf::PrimitiveType;
using nrbf::RecordType;

// Feeds broken byte streams to the save decoder and to the stream reader under it, and checks that
// damage comes back as a failed status with a fitting message. The streams are made in two ways:
// by cutting, flipping or patching a file the codec has just encoded, or by writing records by
// hand with counts and ids that cannot be right. Most tests judge the status of a full save decode
// and drop the record; the depth and huge-array tests call the stream reader directly. Many checks
// match part of the message text, so rewording a report can break them.
nrbf::Status Decode(const std::vector<uint8_t>& bytes) {
  GameSaveData data;
  GameSaveFormat format;
  return DecodeGameSaveData(bytes.data(), bytes.size(), data, format);
}

std::vector<uint8_t> RealFile() { return EncodeGameSaveData(testing::FullRecord(), GameSaveFormat{}); }

TEST(NrbfDamage, EveryTruncationIsReportedWithinTheBytesGiven) {
  std::vector<uint8_t> file = RealFile();
  // The whole file must decode first, or the failures below would prove nothing about the cuts.
  ASSERT_TRUE(Decode(file).ok);
  for (size_t length = 0; length < file.size(); ++length) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    nrbf::Status status = Decode(cut);
    ASSERT_FALSE(status.ok) << "length " << length;
    // An offset equal to the length is allowed: reading may stop exactly where the bytes run out.
    EXPECT_LE(status.offset, length);
    EXPECT_FALSE(status.message.empty());
  }
}

TEST(NrbfDamage, FlippedBytesNeverCrashAndDamageIsLocated) {
  for (bool isStruct : {false, true}) {
    GameSaveFormat format;
    format.ColourantGroupIsStruct = isStruct;
    std::vector<uint8_t> file = EncodeGameSaveData(testing::FullRecord(), format);
    int damaged = 0;
    for (size_t i = 0; i < file.size(); ++i) {
      // Lowest bit, highest bit, then all bits: a byte 0x05 becomes 0x04, 0x85 and 0xfa.
      for (uint8_t mask : {0x01, 0x80, 0xff}) {
        std::vector<uint8_t> bad = file;
        bad[i] ^= mask;
        nrbf::Status status = Decode(bad);
        if (status.ok) continue;  // a flipped value is still a record
        ++damaged;
        EXPECT_LE(status.offset, bad.size());
      }
    }
    // Without this, a decoder that accepted every flip would pass, since the loop skips all
    // successes.
    EXPECT_GT(damaged, 0);
  }
}

// A stream that starts like a save file and ends in the given records.
std::vector<uint8_t> Stream(const std::function<void(nrbf::Writer&)>& body, bool end = true) {
  // The header names object 1 as the root, so a body that wants a root must give some object id 1.
  nrbf::Writer w;
  w.Header(1);
  body(w);
  if (end) w.MessageEnd();
  return w.Take();
}

// Writes bytes as they are, for record types and malformed lengths that the writer's typed calls
// would not produce.
void Raw(nrbf::Writer& w, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) w.Byte(b);
}

struct DamageCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* expect;  // part of the report
};

std::vector<DamageCase> DamageCases() {
  std::vector<uint8_t> real = RealFile();
  std::vector<uint8_t> trailing = real;
  trailing.push_back(0);
  std::vector<uint8_t> badHeader = real;
  badHeader[0] = 0x42;
  return {
      {"not_a_stream", badHeader, "not a serialized object stream"},
      {"trailing_bytes", trailing, "after the end"},
      {"negative_array_length", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::ArraySinglePrimitive)});
         w.Int32(1);
         // The element count comes before the element type, so the negative value is met first.
         w.Int32(-5);
         Raw(w, {static_cast<uint8_t>(PrimitiveType::Int32)});
       }), "negative array length"},
      {"string_length_beyond_5_bytes", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::BinaryObjectString)});
         w.Int32(1);
         // Each byte carries 7 bits of the length, low bits first. Five of them give 35 one bits,
         // 34359738367, far above the largest 32-bit signed length, 2147483647.
         Raw(w, {0xff, 0xff, 0xff, 0xff, 0x7f});
       }), "string length out of range"},
      {"string_longer_than_stream", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::BinaryObjectString)});
         w.Int32(1);
         // A well-formed length this time: 127 + 127 * 128 + 3 * 16384 = 65535, with one character
         // and the end record behind it.
         Raw(w, {0xff, 0xff, 0x03, 'a'});
       }), "string longer than the stream"},
      {"reference_to_missing_object", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::ArraySingleObject)});
         w.Int32(1);
         w.Int32(1);
         // The array's only slot points at object 77, which no record defines.
         w.MemberReference(77);
       }), "lacks"},
      {"object_id_used_twice", Stream([](nrbf::Writer& w) {
         for (int i = 0; i < 2; ++i) {
           Raw(w, {static_cast<uint8_t>(RecordType::BinaryObjectString)});
           w.Int32(1);
           w.String("x");
         }
       }), "used twice"},
      {"class_with_unknown_metadata", Stream([](nrbf::Writer& w) { w.ClassWithId(1, 9); }), "metadata"},
      {"unknown_library", Stream([](nrbf::Writer& w) {
         nrbf::ClassInfo info;
         info.name = "GameSaveData";
         // No library record is written, so id 5 has nothing to refer to.
         info.libraryId = 5;
         w.ClassWithMembersAndTypes(1, info);
       }), "unknown library"},
      {"member_count_beyond_stream", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)});
         w.Int32(1);
         w.String("GameSaveData");
         // Promises 2147483647 member names with only the end record left, so the count has to be
         // checked before space is set aside for it.
         w.Int32(0x7fffffff);
       }), "member count"},
      {"null_run_overruns_array", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::ArraySingleObject)});
         w.Int32(1);
         w.Int32(3);
         // The array has 3 slots, and a run of 200 nulls would write far past them.
         w.Nulls(200);
       }), "null run out of range"},
      {"unknown_record_type", Stream([](nrbf::Writer& w) { Raw(w, {0x63}); }), "not expected here"},
      {"root_missing", Stream([](nrbf::Writer&) {}), "root object missing"},
      {"root_not_the_record", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::BinaryObjectString)});
         w.Int32(1);
         // The root exists but is a string that merely spells the class name: the kind of object
         // counts, not its text.
         w.String("GameSaveData");
       }), "not a GameSaveData"},
  };
}

TEST(NrbfDamage, LengthsIdsAndRecordsOutOfRange) {
  for (const DamageCase& c : DamageCases()) {
    nrbf::Status status = Decode(c.bytes);
    EXPECT_FALSE(status.ok) << c.name;
    EXPECT_NE(status.message.find(c.expect), std::string::npos) << c.name << ": " << status.Describe();
    EXPECT_LE(status.offset, c.bytes.size()) << c.name;
  }
}

// Record-level shapes: patch one value of a real file and check the report.
TEST(NrbfDamage, RecordShapesOutOfRange) {
  GameSaveData d = testing::FullRecord();
  struct Patch {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* expect;
  };
  // Values are found by the byte patterns the full record gives them.
  auto find = [](std::vector<uint8_t>& b, const std::vector<uint8_t>& pattern) {
    // Gives the first match, so a pattern must not occur earlier in the file than the value it is
    // meant to find.
    return std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
  };
  std::vector<Patch> patches = {
      {"list_size_beyond_capacity", [&](std::vector<uint8_t>& b) {
         // ActiveMachineIds holds 5 entries in 8 slots: _size 5 -> 9.
         auto it = find(b, {0x05, 0, 0, 0, 0x05, 0, 0, 0});  // _size 5, _version 5
         // A fatal assertion in a lambda leaves only the lambda; the loop below still decodes the
         // unpatched bytes and reports that as well.
         ASSERT_NE(it, b.end());
         *it = 9;
       }, "_size out of range"},
      {"negative_hash_size", [&](std::vector<uint8_t>& b) {
         // Dictionary values: Version 3, a reference to the comparer, HashSize 3, a reference.
         for (auto it = b.begin(); it + 14 < b.end(); ++it) {
           // The second 3 sits 9 bytes on: 4 for Version, 1 for the reference's record type and 4
           // for its id.
           if (std::equal(it, it + 5, std::vector<uint8_t>{3, 0, 0, 0, 9}.begin()) &&
               std::equal(it + 9, it + 14, std::vector<uint8_t>{3, 0, 0, 0, 9}.begin())) {
             // Four 0xff bytes make HashSize -1; the reference after it, from byte 13, stays
             // intact.
             std::fill(it + 9, it + 13, 0xff);
             return;
           }
         }
         FAIL() << "dictionary values not found";
       }, "negative HashSize"},
      {"key_stored_twice", [&](std::vector<uint8_t>& b) {
         // The pairs (3, 250) then (5, 0), each written in place: make the second key 3.
         auto it = find(b, {0x03, 0, 0, 0, 0xfa, 0, 0, 0});
         ASSERT_NE(it, b.end());
         const std::vector<uint8_t> second = {0x05, 0, 0, 0, 0, 0, 0, 0};
         // Starts behind the first pair's 8 bytes, so an earlier 5 followed by 0 elsewhere in the
         // file is not taken for the second pair.
         it = std::search(it + 8, b.end(), second.begin(), second.end());
         ASSERT_NE(it, b.end());
         *it = 3;
       }, "twice"},
  };
  for (const Patch& p : patches) {
    // Encoded anew for each patch, so one patch's damage cannot cause the next one's report.
    std::vector<uint8_t> bytes = EncodeGameSaveData(d, GameSaveFormat{});
    p.apply(bytes);
    nrbf::Status status = Decode(bytes);
    EXPECT_FALSE(status.ok) << p.name;
    EXPECT_NE(status.message.find(p.expect), std::string::npos) << p.name << ": " << status.Describe();
  }
}

TEST(NrbfDamage, DeeplyNestedRecordsStopAtTheDepthLimit) {
  // Arrays of one object each, every one written in place inside the last: 100000 deep.
  std::vector<uint8_t> bytes = Stream([](nrbf::Writer& w) {
    for (int i = 1; i <= 100000; ++i) {
      Raw(w, {static_cast<uint8_t>(RecordType::ArraySingleObject)});
      // Ids run from 1 to 100000 without repeats, so the duplicate-id check cannot end the reading
      // before the depth limit does.
      w.Int32(i);
      w.Int32(1);
    }
  }, false);
  nrbf::Document doc;
  nrbf::Status status = nrbf::ReadDocument(bytes.data(), bytes.size(), doc);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("nested too deeply"), std::string::npos) << status.Describe();
}

TEST(NrbfDamage, HugeDeclaredArraysInTinyFilesAreRefused) {
  struct Huge {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Huge> cases = {
      {"primitive", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::ArraySinglePrimitive)});
         w.Int32(1);
         // 2147483632 elements of 8 bytes would take just under 16 GiB, and none of them follow.
         w.Int32(0x7ffffff0);
         Raw(w, {static_cast<uint8_t>(PrimitiveType::Int64)});
       })},
      {"rectangular", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::BinaryArray)});
         w.Int32(1);
         Raw(w, {static_cast<uint8_t>(nrbf::BinaryArrayType::Rectangular)});
         w.Int32(3);
         // Each length is modest, but the product is 2^48, which wraps to 0 in 32 bits. The
         // element type that would come next is not written, so the refusal has to rest on the
         // lengths alone.
         w.Int32(0x10000);
         w.Int32(0x10000);
         w.Int32(0x10000);
       })},
      {"objects_of_nulls", Stream([](nrbf::Writer& w) {
         Raw(w, {static_cast<uint8_t>(RecordType::ArraySingleObject)});
         w.Int32(1);
         w.Int32(0x7fffffff);
         // The run fills the array exactly, so it is in range. A few bytes cover 2147483647 slots,
         // which is why bytes left in the file cannot vouch for an array's size here.
         w.Nulls(0x7fffffff);
       })},
  };
  for (const Huge& c : cases) {
    nrbf::Document doc;
    nrbf::Status status = nrbf::ReadDocument(c.bytes.data(), c.bytes.size(), doc);
    EXPECT_FALSE(status.ok) << c.name;
    EXPECT_NE(status.message.find("too large"), std::string::npos) << c.name << ": " << status.Describe();
  }
}

TEST(NrbfDamage, PipeListCapacityBeyondTheFileIsRefused) {
  // A class-form pipe list whose spare slots are one null run: cheap to declare, not to hold.
  GameSaveData d;
  d.Colourants.Add({1, 2});
  std::vector<uint8_t> bytes = EncodeGameSaveData(d, GameSaveFormat{});
  // The pipe array declares 4 slots: 1 reference and a run of 3 nulls (0x0d 0x03).
  std::vector<uint8_t> run = {0x0d, 0x03};
  auto it = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
  ASSERT_NE(it, bytes.end());
  // Kept as an index because the erase and insert below invalidate iterators.
  size_t runAt = static_cast<size_t>(it - bytes.begin());
  // Length field of the BinaryArray: search backwards for the 4-slot length before the run.
  std::vector<uint8_t> four = {0x04, 0, 0, 0, 0x04};
  auto len = std::find_end(bytes.begin(), it, four.begin(), four.end());
  // find_end returns the end of its range when nothing matches, and that range ends at the run,
  // not at the end of the file.
  ASSERT_NE(len, it);
  int32_t slots = 1 << 20;
  // Little-endian, lowest byte first: 1048576 becomes 00 00 10 00. The field keeps its width, so
  // runAt still holds.
  for (int i = 0; i < 4; ++i) len[i] = static_cast<uint8_t>(static_cast<uint32_t>(slots) >> (8 * i));
  bytes[runAt] = static_cast<uint8_t>(RecordType::ObjectNullMultiple);
  std::vector<uint8_t> count(4);
  // One slot stays the reference, so the run covers 1048575, written ff ff 0f 00. The array then
  // adds up, leaving the capacity as the thing to refuse.
  for (int i = 0; i < 4; ++i) count[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(slots - 1) >> (8 * i));
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(runAt) + 1);
  // The short run had a one-byte count and this form has four, so the file grows by only 3 bytes.
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(runAt) + 1, count.begin(), count.end());
  nrbf::Status status = Decode(bytes);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("capacity"), std::string::npos) << status.Describe();
}

}  // namespace
}  // namespace suds
