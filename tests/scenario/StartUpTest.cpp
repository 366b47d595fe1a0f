// Starting the shipped game from what lies on disk: a damaged save falls back to its backup and
// is kept; bad input in the save or the tables is logged once and skipped; a broken level never
// starts, and says why.
#include <fstream>
#include <iterator>

#include "ShopFixture.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveSystem.h"
#include "machines/MachineMgr.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

class StartUp : public ShopFixture {
 protected:
  void AppendLine(const fs::path& file, const std::string& line) {
    std::ofstream out(file, std::ios::app);
    out << line << "\n";
  }
  // A save file written before the game starts.
  void WriteSave(const std::function<void(GameSaveData&)>& fill) {
    GameSaveDataStore store(_dataDir, 0);
    fill(store.saveData);
    ASSERT_TRUE(store.WriteGameSaveData());
  }
  std::vector<fs::path> DamagedFiles() {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(_dataDir))
      if (e.path().filename().string().starts_with("localData.txt.damaged-")) found.push_back(e.path());
    return found;
  }
};

TEST_F(StartUp, TheShippedContentHasNoProblems) {
  const ContentReport report = CheckShopContent({});
  EXPECT_TRUE(report.Empty()) << report.Text();
}

TEST_F(StartUp, ADamagedSaveStartsFromTheBackupAndIsKeptAside) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const int firstMoney = SaveData().Money;  // the new game's file: it becomes the backup
  player()->GetMoney(500);
  ASSERT_NO_FATAL_FAILURE(Restart());  // the close writes 500 more; the first file is now the backup
  ASSERT_EQ(SaveData().Money, firstMoney + 500);
  game().Shutdown();

  const std::string garbage = "this is no save file";
  { std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << garbage; }
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(SaveData().Money, firstMoney + 500) << "the backup holds the last good record";
  EXPECT_EQ(SaveSystem::Instance().lastOutcome(), SaveLoadOutcome::RestoredFromBackup);
  const std::vector<fs::path> kept = DamagedFiles();
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "the damaged file is kept unchanged";
}

// As the app runs it: the frame queues each save, a flush (pause, focus loss) puts it on disk,
// and closing the game leaves the last record there.
TEST_F(StartUp, SavesOffTheFrameAreOnDiskAtEachFlushAndAtTheClose) {
  _savesOffTheFrame = true;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(SaveSystem::Instance().Store().threaded());
  const int start = SaveData().Money;
  SaveData().Money = start + 7;
  ASSERT_TRUE(WriteGameSaveData());
  Idle(0.5f);
  ASSERT_TRUE(FlushGameSaveData());
  EXPECT_EQ(ReadSaveFile().Money, start + 7);
  player()->GetMoney(500);
  game().Shutdown();
  EXPECT_EQ(ReadSaveFile().Money, start + 507);
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(SaveData().Money, start + 507);
}

TEST_F(StartUp, ASaveNamingMachinesTheLevelLacksIsLoggedOnceAndTheGameStarts) {
  WriteSave([](GameSaveData& d) {
    d.Money = 35;
    for (int id : {101, 9999, 102}) d.ActiveMachineIds.Add(id);
    d.ActiveUpgradeIds.Add(8888);  // an upgrade id with no row
  });
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(log.Count("first: 9999"), 1) << log.Text();
  EXPECT_EQ(log.Count("upgrade 8888"), 1) << log.Text();
  EXPECT_EQ(SaveData().Money, 35);
  EXPECT_EQ(MachineMgr::Instance().GetLockState(103), MachineLockState::Active) << "the rest of the save holds";
  Idle(1.0f);  // and the game runs on
}

TEST_F(StartUp, ATableRowWithNoPlacedMachineIsLoggedOnceAndTheGameStarts) {
  CopyContent();
  AppendLine(_contentDir / "tables" / "Machines.csv", "199,Washing machine A4,300,105,3,1,12,6,0,1,1");
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(log.Count("row 199"), 1) << log.Text();  // not "199": the data dir holds the pid
  EXPECT_FALSE(game().report().HasErrors());
  ASSERT_EQ(game().report().problems.size(), 1u);
  EXPECT_EQ(game().report().problems[0].where, "content/tables/Machines.csv: Id 199");
  Idle(0.5f);
}

TEST_F(StartUp, ABrokenLevelRefusesToStartAndReportsWhereEachProblemIs) {
  CopyContent();
  const fs::path level = _contentDir / "levels" / "shop.json";
  std::ifstream in(level);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  in.close();
  // Washer3 placed with the first washer's id.
  const std::string from = "\"DryMachine.Id\": 105", to = "\"DryMachine.Id\": 103";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), to);
  std::ofstream(level, std::ios::trunc) << text;

  LogCapture quiet;
  GameOptions options;
  options.dataDir = _dataDir;
  options.contentDir = _contentDir;
  Game broken(options);
  EXPECT_FALSE(broken.Start());
  const std::string report = broken.report().Text();
  EXPECT_NE(report.find("shop.json: Shop/Machines/Washer3: machine Id 103 is already placed"), std::string::npos)
      << report;
  EXPECT_FALSE(fs::exists(SaveFile())) << "a refused start touches no save";

  const ContentReport checked = CheckShopContent(_contentDir);
  EXPECT_TRUE(checked.HasErrors());
  EXPECT_EQ(checked.Text(), report) << "the command and the start-up report the same";
}

}  // namespace
}  // namespace suds
