// The save file on disk: first start, backups, damaged files kept aside, failed writes, and a
// write killed after any number of steps.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "SaveTestRecords.h"
#include "save/GameSaveDataCodec.h"
#include "save/GameSaveDataStore.h"
#include "platform/Log.h"

namespace suds {
namespace {

namespace fs = std::filesystem;
constexpr int32_t kDefaultCredit = 200;

// The disk, until a budget of steps runs out; then every call fails, as if the process had
// died there. A step is one byte written or one open, flush, close, rename or removal.
// Flushes are not passed on: these tests are about the order of steps, not the disk cache.
class DyingFileLayer : public FileLayer {
 public:
  explicit DyingFileLayer(int64_t budget) : _budget(budget) {}
  int64_t Used() const { return _used; }
  // A new life with this budget.
  void Revive(int64_t budget) {
    _budget = budget;
    _used = 0;
  }

  int Open(const fs::path& path) override { return Step() ? _disk.Open(path) : -1; }
  bool Write(int handle, const uint8_t* data, size_t size) override {
    size_t allowed = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size), Left()));
    _used += static_cast<int64_t>(allowed);
    if (allowed > 0 && !_disk.Write(handle, data, allowed)) return false;
    return allowed == size;
  }
  bool Sync(int) override { return Step(); }
  bool Close(int handle) override {
    _disk.Close(handle);  // the kernel closes a dead process's files too
    return Step();
  }
  bool Rename(const fs::path& from, const fs::path& to) override { return Step() && _disk.Rename(from, to); }
  bool Link(const fs::path& from, const fs::path& to) override { return Step() && _disk.Link(from, to); }
  bool SyncFolder(const fs::path&) override { return Step(); }
  bool Remove(const fs::path& path) override { return Step() && _disk.Remove(path); }

 private:
  int64_t Left() const { return _budget - _used; }
  bool Step() {
    if (Left() <= 0) return false;
    ++_used;
    return true;
  }
  DiskFileLayer _disk;
  int64_t _budget;
  int64_t _used = 0;
};

class SaveStore : public ::testing::Test {
 protected:
  void SetUp() override { _dir = testing::TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override {
    fs::permissions(_dir, fs::perms::owner_all);
    fs::remove_all(_dir);
  }
  fs::path Main() const { return _dir / GameSaveDataStore::kFileName; }
  fs::path Backup() const { return _dir / "localData.txt.bak"; }
  std::vector<fs::path> DamagedFiles() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(_dir)) {
      if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
    }
    return found;
  }
  GameSaveData LoadFresh(SaveLoadOutcome* outcome = nullptr) {
    GameSaveDataStore store(_dir, kDefaultCredit);
    SaveLoadOutcome o = store.LoadGameSaveData();
    if (outcome) *outcome = o;
    return store.saveData;
  }

  fs::path _dir;
  LogCapture _log;
};

TEST_F(SaveStore, FirstStartWritesDefaultCreditAndTheNextStartReadsIt) {
  GameSaveDataStore store(_dir, kDefaultCredit);
  EXPECT_FALSE(store.HasGameSaveData());
  EXPECT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::NewGame);
  GameSaveData expected;
  expected.Money = kDefaultCredit;
  EXPECT_EQ(store.saveData, expected);
  EXPECT_TRUE(store.HasGameSaveData());
  SaveLoadOutcome outcome{};
  EXPECT_EQ(LoadFresh(&outcome), expected);
  EXPECT_EQ(outcome, SaveLoadOutcome::Loaded);
  EXPECT_TRUE(LoadFresh().BrokenMachineIds.Empty());
}

TEST_F(SaveStore, WritingKeepsThePreviousGoodFileAsBackup) {
  GameSaveDataStore store(_dir, kDefaultCredit);
  store.LoadGameSaveData();
  std::vector<uint8_t> first = testing::ReadFile(Main());
  store.saveData = testing::FullRecord();
  ASSERT_TRUE(store.WriteGameSaveData());
  EXPECT_EQ(testing::ReadFile(Backup()), first);
  EXPECT_EQ(LoadFresh(), testing::FullRecord());
  EXPECT_FALSE(fs::exists(_dir / "localData.txt.tmp"));
}

// A write killed between its backup and its rename leaves the backup a second name of the file in
// place; the next start's write keeps that backup and leaves no stray name of it behind.
TEST_F(SaveStore, WriteAfterOneKilledPastItsBackupLeavesNoTemporaryName) {
  {
    GameSaveDataStore store(_dir, kDefaultCredit);
    store.LoadGameSaveData();
  }
  const std::vector<uint8_t> first = testing::ReadFile(Main());
  fs::remove(Backup());
  fs::create_hard_link(Main(), Backup());
  GameSaveDataStore store(_dir, kDefaultCredit);
  ASSERT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::Loaded);
  store.saveData = testing::FullRecord();
  ASSERT_TRUE(store.WriteGameSaveData());
  EXPECT_FALSE(fs::exists(_dir / "localData.txt.bak.tmp"));
  EXPECT_EQ(testing::ReadFile(Backup()), first);
  EXPECT_EQ(LoadFresh(), testing::FullRecord());
}

TEST_F(SaveStore, DamagedFileIsKeptAsideAndTheBackupLoads) {
  GameSaveDataStore store(_dir, kDefaultCredit);
  store.LoadGameSaveData();
  store.saveData = testing::FullRecord(10);
  store.WriteGameSaveData();
  store.saveData = testing::FullRecord(20);
  store.WriteGameSaveData();  // .bak now holds money 10
  std::vector<uint8_t> damaged = testing::ReadFile(Main());
  damaged.resize(damaged.size() / 2);
  testing::WriteFile(Main(), damaged);

  GameSaveDataStore next(_dir, kDefaultCredit);
  EXPECT_EQ(next.LoadGameSaveData(), SaveLoadOutcome::RestoredFromBackup);
  EXPECT_EQ(next.saveData, testing::FullRecord(10));
  EXPECT_NE(next.DamageReport().find("damaged at byte"), std::string::npos);
  auto aside = DamagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(testing::ReadFile(aside[0]), damaged);

  // Saving again leaves the damaged copy alone.
  next.saveData.Money = 30;
  ASSERT_TRUE(next.WriteGameSaveData());
  EXPECT_EQ(testing::ReadFile(aside[0]), damaged);
  EXPECT_EQ(LoadFresh().Money, 30);
}

TEST_F(SaveStore, DamagedFileWithoutGoodBackupStartsANewGame) {
  testing::WriteFile(Main(), {0, 1, 2, 3});
  testing::WriteFile(Backup(), {9, 9});
  GameSaveDataStore store(_dir, kDefaultCredit);
  EXPECT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::NewGameAfterDamage);
  EXPECT_EQ(store.saveData.Money, kDefaultCredit);
  EXPECT_EQ(DamagedFiles().size(), 2u);
  EXPECT_EQ(LoadFresh().Money, kDefaultCredit);
}

TEST_F(SaveStore, LibraryNameOfTheReplacedFileIsKept) {
  GameSaveFormat other;
  other.LibraryName = "ShopGame, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
  other.ColourantGroupIsStruct = true;
  testing::WriteFile(Main(), EncodeGameSaveData(testing::FullRecord(), other));
  GameSaveDataStore store(_dir, kDefaultCredit);
  ASSERT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::Loaded);
  EXPECT_EQ(store.Format(), other);
  store.saveData.Money = 1;
  ASSERT_TRUE(store.WriteGameSaveData());
  GameSaveData read;
  GameSaveFormat format;
  std::vector<uint8_t> bytes = testing::ReadFile(Main());
  ASSERT_TRUE(DecodeGameSaveData(bytes.data(), bytes.size(), read, format).ok);
  EXPECT_EQ(format, other);
}

TEST_F(SaveStore, FailedWriteIsReportedAndTheOldFileStaysWhole) {
  GameSaveDataStore store(_dir, kDefaultCredit);
  store.LoadGameSaveData();
  std::vector<uint8_t> before = testing::ReadFile(Main());
  DyingFileLayer full(100);  // a disk that fills up after 100 steps
  GameSaveDataStore failing(_dir, kDefaultCredit, full);
  failing.LoadGameSaveData();
  failing.saveData = testing::FullRecord();
  EXPECT_FALSE(failing.WriteGameSaveData());
  EXPECT_EQ(testing::ReadFile(Main()), before);
  EXPECT_GE(_log.Count("not saved"), 1);
  EXPECT_EQ(failing.saveData, testing::FullRecord());  // the game goes on with its record
}

TEST_F(SaveStore, ReadOnlyFolderFailsCleanly) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  GameSaveDataStore store(_dir, kDefaultCredit);
  store.LoadGameSaveData();
  std::vector<uint8_t> before = testing::ReadFile(Main());
  fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
  store.saveData.Money = 5;
  EXPECT_FALSE(store.WriteGameSaveData());
  EXPECT_EQ(testing::ReadFile(Main()), before);
}

// Killed after any number of steps, a write leaves the old or the new record, whether the frame
// writes it directly or hands it to the writer thread.
TEST_F(SaveStore, WriteKilledAfterAnyNumberOfStepsLeavesTheOldOrTheNewRecord) {
  GameSaveData oldRecord = testing::FullRecord(10);
  GameSaveData newRecord = testing::FullRecord(20);
  newRecord.Colourants.Add({5, 6});
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "writer thread" : "direct");
    // The old record in place, and as the backup; nothing else in the folder.
    const std::vector<uint8_t> oldBytes = EncodeGameSaveData(oldRecord, GameSaveFormat{});
    auto prepare = [&] {
      for (const auto& e : fs::directory_iterator(_dir)) fs::remove(e.path());
      testing::WriteFile(Main(), oldBytes);
      testing::WriteFile(Backup(), oldBytes);
    };
    // One store (and writer thread) for every life; it reads the old record first, as in play.
    DyingFileLayer dying(INT64_MAX);
    GameSaveDataStore store(_dir, kDefaultCredit, dying, threaded);
    auto write = [&](int64_t budget) {
      store.LoadGameSaveData();
      dying.Revive(budget);
      store.saveData = newRecord;
      if (!threaded) return store.WriteGameSaveData();
      return store.QueueGameSaveData() && store.FlushGameSaveData();
    };
    prepare();
    ASSERT_TRUE(write(INT64_MAX));
    int64_t total = dying.Used();
    ASSERT_GT(total, 1000);
    int sawOld = 0, sawNew = 0;
    for (int64_t k = 0; k <= total; ++k) {
      prepare();
      bool ok = write(k);
      // The folder flush is the last step; the file is in place by then.
      if (k < total - 1) {
        EXPECT_FALSE(ok) << "k=" << k;
      }
      if (k == total) {
        EXPECT_TRUE(ok);
      }
      SaveLoadOutcome outcome{};
      GameSaveData loaded = LoadFresh(&outcome);
      ASSERT_EQ(outcome, SaveLoadOutcome::Loaded) << "k=" << k;
      if (loaded == oldRecord) ++sawOld;
      else if (loaded == newRecord) ++sawNew;
      else FAIL() << "k=" << k << ": neither the old nor the new record";
      if (k == total) {
        EXPECT_EQ(testing::ReadFile(Backup()), oldBytes);
      }
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
  }
}

// The disk, with the first file flush held until the test lets it go: records queued meanwhile
// wait behind it.
class GatedFileLayer : public DiskFileLayer {
 public:
  int Open(const fs::path& path) override {
    if (path.filename() == "localData.txt.tmp") ++mainWrites;
    return DiskFileLayer::Open(path);
  }
  bool Sync(int handle) override {
    std::unique_lock<std::mutex> lock(_lock);
    _entered = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _open; });
    return DiskFileLayer::Sync(handle);
  }
  void WaitUntilEntered() {
    std::unique_lock<std::mutex> lock(_lock);
    _changed.wait(lock, [this] { return _entered; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(_lock);
    _open = true;
    _changed.notify_all();
  }
  std::atomic<int> mainWrites{0};

 private:
  std::mutex _lock;
  std::condition_variable _changed;
  bool _entered = false, _open = false;
};

TEST_F(SaveStore, WriterThreadWritesOnlyTheNewestOfTheRecordsQueuedDuringAWrite) {
  GatedFileLayer gated;
  GameSaveDataStore store(_dir, kDefaultCredit, gated, true);
  ASSERT_TRUE(store.threaded());
  store.saveData = testing::FullRecord(1);
  ASSERT_TRUE(store.QueueGameSaveData());
  gated.WaitUntilEntered();  // the writer holds record 1 in the middle of its write
  for (int money = 2; money <= 30; ++money) {
    store.saveData.Money = money;
    ASSERT_TRUE(store.QueueGameSaveData());  // the frame never waits for the disk
  }
  gated.Open();
  ASSERT_TRUE(store.FlushGameSaveData());
  EXPECT_EQ(gated.mainWrites.load(), 2);
  EXPECT_EQ(LoadFresh().Money, 30);
  std::vector<uint8_t> backup = testing::ReadFile(Backup());
  EXPECT_EQ(backup, EncodeGameSaveData(testing::FullRecord(1), GameSaveFormat{}));
  EXPECT_FALSE(fs::exists(_dir / "localData.txt.bak.tmp"));
}

// A file put in place behind the store's back is read before anything replaces it: a damaged one
// is kept aside (never made the backup, never overwritten), also by the writer thread.
TEST_F(SaveStore, FileDamagedWhileTheGameRunsIsKeptAsideByTheNextWrite) {
  GameSaveDataStore store(_dir, kDefaultCredit, DiskFiles(), true);
  store.LoadGameSaveData();
  store.saveData = testing::FullRecord(10);
  ASSERT_TRUE(store.QueueGameSaveData());
  ASSERT_TRUE(store.FlushGameSaveData());
  const std::vector<uint8_t> good = testing::ReadFile(Main());
  const std::vector<uint8_t> damaged(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  testing::WriteFile(Main(), damaged);
  store.saveData.Money = 11;
  ASSERT_TRUE(store.QueueGameSaveData());
  ASSERT_TRUE(store.FlushGameSaveData());
  auto aside = DamagedFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(testing::ReadFile(aside[0]), damaged);
  EXPECT_NE(testing::ReadFile(Backup()), damaged);
  EXPECT_EQ(LoadFresh().Money, 11);
}

TEST_F(SaveStore, FailedQueuedWriteIsToldByTheFlush) {
  GameSaveDataStore store(_dir, kDefaultCredit);
  store.LoadGameSaveData();
  const std::vector<uint8_t> before = testing::ReadFile(Main());
  DyingFileLayer full(100);
  GameSaveDataStore failing(_dir, kDefaultCredit, full, true);
  failing.saveData = testing::FullRecord();
  EXPECT_TRUE(failing.QueueGameSaveData());
  EXPECT_FALSE(failing.FlushGameSaveData());
  EXPECT_TRUE(failing.FlushGameSaveData()) << "a flush tells each failure once";
  EXPECT_EQ(testing::ReadFile(Main()), before);
  EXPECT_GE(_log.Count("not saved"), 1);
}

}  // namespace
}  // namespace suds
