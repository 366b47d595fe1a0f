// Steady saving allocates nothing: the frame's encode and the writer thread's durable write
// (backup link, temporary file, rename, flushes) reuse their buffers and file names once the
// first writes have sized them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "save/GameSaveDataStore.h"
// The counters of the counting operator new (defined in SteadyFrameAllocTest.cpp).
#define SUDS_COUNTING_STATE_ONLY
#include "../../bench/CountingAllocator.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

TEST(SaveWriterAllocTest, SteadyWritesAllocateNothingOnEitherThread) {
  const fs::path dir = fs::temp_directory_path() / ("suds_save_writer_alloc_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  {
    GameSaveDataStore store(dir, 200, DiskFiles(), true);
    ASSERT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::NewGame);
    if (!store.threaded()) GTEST_SKIP() << "this build writes without a thread";
    store.saveData.ActiveMachineIds.Add(101);
    store.saveData.ActiveMachineIds.Add(102);
    for (int i = 0; i < 5; ++i) {  // warm-up: each buffer of the hand-over reaches the record's size
      store.saveData.Money += 1;
      ASSERT_TRUE(store.QueueGameSaveData());
      ASSERT_TRUE(store.FlushGameSaveData());
    }
    bench::allocations = 0;
    bench::otherAllocations = 0;
    bench::counting = true;
    for (int i = 0; i < 20; ++i) {
      store.saveData.Money += 7;
      if (!store.QueueGameSaveData() || !store.FlushGameSaveData()) break;
    }
    bench::counting = false;
    EXPECT_EQ(bench::allocations.load(), 0) << "on the frame's thread";
    EXPECT_EQ(bench::otherAllocations.load(), 0) << "on the writer thread";
  }
  GameSaveDataStore reader(dir, 0);
  EXPECT_EQ(reader.LoadGameSaveData(), SaveLoadOutcome::Loaded);
  EXPECT_EQ(reader.saveData.Money, 200 + 5 + 20 * 7) << "every write landed";
  EXPECT_TRUE(fs::exists(dir / "localData.txt.bak"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace suds
