// Saves that decode, or nearly, but are built to hurt: streams of tiny records that would cost
// far more memory than their size, unused libraries, huge bucket counts, change counters at
// INT_MAX, many pairs, a FIFO for a file, records too big to write, impossible values.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>

#include "SaveTestRecords.h"
#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataJson.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveValueCheck.h"
#include "platform/Log.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace suds {
namespace {

namespace fs = std::filesystem;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Builds a stream whose header names object 1 as the root, followed by records numbered from 1.
// The callback writes one whole record for the id it is given, so the first record is the root.
std::vector<uint8_t> Stream(int32_t records, const std::function<void(nrbf::Writer&, int32_t)>& record) {
  nrbf::Writer w;
  w.Header(1);
  for (int32_t i = 1; i <= records; ++i) record(w, i);
  w.MessageEnd();
  return w.Take();
}

// [SECTION] The reader's memory ceiling

TEST(HostileSave, TinyRecordsCostingFarMoreThanTheirBytesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty strings", Stream(200000, [](nrbf::Writer& w, int32_t id) {
         // Six bytes each: the type, a four-byte id and a zero length. 200,000 of them take about
         // 1.2 MB of input, while each would cost the reader a full object.
         w.Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
         w.Int32(id);
         w.Byte(0);
       })},
  };
  for (const Case& c : cases) {
    nrbf::Document doc;
    nrbf::Status status = nrbf::ReadDocument(c.bytes.data(), c.bytes.size(), doc);
    EXPECT_FALSE(status.ok) << c.name;
    // The message is checked too, so that a refusal for some other reason does not pass.
    EXPECT_NE(status.message.find("more memory"), std::string::npos) << c.name << ": " << status.Describe();
  }
}

TEST(HostileSave, NullsWrittenOneByOneAreHeldAsOneRun) {
  // 1,048,576 nulls at one byte each. Held separately, each would need an element of its own in
  // memory.
  constexpr int32_t kNulls = 1 << 20;
  std::vector<uint8_t> bytes = Stream(1, [](nrbf::Writer& w, int32_t id) {
    w.Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
    w.Int32(id);
    w.Int32(kNulls);
    for (int32_t i = 0; i < kNulls; ++i) w.Byte(static_cast<uint8_t>(RecordType::ObjectNull));
  });
  nrbf::Document doc;
  ASSERT_TRUE(nrbf::ReadDocument(bytes.data(), bytes.size(), doc).ok);
  const nrbf::Object* array = doc.Find(1);
  ASSERT_NE(array, nullptr);
  // The array's declared length is over a million, yet it holds a single element whose run stands
  // for all of them. Code that walks the elements must count runs, not entries.
  ASSERT_EQ(array->elements.size(), 1u);
  EXPECT_EQ(array->elements[0].nullRun, kNulls);
}

TEST(HostileSave, LibrariesNoClassNamesAreNotPartOfTheRecord) {
  std::vector<uint8_t> bytes = EncodeGameSaveData(testing::FullRecord(), GameSaveFormat{});
  // Extra libraries just before MessageEnd (the last byte).
  nrbf::Writer extra;
  // A hundred well-formed library records that no class refers to. The stream stays readable, so
  // it is the record's decoder that has to object.
  for (int32_t id = 1000; id < 1100; ++id) extra.Library(id, "x");
  std::vector<uint8_t> more = extra.Take();
  bytes.insert(bytes.end() - 1, more.begin(), more.end());
  GameSaveData d;
  GameSaveFormat f;
  nrbf::Status status = DecodeGameSaveData(bytes.data(), bytes.size(), d, f);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("libraries are not part of the record"), std::string::npos) << status.Describe();
}

TEST(HostileSave, BucketCountBeyondTheFileIsRefused) {
  GameSaveData d;
  // One pair is enough to make the dictionary write a bucket count, which is 3 at this size.
  d.PayAmountForMachine.Set(1, 0);
  std::vector<uint8_t> bytes = EncodeGameSaveData(d, GameSaveFormat{});
  // HashSize 3 is written right after the comparer's reference (0x09, id); make it 2^31 - 1.
  size_t at = 0;
  // Looks for 0x09, any four id bytes, then 03 00 00 00. The bound i + 9 keeps the last byte read,
  // i + 8, inside the buffer, and the search stops at the first match.
  for (size_t i = 0; i + 9 <= bytes.size() && at == 0; ++i) {
    if (bytes[i] == static_cast<uint8_t>(RecordType::MemberReference) && bytes[i + 5] == 3 && bytes[i + 6] == 0 &&
        bytes[i + 7] == 0 && bytes[i + 8] == 0) {
      at = i + 5;
    }
  }
  // Zero means the pattern was not found; without this check the loop below would overwrite the
  // start of the stream.
  ASSERT_NE(at, 0u);
  // Little-endian, so ff ff ff 7f is 2,147,483,647.
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = i == 3 ? 0x7f : 0xff;
  GameSaveFormat f;
  nrbf::Status status = DecodeGameSaveData(bytes.data(), bytes.size(), d, f);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("HashSize out of range"), std::string::npos) << status.Describe();
}

// [SECTION] The collections

TEST(HostileSave, ChangeCountersWrapAtIntMaxAsDotNetDoes) {
  // The third argument is the change counter, here one step from overflow. Signed overflow is
  // undefined in C++, so the collections must wrap on purpose rather than by a plain increment.
  auto list = SaveList<int32_t>::FromParts({}, 0, INT32_MAX, 0);
  list.Add(7);
  EXPECT_EQ(list.Version(), INT32_MIN);
  SaveDictionary dict;
  ASSERT_TRUE(SaveDictionary::FromParts(3, {{1, 2}}, INT32_MAX, dict));
  // Overwriting an existing key counts as a change, as does removing one: the counter goes from
  // INT32_MAX to INT32_MIN, then one further.
  dict.Set(1, 3);
  EXPECT_EQ(dict.Version(), INT32_MIN);
  dict.Remove(1);
  EXPECT_EQ(dict.Version(), INT32_MIN + 1);
}

TEST(HostileSave, DictionaryKeysSharingABucketKeepTheirValuesAndSlots) {
  // Keys that are equal modulo 7 (and one with the sign bit) share buckets at this size.
  SaveDictionary dict;
  const int32_t keys[] = {0, 7, 14, -7, 21, INT32_MIN, 28};
  // Each value is its key divided by 7, so a lookup that lands on the wrong entry in a shared
  // bucket shows a wrong value.
  for (int32_t k : keys) ASSERT_TRUE(dict.Add(k, k / 7));
  // Frees slot 2, and the next call frees slot 5. Freed slots are reused last in, first out, so 35
  // goes into slot 5 and 42 into slot 2.
  EXPECT_TRUE(dict.Remove(14));
  EXPECT_TRUE(dict.Remove(INT32_MIN));
  EXPECT_FALSE(dict.ContainsKey(14));
  dict.Set(35, 5);  // takes the last freed slot
  dict.Set(42, 6);  // then the one freed before it
  std::vector<std::pair<int32_t, int32_t>> expect = {{0, 0}, {7, 1}, {42, 6}, {-7, -1}, {21, 3}, {35, 5}, {28, 4}};
  EXPECT_EQ(dict.Pairs(), expect);
  // The order alone does not prove the bucket chains, so each key is looked up as well. The
  // fallback -99 is none of the values.
  for (const auto& [k, v] : expect) EXPECT_EQ(dict.GetOr(k, -99), v) << k;
}

TEST(HostileSave, ManyPairsLoadAndShowInEntryOrder) {
  constexpr int32_t kPairs = 12000;  // as many as fit in a save of the largest size
  GameSaveData d;
  // Keys go in from high to low, so entry order differs from sorted order: the first key is 12000
  // * 37 = 444000.
  for (int32_t i = kPairs; i > 0; --i) d.PayAmountForMachine.Set(i * 37, i);
  std::vector<uint8_t> bytes = EncodeGameSaveData(d, GameSaveFormat{});
  ASSERT_LE(bytes.size(), GameSaveDataStore::kMaxFileBytes);
  GameSaveData back;
  GameSaveFormat f;
  ASSERT_TRUE(DecodeGameSaveData(bytes.data(), bytes.size(), back, f).ok);
  EXPECT_EQ(back, d);
  nlohmann::ordered_json json = GameSaveDataToJson(back);
  const auto& pays = json["PayAmountForMachine"];
  ASSERT_EQ(pays.size(), static_cast<size_t>(kPairs));
  // A JSON object that sorted its keys would not begin with 444000.
  EXPECT_EQ(pays.begin().key(), std::to_string(kPairs * 37));
}

// [SECTION] Values no play produces

TEST(HostileSave, ImpossibleValuesAreMendedAndReported) {
  // A fixed present time, so that the mended time stamps have one known result.
  constexpr int64_t kNow = 1798112019;
  // Each case spoils one field of a fresh record with make, checks the result with mended, and
  // looks for report within the returned text.
  struct Case {
    const char* name;
    std::function<void(GameSaveData&)> make;
    std::function<bool(const GameSaveData&)> mended;
    const char* report;
  };
  const Case cases[] = {
      {"negative money", [](GameSaveData& d) { d.Money = -5; }, [](const GameSaveData& d) { return d.Money == 0; },
       "Money -5 -> 0"},
      {"credit INT_MIN", [](GameSaveData& d) { d.DonationCredit = INT32_MIN; },
       [](const GameSaveData& d) { return d.DonationCredit == 0; }, "DonationCredit"},
      {"stamp far ahead", [](GameSaveData& d) { d.OnlineMahcineTimeStamp = INT64_MAX; },
       [](const GameSaveData& d) { return d.OnlineMahcineTimeStamp == kNow; }, "OnlineMahcineTimeStamp"},
      {"stamp negative", [](GameSaveData& d) { d.OnlineMahcineTimeStamp = INT64_MIN; },
       [](const GameSaveData& d) { return d.OnlineMahcineTimeStamp == kNow; }, "OnlineMahcineTimeStamp"},
      {"negative paid", [](GameSaveData& d) { d.PayAmountForMachine.Set(101, -3); },
       [](const GameSaveData& d) { return d.PayAmountForMachine.GetOr(101, -1) == 0; }, "PayAmountForMachine 1"},
      {"every machine twice",
       [](GameSaveData& d) {
         // Gives 101, 102, 103, 101, 102, 103. The first three stay in order and the later three
         // are reported as repeated.
         for (int round = 0; round < 2; ++round)
           for (int id : {101, 102, 103}) d.ActiveMachineIds.Add(id);
       },
       [](const GameSaveData& d) {
         return d.ActiveMachineIds.Count() == 3 && d.ActiveMachineIds[0] == 101 && d.ActiveMachineIds[2] == 103;
       },
       "ActiveMachineIds 3 repeated"},
      {"an upgrade many times",
       [](GameSaveData& d) {
         // 100,000 copies of one id: one stays and 99,999 are reported.
         for (int i = 0; i < 100000; ++i) d.ActiveUpgradeIds.Add(201);
       },
       [](const GameSaveData& d) { return d.ActiveUpgradeIds.Count() == 1; }, "ActiveUpgradeIds 99999 repeated"},
  };
  for (const Case& c : cases) {
    GameSaveData d;
    c.make(d);
    std::string report = ClampImpossibleValues(d, kNow);
    EXPECT_TRUE(c.mended(d)) << c.name;
    EXPECT_NE(report.find(c.report), std::string::npos) << c.name << ": " << report;
  }
  // A sound record is left exactly as it is, bookkeeping and all.
  GameSaveData sound = testing::FullRecord();
  GameSaveData copy = sound;
  // An empty report means that nothing was changed; the comparison after it confirms that.
  EXPECT_EQ(ClampImpossibleValues(copy, kNow), "");
  EXPECT_EQ(copy, sound);
}

// [SECTION] The file

class HostileSaveFile : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not share files.
  void SetUp() override { _dir = testing::TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { fs::remove_all(_dir); }
  fs::path Main() const { return _dir / GameSaveDataStore::kFileName; }

  fs::path _dir;
  LogCapture _log;
};

TEST_F(HostileSaveFile, AFifoIsRefusedWithoutOpeningIt) {
  // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
  // does. The store must therefore look at the file's type first.
  ASSERT_EQ(::mkfifo(Main().c_str(), 0600), 0);
  GameSaveDataStore store(_dir, 200);
  // Loads on another thread so that the test can put a time limit on it.
  auto load = std::async(std::launch::async, [&store] { return store.LoadGameSaveData(); });
  ASSERT_EQ(load.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "reading the FIFO blocked";
  EXPECT_EQ(load.get(), SaveLoadOutcome::NewGameAfterDamage);
  EXPECT_NE(store.DamageReport().find("is not a regular file"), std::string::npos) << store.DamageReport();
  // 200 is the starting money given to the store, so this is a new game.
  EXPECT_EQ(store.saveData.Money, 200);
}

TEST_F(HostileSaveFile, AFileAboveTheCapIsRefusedUnread) {
  std::vector<uint8_t> bytes = EncodeGameSaveData(testing::FullRecord(), GameSaveFormat{});
  // Starts with a good record and pads it with zeros to one byte past the limit, so the size is
  // what gets it refused.
  bytes.resize(GameSaveDataStore::kMaxFileBytes + 1, 0);
  testing::WriteFile(Main(), bytes);
  GameSaveDataStore store(_dir, 200);
  EXPECT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::NewGameAfterDamage);
  EXPECT_NE(store.DamageReport().find("is larger than"), std::string::npos) << store.DamageReport();
}

TEST_F(HostileSaveFile, ARecordTooLargeToReadBackIsNotWritten) {
  GameSaveDataStore store(_dir, 200);
  store.saveData = testing::FullRecord();
  ASSERT_TRUE(store.WriteGameSaveData());
  // The bytes of the last good write. The refused write below must leave them as they are.
  std::vector<uint8_t> good = testing::ReadFile(Main());
  // At four bytes an id this adds 400,000 bytes, which takes the record over the limit.
  for (int32_t i = 0; i < 100000; ++i) store.saveData.ActiveMachineIds.Add(i);
  EXPECT_FALSE(store.WriteGameSaveData());
  EXPECT_EQ(testing::ReadFile(Main()), good);
  EXPECT_EQ(_log.Count("more than the"), 1) << _log.Text();
}

TEST_F(HostileSaveFile, AFileChangedBehindTheGameIsStillCheckedBeforeItBecomesTheBackup) {
  GameSaveDataStore store(_dir, 200);
  store.saveData = testing::FullRecord();
  ASSERT_TRUE(store.WriteGameSaveData());
  // Replaces the file after the store has written it. The store may not rely on its own last write
  // and has to check what is on disk before keeping it as the backup.
  testing::WriteFile(Main(), {0x00, 0x01, 0x02});
  store.saveData.Money = 7;
  // Damage to the old file must not stop the new record from being written.
  ASSERT_TRUE(store.WriteGameSaveData());
  EXPECT_FALSE(fs::exists(_dir / "localData.txt.bak"));  // the damaged bytes were kept aside, not backed up
  EXPECT_EQ(_log.Count("damaged file kept as"), 1) << _log.Text();
  // A second store has no memory of the first, so this reads what really reached the disk.
  GameSaveDataStore again(_dir, 200);
  EXPECT_EQ(again.LoadGameSaveData(), SaveLoadOutcome::Loaded);
  EXPECT_EQ(again.saveData.Money, 7);
}

// [SECTION] The JSON the save tool reads

TEST(HostileSaveJson, HugeOrDeepTextIsRefusedBeforeParsing) {
  GameSaveData d;
  std::string error;
  // 100,000 nested brackets could exhaust the stack of a recursive parser, so the depth has to be
  // measured before parsing.
  std::string deep = "{\"Colourants\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(GameSaveDataFromJsonText(deep, d, error));
  EXPECT_NE(error.find("nests"), std::string::npos) << error;
  // Valid JSON for an empty list, padded with 2 MiB of spaces, so length alone is the reason to
  // refuse it.
  std::string huge = "{\"ActiveMachineIds\":[" + std::string(2 * 1024 * 1024, ' ') + "]}";
  EXPECT_FALSE(GameSaveDataFromJsonText(huge, d, error));
  EXPECT_NE(error.find("bytes"), std::string::npos) << error;
  // Ordinary text still goes through afterwards, with the same record and error string in use.
  ASSERT_TRUE(GameSaveDataFromJsonText(R"({"Money":5,"Colourants":[{"OuterId":1,"EnterId":2}]})", d, error)) << error;
  EXPECT_EQ(d.Colourants.Count(), 1);
}

TEST(HostileSaveJson, ManyPairsReadInOrderAndARepeatedKeyKeepsItsFirstPlace) {
  // Key 5 comes twice with 3 between them. The text is left open here and closed after the loop.
  std::string text = R"({"Money":1,"PayAmountForMachine":{"5":1,"3":2,"5":7)";
  // Adds keys 1001 to 61000, about 820,000 characters in all, which is below the size refused in
  // the test above.
  for (int i = 1; i <= 60000; ++i) text += ",\"" + std::to_string(1000 + i) + "\":" + std::to_string(i);
  text += "},\"Money\":9}";
  GameSaveData d;
  std::string error;
  ASSERT_TRUE(GameSaveDataFromJsonText(text, d, error)) << error;
  EXPECT_EQ(d.Money, 9) << "the later field wins";
  std::vector<std::pair<int32_t, int32_t>> pairs = d.PayAmountForMachine.Pairs();
  // 60,000 from the loop plus keys 5 and 3; the repeated 5 adds no entry.
  ASSERT_EQ(pairs.size(), 60002u);
  // Key 5 keeps its first place but takes the later value, 7.
  EXPECT_EQ(pairs[0], std::make_pair(5, 7));
  EXPECT_EQ(pairs[1], std::make_pair(3, 2));
  EXPECT_EQ(pairs.back(), std::make_pair(61000, 60000));
}

}  // namespace
}  // namespace suds
