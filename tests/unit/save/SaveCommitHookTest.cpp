// The disk layer's commit hook (platform/AtomicFile.h), on which the web build copies the save
// folder to the browser's storage: whenever it runs, the folder as it stands must load as the
// record of before the write or the one of after it, with nothing half written in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SaveTestRecords.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "save/GameSaveDataStore.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

fs::path g_folder;
std::vector<fs::path> g_copies;

// What the web build does at a commit: copy the whole folder, as it stands, somewhere else.
void CopyFolder() {
  fs::path copy = g_folder;
  copy += "-copy-" + std::to_string(g_copies.size());
  fs::copy(g_folder, copy, fs::copy_options::recursive);
  g_copies.push_back(copy);
}

class SaveCommitHook : public ::testing::Test {
 protected:
  void SetUp() override {
    g_folder = testing::TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    g_copies.clear();
  }
  void TearDown() override {
    SetFilesCommittedHook(nullptr);
    for (const fs::path& p : g_copies) fs::remove_all(p);
    fs::remove_all(g_folder);
  }
  static GameSaveData LoadFrom(const fs::path& folder, SaveLoadOutcome& outcome) {
    GameSaveDataStore store(folder, 1);
    outcome = store.LoadGameSaveData();
    return store.saveData;
  }
  LogCapture _log;
};

TEST_F(SaveCommitHook, EveryCopyTakenAtACommitHoldsTheOldOrTheNewRecord) {
  GameSaveDataStore store(g_folder, 1);
  store.LoadGameSaveData();
  store.saveData = testing::FullRecord(10);
  ASSERT_TRUE(store.WriteGameSaveData());

  SetFilesCommittedHook(&CopyFolder);
  store.saveData = testing::FullRecord(20);
  ASSERT_TRUE(store.WriteGameSaveData());
  ASSERT_EQ(g_copies.size(), 2u) << "one commit for the backup, one for the file";

  for (const fs::path& copy : g_copies) {
    SaveLoadOutcome outcome{};
    const GameSaveData loaded = LoadFrom(copy, outcome);
    EXPECT_EQ(outcome, SaveLoadOutcome::Loaded) << copy;
    EXPECT_TRUE(loaded == testing::FullRecord(10) || loaded == testing::FullRecord(20)) << copy;
    EXPECT_FALSE(fs::exists(copy / "localData.txt.tmp")) << copy;
  }
  SaveLoadOutcome outcome{};
  EXPECT_EQ(LoadFrom(g_copies.back(), outcome), testing::FullRecord(20));
}

TEST_F(SaveCommitHook, MovingADamagedFileAsideIsACommitAndAFailedWriteIsNone) {
  GameSaveDataStore store(g_folder, 1);
  store.LoadGameSaveData();
  store.saveData = testing::FullRecord(10);
  store.WriteGameSaveData();
  store.saveData = testing::FullRecord(20);
  store.WriteGameSaveData();
  testing::WriteFile(g_folder / GameSaveDataStore::kFileName, {1, 2, 3});

  SetFilesCommittedHook(&CopyFolder);
  GameSaveDataStore next(g_folder, 1);
  EXPECT_EQ(next.LoadGameSaveData(), SaveLoadOutcome::RestoredFromBackup);
  ASSERT_EQ(g_copies.size(), 1u);
  // The copy keeps the damaged file aside, so the next start takes the backup again.
  SaveLoadOutcome outcome{};
  EXPECT_EQ(LoadFrom(g_copies[0], outcome), testing::FullRecord(10));
  EXPECT_EQ(outcome, SaveLoadOutcome::RestoredFromBackup);

  std::string error;
  const uint8_t byte = 0;
  EXPECT_FALSE(WriteFileAtomically(DiskFiles(), g_folder / "no-such-folder" / "x", &byte, 1, error));
  EXPECT_EQ(g_copies.size(), 1u);
}

}  // namespace
}  // namespace suds
