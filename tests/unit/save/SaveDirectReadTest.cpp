// The save file's two readers: the direct one takes every file our writer (and so the .NET
// writer) lays out, and accepts nothing the document reader refuses nor reads it otherwise.
#include <gtest/gtest.h>

#include <functional>

#include "SaveTestRecords.h"
#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataLayout.h"

namespace suds {
namespace {

struct Layout {
  const char* name;
  std::function<GameSaveData()> build;
  bool groupIsStruct = false;
  const char* library = GameSaveFormat::kDefaultLibraryName;
  bool damageSweep = true;  // every cut and flipped byte too (the long file only as written)
};

// Records whose layouts differ: nulls, shared empty arrays, spare slots, removed entries.
std::vector<Layout> Layouts() {
  auto full = [] { return testing::FullRecord(); };
  return {
      {"fresh", [] { return GameSaveData{}; }},
      {"full_class_pipes", full},
      {"full_value_pipes", full, true},
      {"other_library", full, false, "Game.Scripts, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"},
      {"null_collections", [] {
         GameSaveData d = testing::FullRecord();
         d.PayAmountForMachine = SaveDictionary::Null();
         d.ActiveUpgradeIds = SaveList<int32_t>::Null();
         d.Colourants = SaveList<ColourantGroup>::Null();
         return d;
       }},
      {"removals_and_spare_slots", [] {
         GameSaveData d;
         for (int32_t i = 1; i <= 12; ++i) d.PayAmountForMachine.Set(i * 7, i);
         for (int32_t i = 1; i <= 12; i += 3) d.PayAmountForMachine.Remove(i * 7);
         d.PayAmountForMachine.Set(1000, 1);
         for (int32_t i = 1; i <= 9; ++i) d.Colourants.Add({i, 100 + i});
         d.Colourants.RemoveAt(2);
         d.Colourants.RemoveAt(0);
         for (int32_t i = 1; i <= 17; ++i) d.ActiveMachineIds.Add(i);
         d.ActiveMachineIds.RemoveAt(5);
         return d;
       }, true},
      {"emptied_dictionary_and_pipes", [] {
         GameSaveData d;
         d.PayAmountForMachine.Set(1, 1);
         d.PayAmountForMachine.Remove(1);
         d.Colourants.Add({1, 2});
         d.Colourants.RemoveAt(0);
         d.BrokenMachineIds.Add(3);
         return d;
       }},
      {"many_pipes_and_a_long_null_run", [] {
         GameSaveData d;
         for (int32_t i = 0; i < 300; ++i) d.Colourants.Add({i, -i});
         for (int32_t i = 0; i < 100; ++i) d.Colourants.RemoveAt(0);  // 312 spare slots
         return d;
       }, false, GameSaveFormat::kDefaultLibraryName, false},
  };
}

GameSaveFormat FormatOf(const Layout& l) {
  GameSaveFormat f;
  f.ColourantGroupIsStruct = l.groupIsStruct;
  f.LibraryName = l.library;
  return f;
}

// Either reader's verdict on `bytes`, and what it read.
struct Read {
  bool ok = false;
  GameSaveData data;
  GameSaveFormat format;
};

void ExpectSameReading(const std::vector<uint8_t>& bytes, const std::string& what) {
  Read direct, document;
  direct.ok = savelayout::DecodeAsLaidOut(bytes.data(), bytes.size(), direct.data, direct.format);
  if (!direct.ok) return;  // the document reader decides
  document.ok = DecodeGameSaveDataViaDocument(bytes.data(), bytes.size(), document.data, document.format).ok;
  ASSERT_TRUE(document.ok) << what << ": the direct reader took what the document reader refuses";
  EXPECT_EQ(direct.data, document.data) << what;
  EXPECT_EQ(direct.format, document.format) << what;
  // Spare slots and shared empty arrays are not compared by ==; the bytes written back show them.
  EXPECT_EQ(EncodeGameSaveData(direct.data, direct.format), EncodeGameSaveData(document.data, document.format))
      << what;
}

TEST(SaveDirectRead, EveryLayoutOurWriterGivesIsReadDirectlyAndAsTheDocumentReaderReadsIt) {
  for (const Layout& l : Layouts()) {
    SCOPED_TRACE(l.name);
    const std::vector<uint8_t> bytes = EncodeGameSaveData(l.build(), FormatOf(l));
    GameSaveData data;
    GameSaveFormat format;
    ASSERT_TRUE(savelayout::DecodeAsLaidOut(bytes.data(), bytes.size(), data, format));
    EXPECT_EQ(data, l.build());
    EXPECT_EQ(format.LibraryName, l.library);
    ExpectSameReading(bytes, "as written");
    // Read back and written again: the same file, the sharing of empty arrays included.
    EXPECT_EQ(EncodeGameSaveData(data, format), bytes);
  }
}

TEST(SaveDirectRead, DamagedFilesAreNeverTakenOtherwiseThanByTheDocumentReader) {
  for (const Layout& l : Layouts()) {
    if (!l.damageSweep) continue;
    SCOPED_TRACE(l.name);
    const std::vector<uint8_t> file = EncodeGameSaveData(l.build(), FormatOf(l));
    for (size_t length = 0; length < file.size(); ++length) {
      ExpectSameReading({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)}, "cut");
    }
    for (size_t i = 0; i < file.size(); ++i) {
      for (uint8_t mask : {0x01, 0x80, 0xff}) {
        std::vector<uint8_t> bad = file;
        bad[i] ^= mask;
        ExpectSameReading(bad, "byte " + std::to_string(i) + " ^ " + std::to_string(mask));
      }
    }
  }
}

TEST(SaveDirectRead, TheBenchmarksLateGameSaveIsReadDirectly) {
  const std::vector<uint8_t> bytes = testing::ReadFile(std::string(SUDS_SOURCE_DIR) + "/bench/late_shop_save.bin");
  ASSERT_FALSE(bytes.empty());
  GameSaveData data;
  GameSaveFormat format;
  ASSERT_TRUE(savelayout::DecodeAsLaidOut(bytes.data(), bytes.size(), data, format));
  ExpectSameReading(bytes, "late shop");
  EXPECT_EQ(EncodeGameSaveData(data, format), bytes);
}

}  // namespace
}  // namespace suds
