// GameMgr's start-up on a small scene: pools, tables handed out, the save record loaded (and
// restored from its backup when damaged), bad input logged once, and the end of the game saved.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "carry/PlayerController.h"
#include "common/TempDir.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "core/Money.h"
#include "save/SaveSystem.h"
#include "core/TemplateSource.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "staff/WorkerMgr.h"

namespace suds {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Starts a whole small shop from a data folder and tables and checks what GameMgr makes of them.
// SetUp fills the settings and templates, a test may write a save file, and StartShop then builds
// the scene, with GameMgr starting as the build closes. Results are read from the managers, from
// the save record in memory and from the file itself. The order matters, because whatever start-up
// reads has to be in place before StartShop. This constant is the time at which the world's clock
// is frozen.
constexpr int64_t kNow = 1700000000;

// An upgrade row for the player. Its carry and speed are amounts added to the tuning defaults, not
// new totals.
UpgradeDataCell PlayerUpgrade(int id, int carry, float speed) {
  UpgradeDataCell row;
  row.Id = id;
  row.WorkerType = WorkerType::Player;
  row.Type = BuyType::Upgrade;
  row.MaxCarry = carry;
  row.Speed = speed;
  return row;
}

MachineDataCell MachineRow(int id, int price) {
  MachineDataCell row;
  row.Id = id;
  row.Price = price;
  row.Type = MachineType::Drymachine;
  row.Maxput = 5;
  return row;
}

class GameMgrStartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    world.clock().Freeze(kNow);
    dataDir = test::FreshTempDir("suds-gamemgr");
    // Removes the folder again, so that a first start also has to cope with a data folder that
    // doesn't exist.
    fs::remove_all(dataDir);
    auto tables = std::make_shared<GameTables>();
    tables->Config.data.DefaultCredit = 100;
    tables->Config.data.PlayerDefaultCarryMax = 4;
    tables->Config.data.PlayerSpeed = 6;
    // StartShop places machines 1 and 2 only, so row 99 is there to be reported as having no
    // machine.
    tables->Machines.dataArray = {MachineRow(1, 0), MachineRow(2, 150), MachineRow(99, 10)};
    tables->Upgrades.dataArray = {PlayerUpgrade(10, 2, 1.5f), PlayerUpgrade(11, 1, 0.5f)};
    GameSettings& settings = GameSettings::Instance();
    settings.DataFolder = dataDir;
    settings.Tables = tables;

    TemplateSource& templates = TemplateSource::Instance();
    templates.Register("Prefab/CarryItem/Clothes", ItemTemplate<Clothes>(CarryType::CleanClothes));
    templates.Register("Prefab/CarryItem/DirtyShoes", ItemTemplate<CarryItem>(CarryType::DirtyShoes));
    templates.Register("Prefab/CarryItem/WetShoes", ItemTemplate<CarryItem>(CarryType::WetShoes));
    templates.Register("Prefab/Money", [](World& w) {
      GameObject* o = w.CreateObject("Money");
      o->AddComponent<Money>();
      return o;
    });
  }
  void TearDown() override {
    // Shutdown writes the save record into the folder, so the folder is removed afterwards. The
    // other way round it would be left behind.
    world.Shutdown();
    fs::remove_all(dataDir);
  }

  template <class Item>
  static TemplateFactory ItemTemplate(CarryType type) {
    // The kind is captured by value because the factory runs long after this call has returned.
    return [type](World& w) {
      GameObject* o = w.CreateObject(std::string(EnumName(type)));
      o->AddComponent<Item>()->Type = type;
      return o;
    };
  }

  // Builds the shop; GameMgr starts when the build closes.
  void StartShop() {
    // Holds back the start of what is built until this scope closes at the end of the function.
    // GameMgr's references, set below, are therefore in place before it starts.
    World::BuildScope build(world);
    GameObject* shop = world.CreateObject("Shop");
    GameObject* machines = world.CreateObject("Machines", shop);
    for (int id : {1, 2}) {
      MachineCell* cell = world.CreateObject("Washer" + std::to_string(id), machines)->AddComponent<MachineCell>();
      cell->Id = id;
      cells.push_back(cell);
    }
    player = world.CreateObject("Player", shop)->AddComponent<PlayerController>();
    GameObject* recycle = world.CreateObject("MoneyRecycle", shop);
    mgr = world.CreateObject("GameMgr", shop)->AddComponent<GameMgr>();
    mgr->Player = player;
    mgr->_MachineRoot = machines;
    mgr->_MoneyRecycle = recycle;
    mgr->CustomerQueuePos_Clear = Point(shop, "QueueClear", {1, 0, 1});
    mgr->CustomerQueuwPos_VIP = Point(shop, "QueueVip", {2, 0, 2});
    mgr->MinivanQueuwPos_Sheet = Point(shop, "QueueSheet", {3, 0, 3});
  }
  GameObject* Point(GameObject* parent, const char* name, glm::vec3 at) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().localPosition = at;
    return o;
  }
  // Writes a save file as an earlier run of the game would have.
  void WriteSave(const GameSaveData& data) {
    // Writes through a store of its own, so the game's save system first meets the data at
    // start-up. Called twice, it turns the first file into the backup.
    GameSaveDataStore store(dataDir, 0);
    store.saveData = data;
    ASSERT_TRUE(store.WriteGameSaveData());
  }
  GameSaveData ReadSave() {
    // Loads from disk with a separate store, so a check on the result proves what was written and
    // not what is in memory.
    GameSaveDataStore store(dataDir, 0);
    EXPECT_EQ(store.LoadGameSaveData(), SaveLoadOutcome::Loaded);
    return store.saveData;
  }

  World world;
  fs::path dataDir;
  GameMgr* mgr = nullptr;
  PlayerController* player = nullptr;
  std::vector<MachineCell*> cells;
};

TEST_F(GameMgrStartUpTest, AFirstStartWritesANewRecordWithTheDefaultCredit) {
  StartShop();
  EXPECT_EQ(SaveSystem::Instance().startOutcome(), SaveLoadOutcome::NewGame);
  EXPECT_EQ(SaveData().Money, 100);
  EXPECT_TRUE(player->Isplayer);
  // The new record is on disk straight after the start, without waiting for the end of the game.
  EXPECT_EQ(ReadSave().Money, 100);
  // The player's capacity and speed come from the tuning record.
  EXPECT_EQ(WorkerMgr::Instance().PlayerCarryAmount, 4);
  EXPECT_FLOAT_EQ(WorkerMgr::Instance().PlayerMoveSpeed, 6.0f);
}

TEST_F(GameMgrStartUpTest, PlacedMachinesTakeTheirRowsAndGoToTheRegistryInChildOrder) {
  StartShop();
  // Rows are matched by id: the second cell has id 2 and takes the price of 150 from that row.
  EXPECT_EQ(cells[1]->Price, 150);
  EXPECT_EQ(cells[1]->Maxput, 5);
  // The unplaced row 99 adds no entry, so the list holds just the two cells.
  ASSERT_EQ(mgr->MachineList().size(), 2u);
  EXPECT_EQ(mgr->MachineList()[0].Get(), cells[0]);
  EXPECT_EQ(MachineMgr::Instance().MachineCount(), 2u);
}

TEST_F(GameMgrStartUpTest, BadInputIsLoggedOnceAndSkipped) {
  GameSaveData saved;
  saved.Money = 40;
  saved.ActiveUpgradeIds.Add(10);
  // Placed between two good ids, so that the sum below also shows the loop going on after a
  // skipped one.
  saved.ActiveUpgradeIds.Add(777);  // a row the table no longer has
  saved.ActiveUpgradeIds.Add(11);
  WriteSave(saved);
  // Started before the shop is built, since both messages are logged during start-up.
  LogCapture log;
  StartShop();
  EXPECT_EQ(log.Count("upgrade 777"), 1);
  EXPECT_EQ(log.Count("row 99 has no placed machine"), 1);
  // The other saved upgrades still apply.
  EXPECT_EQ(WorkerMgr::Instance().PlayerCarryAmount, 4 + 2 + 1);
  // 6 + 1.5 + 0.5 = 8: the two known upgrades add up and the missing one adds nothing.
  EXPECT_FLOAT_EQ(WorkerMgr::Instance().PlayerMoveSpeed, 8.0f);
  EXPECT_EQ(SaveData().Money, 40);
}

TEST_F(GameMgrStartUpTest, PoolsExistForKindsWithATemplateOnly) {
  StartShop();
  EXPECT_EQ(mgr->CarryPools.count(CarryType::CleanClothes), 1u);
  // No template is registered under this kind's own name, yet it has a pool. Clean shoes have
  // neither.
  EXPECT_EQ(mgr->CarryPools.count(CarryType::DirtyClothes), 1u);
  EXPECT_EQ(mgr->CarryPools.count(CarryType::CleanShoes), 0u);

  GameObject* hands = world.CreateObject("Hands");
  // For shoes the number decides which kind comes out, 2 for wet and 1 for dirty, whatever shoe
  // kind is passed. A number of 3, or clean shoes, which have no pool, gives null.
  GameObject* wet = mgr->GetCarryItem(hands, CarryType::DirtyShoes, 2);
  ASSERT_NE(wet, nullptr);
  EXPECT_EQ(wet->GetComponent<CarryItem>()->Type, CarryType::WetShoes);
  EXPECT_EQ(mgr->GetCarryItem(hands, CarryType::WetShoes, 1)->GetComponent<CarryItem>()->Type,
            CarryType::DirtyShoes);
  EXPECT_EQ(mgr->GetCarryItem(hands, CarryType::CleanShoes, 1), nullptr);
  EXPECT_EQ(mgr->GetCarryItem(hands, CarryType::DirtyShoes, 3), nullptr);
  EXPECT_EQ(mgr->GetCarryItem(hands, CarryType::CleanShoes), nullptr);  // no pool: logged, none

  // Stored under another kind than it was taken as: that pool hands it out next.
  mgr->StoreCarryItem(wet, CarryType::DirtyShoes);
  EXPECT_EQ(mgr->GetCarryItem(hands, CarryType::DirtyShoes), wet);

  GameObject* pile = mgr->MoneyPool().Get(hands);
  ASSERT_NE(pile, nullptr);
  EXPECT_NE(pile->GetComponent<Money>(), nullptr);
}

TEST_F(GameMgrStartUpTest, QueuePositionsFollowTheQueueOrderAndSheetsShareWithCarpets) {
  StartShop();
  std::vector<CarryType> kinds;
  for (const auto& [kind, pos] : mgr->CustomerQueuePoses) kinds.push_back(kind);
  // Iteration follows the order of the queue and not the order of the enum. The VIP point is filed
  // under Empty.
  EXPECT_THAT(kinds, ElementsAre(CarryType::CleanClothes, CarryType::Empty, CarryType::CleanSheets,
                                 CarryType::CleanCarpet));
  EXPECT_EQ(*mgr->CustomerQueuePoses.Find(CarryType::Empty), glm::vec3(2, 0, 2));
  // Carpets get the position of the sheet point, so three scene points make four entries.
  EXPECT_EQ(*mgr->CustomerQueuePoses.Find(CarryType::CleanCarpet), glm::vec3(3, 0, 3));
  EXPECT_EQ(ShopperMgr::Instance().QueuePoses().size(), 4u);
}

TEST_F(GameMgrStartUpTest, TheGamesEndWritesThePartialPaymentAndTheTimeStamp) {
  StartShop();
  // Changed in memory only. Shutdown has to write it, as nothing else here saves after the change.
  SaveData().PayAmountForMachine.Set(2, 40);
  world.Shutdown();
  GameSaveData saved = ReadSave();
  EXPECT_EQ(saved.PayAmountForMachine.GetOr(2, 0), 40);
  EXPECT_EQ(saved.OnlineMahcineTimeStamp, kNow);
  EXPECT_EQ(saved.Money, 100);
}

TEST_F(GameMgrStartUpTest, ADamagedSaveStartsFromTheBackupAndIsKept) {
  GameSaveData older;
  older.Money = 555;
  WriteSave(older);
  GameSaveData newer;
  newer.Money = 777;
  WriteSave(newer);  // the first file becomes the backup
  {
    // Truncating replaces the whole content, so the main file no longer loads and only the backup,
    // with 555, is usable.
    std::ofstream damage(dataDir / "localData.txt", std::ios::binary | std::ios::trunc);
    damage << "not a save file";
  }
  StartShop();
  EXPECT_EQ(SaveSystem::Instance().startOutcome(), SaveLoadOutcome::RestoredFromBackup);
  // The backup is one write older, so the 777 of the damaged file is lost.
  EXPECT_EQ(SaveData().Money, 555);
  int damaged = 0;
  // The damaged file is set aside under a new name instead of being overwritten. Exactly one such
  // file shows that it was kept once.
  for (const auto& entry : fs::directory_iterator(dataDir))
    if (entry.path().filename().string().starts_with("localData.txt.damaged-")) ++damaged;
  EXPECT_EQ(damaged, 1);
}

TEST_F(GameMgrStartUpTest, PopTipPausesAndCloseTipResumes) {
  StartShop();
  GameObject* sewTip = world.CreateObject("SewTip");
  mgr->TipPanel_Sew = sewTip;
  // Closes first, so that the panel starts hidden and the check after PopTip shows a change.
  mgr->CloseTip();
  mgr->PopTip(MachineType::SewingMachine);
  EXPECT_TRUE(sewTip->activeSelf());
  // A time scale of 0 stops game time, and the player's control is switched off along with it.
  // Closing has to restore both, or the game would stay frozen.
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_FALSE(mgr->PlayerOperability);
  // Closes by message name this time. The true result says the name was recognised.
  EXPECT_TRUE(mgr->OnMessage("CloseTip"));
  EXPECT_FALSE(sewTip->activeSelf());
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(mgr->PlayerOperability);
}

}  // namespace
}  // namespace suds
