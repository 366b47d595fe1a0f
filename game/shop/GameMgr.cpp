/*
 * Starts the shop when its level wakes, drives the shop's managers each frame and writes the save
 * when it is destroyed. Awake fills the item and money pools and lists the placed machines, then
 * LoadData reads tables and save and hands them to the machine, worker, shopper and pipe managers;
 * each step uses what earlier ones left in _tables, _machineList or CustomerQueuePoses, so their
 * order matters. During play other code takes items from the pools, gives them back and asks for
 * prices. Tips and camera shows lock the player through the shared PlayerOperability flag and must
 * hand it back when they end.
 */
#include "shop/GameMgr.h"

#include <tuple>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "carry/ItemSpares.h"
#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "core/GameSettings.h"
#include "save/SaveSystem.h"
#include "core/TemplateSource.h"
#include "customers/ShopperMgr.h"
#include "data/DataCells.h"
#include "data/EnumFields.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "presentation/UpgradePanel.h"
#include "printing/PipeMgr.h"
#include "staff/Porter.h"
#include "staff/PorterMgr.h"
#include "staff/Worker.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

// The tuning record, one per world.
struct WorldConfig {
  // Holds default tuning until LoadTables copies the Config sheet in. Being a singleton of the
  // world, it lets a second world carry its own tuning.
  ConfigData data;
};

// Ties an item kind to the template its pool makes copies of. Several kinds may name one path:
// clean, ironing and dirty clothes share a template yet get a pool each.
struct TemplatePath {
  CarryType type;
  const char* path;
};

// In ascending numeric order of the kinds, the order the pools are built in.
constexpr TemplatePath kCarryTemplates[] = {
    {CarryType::CleanClothes, "Prefab/CarryItem/Clothes"},
    {CarryType::IroningClothes, "Prefab/CarryItem/Clothes"},
    {CarryType::SewingClothes, "Prefab/CarryItem/SewingClothes"},
    {CarryType::PackageClothes, "Prefab/CarryItem/PackageClothes"},
    {CarryType::CleanShoes, "Prefab/CarryItem/ClearShoes"},
    {CarryType::DryShoes, "Prefab/CarryItem/DryShoes"},
    {CarryType::CleanBag, "Prefab/CarryItem/ClearBag"},
    {CarryType::CleanSheets, "Prefab/CarryItem/ClearSheet"},
    {CarryType::CleanCarpet, "Prefab/CarryItem/CleanCarpet"},
    {CarryType::DirtyClothes, "Prefab/CarryItem/Clothes"},
    {CarryType::Cloth, "Prefab/CarryItem/Cloth"},
    {CarryType::DirtyShoes, "Prefab/CarryItem/DirtyShoes"},
    {CarryType::WetShoes, "Prefab/CarryItem/WetShoes"},
    {CarryType::DirtyBag, "Prefab/CarryItem/Bag"},
    {CarryType::DirtySheet, "Prefab/CarryItem/DirtySheet"},
    {CarryType::DirtyCarpet, "Prefab/CarryItem/DirtyCarpet"},
    {CarryType::BluePrintCloth, "Prefab/CarryItem/BluePrintCloth"},
    {CarryType::RedPrintCloth, "Prefab/CarryItem/RedPrintCloth"},
};

constexpr const char* kMoneyTemplate = "Prefab/Money";

// Truncates toward zero; a product the purse cannot hold (or not a number) is held at its ends.
int TruncateToInt(float value) {
  // A NaN fails both comparisons below and would reach the cast, which is undefined for it, so it
  // becomes 0 first.
  if (std::isnan(value)) return 0;
  // As a float this limit rounds up to 2147483648, so the test catches exactly the values too
  // large for an int. The largest float below it is 2147483520, which still converts.
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Gives the factor on ClothesPrice for a finished item. Clean clothes are the base at 1, and both
// print colours share one ratio.
float PriceRatio(const ConfigData& c, CarryType type) {
  switch (type) {
    case CarryType::CleanClothes: return 1.0f;
    case CarryType::IroningClothes: return c.IronPriceRatio;
    case CarryType::SewingClothes: return c.SewPriceRatio;
    case CarryType::PackageClothes: return c.PackagePriceRatio;
    case CarryType::CleanShoes: return c.CleanShoesPriceRatio;
    case CarryType::DryShoes: return c.DryShoesPriceRatio;
    case CarryType::CleanBag: return c.BagPriceRatio;
    case CarryType::CleanSheets: return c.SheetPriceRatio;
    case CarryType::CleanCarpet: return c.CarpetPriceRatio;
    case CarryType::BluePrintCloth:
    case CarryType::RedPrintCloth: return c.PrintPriceRatio;
    // Kinds still to be worked on, such as dirty clothes or wet shoes, and the plain cloth have no
    // price; GetCarryPrice turns this 0 into a price of 0.
    default: return 0.0f;
  }
}

// Rows by Id in table order; a repeated Id keeps the first row (logged).
template <class Row>
OrderedMap<int, Row> RowsById(const std::vector<Row>& rows, const char* sheet) {
  OrderedMap<int, Row> map;
  for (const Row& row : rows)
    if (!map.Add(row.Id, row)) Log::Error("%s: id %d appears twice; the later row is skipped", sheet, row.Id);
  return map;
}

}  // namespace

// [SECTION] Singletons

GameMgr& GameMgr::Instance() { return World::Current().ComponentSingleton<GameMgr>(); }

// For callers that may run when no world is current: they get null then, and have to test the
// result.
GameMgr* GameMgr::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->FirstOfClass<GameMgr>() : nullptr;
}

// Returns a reference into the current world's record, so a change made through it shows in the
// next price asked for.
ConfigData& GameMgr::Config() { return World::Current().Singleton<WorldConfig>().data; }

// The queue point names are repeated as text in QueuePoints, odd spellings included. Change a name
// in both places or neither, or messages about a point will name a field that is not declared
// here.
void GameMgr::DeclareFields(FieldList& fields) {
  fields("PorterList", PorterList);
  fields("Player", Player);
  fields("CanvasCreditRoot", CanvasCreditRoot);
  fields("_CustomerStartRoot", _CustomerStartRoot);
  fields("_MinivanStartRoot", _MinivanStartRoot);
  fields("_MachineRoot", _MachineRoot);
  fields("_MoneyRecycle", _MoneyRecycle);
  fields("MoneyPoolWarm", MoneyPoolWarm);
  fields("_customerTemplate", _customerTemplate);
  fields("TipPanel_Iron", TipPanel_Iron);
  fields("TipPanel_Sew", TipPanel_Sew);
  fields("CustomerQueuePos_Clear", CustomerQueuePos_Clear);
  fields("CustomerQueuePos_Iron", CustomerQueuePos_Iron);
  fields("CustomerQueuePos_Pack", CustomerQueuePos_Pack);
  fields("CustomerQueuePos_Sew", CustomerQueuePos_Sew);
  fields("CustomerQueuePos_BluePrint", CustomerQueuePos_BluePrint);
  fields("CustomerQueuePos_RedPrint", CustomerQueuePos_RedPrint);
  fields("CustomerQueuePos_Shoes", CustomerQueuePos_Shoes);
  fields("CustomerQueuePos_DryShoes", CustomerQueuePos_DryShoes);
  fields("CustomerQueuePos_Bag", CustomerQueuePos_Bag);
  fields("CustomerQueuwPos_VIP", CustomerQueuwPos_VIP);
  fields("MinivanQueuwPos_Sheet", MinivanQueuwPos_Sheet);
  fields("_cameraFollow", _cameraFollow);
  fields("PlayerOperability", PlayerOperability);
  fields("UpgradePanel", UpgradePanel);
}

// [SECTION] Start-up

void GameMgr::Awake() {
  // Seeding comes before any other start-up step, so whatever those steps draw from the world's
  // generator follows from the configured seed.
  world().random().Seed(GameSettings::Instance().Seed);
  // Pools and the machine list come before LoadData, which walks the list to apply rows and ends
  // by warming item spares.
  BuildPools();
  CollectMachines();
  LoadData();
  ShowTipPanels(false, false);
}

void GameMgr::BuildPools() {
  std::string missing;
  for (const TemplatePath& entry : kCarryTemplates) {
    // A kind without a template gets no entry in CarryPools. GetCarryItem then returns null for it
    // and StoreCarryItem destroys what it is given; the other kinds are unaffected.
    if (!TemplateSource::Instance().Load(entry.path)) {
      missing += (missing.empty() ? "" : ", ") + EnumToString(entry.type);
      continue;
    }
    GameObject* holder = world().CreateObject(EnumToString(entry.type), gameObject());
    // Anything parented to the holder is inactive along with it, so idle items need no switching
    // off of their own.
    holder->SetActive(false);
    // Items that leave play come back through their template's spares.
    CarryPools[entry.type] = ObjectPools(holder, std::string(entry.path));
  }
  if (!missing.empty()) Log::Warn("GameMgr: no item template for %s; those kinds have no pool", missing.c_str());

  TemplateFactory money = TemplateSource::Instance().Load(kMoneyTemplate);
  // Noted now because the factory is moved into the pool below and can't be tested afterwards.
  const bool moneyOk = static_cast<bool>(money);
  if (!moneyOk) Log::Error("GameMgr: no template \"%s\"; no money piles can be made", kMoneyTemplate);
  if (!_MoneyRecycle) Log::Warn("GameMgr: no _MoneyRecycle set; idle money piles stay in the scene");
  _moneyPool = ObjectPools(_MoneyRecycle.Get(), std::move(money));
  if (moneyOk) _moneyPool.Warm(MoneyPoolWarm);
}

void GameMgr::CollectMachines() {
  _machineList.clear();
  GameObject* root = _MachineRoot.Get();
  if (!root) {
    Log::Error("GameMgr: no _MachineRoot set; the shop has no machines");
    return;
  }
  // Only direct children are looked at, and the machine must sit on the child itself, so one
  // nested deeper is not found. Child order becomes the order in which rows are applied and the
  // registry is filled.
  for (GameObject* child : root->children()) {
    if (MachineCell* cell = child->GetComponent<MachineCell>()) {
      _machineList.emplace_back(cell);
    } else {
      Log::Error("GameMgr: %s under the machine root has no machine; skipped", child->name().c_str());
    }
  }
}

void GameMgr::LoadData() {
  // Tables come first, since they set the tuning and supply the rows that the later steps read.
  LoadTables();
  LoadGameSaveData();
  if (PlayerController* player = Player.Get()) {
    player->Init();
  } else {
    Log::Error("GameMgr: no Player set; the purse is not shown");
  }
  PipeMgr::Instance().Init();
  // Rows go into the machines before the registry receives them, so the registry starts from cells
  // that already carry their table values.
  LoadMachineRows();
  InitMachineRegistry();
  std::vector<Worker*> workers;  // every placed bench worker, hidden ones included
  world().FindObjectsOfType(workers, true);
  std::vector<Porter*> porters;
  // Porters come from the placed list rather than a search of the world. Empty entries are
  // dropped, so the worker manager gets no null pointers.
  for (const Ref<Porter>& porter : PorterList)
    if (Porter* p = porter.Get()) porters.push_back(p);
  // Hiring is connected before InitData, so the link is already there while the worker manager
  // sets itself up.
  ConnectPorterHiring(WorkerMgr::Instance());
  WorkerMgr::Instance().InitData(RowsById(_tables.Upgrades.dataArray, "Upgrades"), workers, porters);
  if (suds::UpgradePanel* panel = UpgradePanel.Get()) {
    panel->Init();
  } else {
    Log::Warn("GameMgr: no UpgradePanel set; the upgrade desks open nothing");
  }
  // Must run before the shopper manager's InitData, which is handed the finished positions.
  BuildQueuePoses();
  ShopperMgr::Instance().InitData(RowsById(_tables.Customers.dataArray, "Customers"), _customerTemplate.Get(),
                                  _CustomerStartRoot.Get(), _MinivanStartRoot.Get(), CustomerQueuePoses);
  ItemSpares::Warm(*this);
}

void GameMgr::LoadTables() {
  const GameSettings& settings = GameSettings::Instance();
  if (settings.Tables) {
    // A copy is taken: the settings share these tables as const, and an earlier check may have
    // handed the same ones to several games.
    _tables = *settings.Tables;
  } else {
    // Reached when nobody put tables into the settings. Game::Start does so before it loads the
    // level, so a game started that way doesn't read the files again here.
    TableBuildResult built = BuildTables(settings.ResolvedContentFolder() / "tables");
    for (const std::string& error : built.errors) Log::Error("GameMgr: %s", error.c_str());
    if (built.Ok()) {
      _tables = std::move(*built.tables);
    } else {
      Log::Error("GameMgr: the tables did not load; the shop starts with default tuning and no rows");
      _tables = GameTables{};
    }
  }
  Config() = _tables.Config.data;
}

// Matches machines and rows by Id in two passes, one from each side, so that a gap on either side
// is reported. With machines 1, 2, 3 and rows 1, 2, 4, machine 3 keeps its placed values and row 4
// is skipped, each with a warning.
void GameMgr::LoadMachineRows() {
  const std::vector<MachineDataCell>& rows = _tables.Machines.dataArray;
  for (const Ref<MachineCell>& ref : _machineList) {
    MachineCell* cell = ref.Get();
    if (!cell) continue;
    // Takes the first row with this Id; a later duplicate would be ignored.
    auto row = std::find_if(rows.begin(), rows.end(), [cell](const MachineDataCell& r) { return r.Id == cell->Id; });
    if (row != rows.end()) {
      cell->LoadData(*row);
    } else {
      Log::Warn("GameMgr: machine %d (%s) has no table row; it keeps its placed values", cell->Id,
                cell->name().c_str());
    }
  }
  for (const MachineDataCell& row : rows) {
    bool placed = std::any_of(_machineList.begin(), _machineList.end(),
                              [&row](const Ref<MachineCell>& m) { return m && m->Id == row.Id; });
    if (!placed) Log::Warn("GameMgr: table row %d has no placed machine; skipped", row.Id);
  }
}

void GameMgr::InitMachineRegistry() {
  MachineCellMap cells;
  for (const Ref<MachineCell>& ref : _machineList)
    if (MachineCell* cell = ref.Get()) cells.emplace_back(cell->Id, cell);
  // The registry logs repeated ids and saved ids that no placed machine has.
  MachineMgr::Instance().InitData(cells);
}

// Lists every queue with its field name, including those whose point is null, so a caller can name
// what is not placed. The VIP queue goes under CarryType::Empty because it belongs to no single
// item kind, and sheets and carpets share the minivan point.
std::vector<GameMgr::QueuePoint> GameMgr::QueuePoints() const {
  const std::tuple<CarryType, const char*, const Ref<GameObject>*> points[] = {
      {CarryType::CleanClothes, "CustomerQueuePos_Clear", &CustomerQueuePos_Clear},
      {CarryType::IroningClothes, "CustomerQueuePos_Iron", &CustomerQueuePos_Iron},
      {CarryType::PackageClothes, "CustomerQueuePos_Pack", &CustomerQueuePos_Pack},
      {CarryType::Empty, "CustomerQueuwPos_VIP", &CustomerQueuwPos_VIP},
      {CarryType::BluePrintCloth, "CustomerQueuePos_BluePrint", &CustomerQueuePos_BluePrint},
      {CarryType::RedPrintCloth, "CustomerQueuePos_RedPrint", &CustomerQueuePos_RedPrint},
      {CarryType::SewingClothes, "CustomerQueuePos_Sew", &CustomerQueuePos_Sew},
      {CarryType::CleanShoes, "CustomerQueuePos_Shoes", &CustomerQueuePos_Shoes},
      {CarryType::DryShoes, "CustomerQueuePos_DryShoes", &CustomerQueuePos_DryShoes},
      {CarryType::CleanBag, "CustomerQueuePos_Bag", &CustomerQueuePos_Bag},
      {CarryType::CleanSheets, "MinivanQueuwPos_Sheet", &MinivanQueuwPos_Sheet},
      {CarryType::CleanCarpet, "MinivanQueuwPos_Sheet", &MinivanQueuwPos_Sheet},
  };
  std::vector<QueuePoint> out;
  for (const auto& [type, field, point] : points) out.push_back({type, field, point->Get()});
  return out;
}

// Positions are read once, at start-up. A point moved later changes nothing until this runs again,
// which is why the map is cleared first.
void GameMgr::BuildQueuePoses() {
  CustomerQueuePoses.clear();
  std::string missing;
  for (const QueuePoint& q : QueuePoints()) {
    if (q.point) {
      CustomerQueuePoses.Add(q.type, q.point->transform().position());
    } else {
      missing += (missing.empty() ? "" : ", ") + EnumToString(q.type);
    }
  }
  // A queue without its point has no position; customers of that kind cannot queue yet.
  if (!missing.empty()) Log::Info("GameMgr: no queue position placed for %s", missing.c_str());
}

// [SECTION] Frame and end

void GameMgr::Update() {
  // Managers run in a fixed order within a frame: what workers and machines change is visible to
  // porters and shoppers in the same frame.
  WorkerMgr::Instance().Update();
  MachineMgr::Instance().Update();
  PorterMgr::Instance().Update();
  ShopperMgr::Instance().Update();
}

void GameMgr::OnDestroy() { SaveAsClosing(); }

void GameMgr::SaveAsClosing() {
  SaveSystem& save = world().Singleton<SaveSystem>();
  // A record that was never loaded is a blank one: writing it would wipe the player's progress.
  if (!save.loaded()) return;
  // Stamped before the write, so the stored record carries the closing time.
  save.Data().OnlineMahcineTimeStamp = world().clock().NowUtcSeconds();
  // The last record is on disk before the game is gone.
  if (!save.Write() || !save.Flush()) Log::Error("GameMgr: the game's end could not be saved");
}

// [SECTION] Items and prices

GameObject* GameMgr::GetCarryItem(GameObject* parent, CarryType type) {
  auto pool = CarryPools.find(type);
  if (pool == CarryPools.end()) {
    Log::Error("GameMgr: no pool for %s", EnumToString(type).c_str());
    return nullptr;
  }
  return pool->second.Get(parent);
}

// Here `type` only decides whether the call is valid, and `kind` picks the pool: 1 gives dirty
// shoes and 2 wet shoes, even if `type` names the other. Any other kind gives null without a log
// line.
GameObject* GameMgr::GetCarryItem(GameObject* parent, CarryType type, int kind) {
  if (type != CarryType::DirtyShoes && type != CarryType::WetShoes) return nullptr;
  if (kind == 1) return GetCarryItem(parent, CarryType::DirtyShoes);
  if (kind == 2) return GetCarryItem(parent, CarryType::WetShoes);
  return nullptr;
}

// The pool is chosen from `type` alone and the object isn't asked what it is, so the caller must
// pass the kind the item is to be handed out as next.
void GameMgr::StoreCarryItem(GameObject* obj, CarryType type) {
  if (!obj) return;
  auto pool = CarryPools.find(type);
  if (pool == CarryPools.end()) {
    // Nowhere to keep it: destroyed rather than left lying in the shop.
    Log::Error("GameMgr: no pool for %s; %s destroyed", EnumToString(type).c_str(), obj->name().c_str());
    obj->world().Destroy(obj);
    return;
  }
  pool->second.Store(obj);
}

// Reports only items lying idle in the pools. Those in play are not seen here, and money piles,
// which have their own pool, are left out.
void GameMgr::CountHeldItems(ItemCensus& census) {
  for (const auto& [type, pool] : CarryPools)
    pool.ForEachIdle([&](const Ref<GameObject>& idle) {
      if (const GameObject* obj = idle.Get()) census.Item(*this, obj->GetComponent<CarryItem>());
    });
}

int GameMgr::GetCarryPrice(CarryType type) {
  const ConfigData& c = Config();
  const float ratio = PriceRatio(c, type);
  // Covers both a kind without a price and a ratio tuned to 0.
  if (ratio == 0.0f) return 0;
  // Single precision on purpose: 10 x 1.25 pays 12, 10 x 0.99 pays 9.
  const float product = static_cast<float>(c.ClothesPrice) * ratio;
  return TruncateToInt(product);
}

// [SECTION] Panels, camera and cheats

void GameMgr::ShowTipPanels(bool iron, bool sew) {
  if (GameObject* p = TipPanel_Iron.Get()) p->SetActive(iron);
  if (GameObject* p = TipPanel_Sew.Get()) p->SetActive(sew);
}

// Stops game time and locks the player while a tip is read. CloseTip undoes both.
void GameMgr::PopTip(MachineType type) {
  GameObject* panel = type == MachineType::SewingMachine    ? TipPanel_Sew.Get()
                      : type == MachineType::IroningMachine ? TipPanel_Iron.Get()
                                                            : nullptr;
  if (panel) panel->SetActive(true);
  world().time().timeScale = 0;
  PlayerOperability = false;
}

void GameMgr::CloseTip() {
  // Sets normal speed whatever it was before, so a test speed of 5 is back at 1 after a tip
  // closes.
  world().time().timeScale = 1;
  PlayerOperability = true;
  ShowTipPanels(false, false);
}

// Without a camera the callback runs at once, before this returns, so steps chained on the end of
// the flight still happen.
void GameMgr::MoveCamera(glm::vec3 position, CameraFollow::MoveCallBack moveCallBack) {
  if (CameraFollow* camera = _cameraFollow.Get()) {
    camera->MoveToLookTarget(position, std::move(moveCallBack));
    return;
  }
  Log::Warn("GameMgr: no _cameraFollow placed; the camera flight is skipped");
  if (moveCallBack) moveCallBack();
}

// Shows a place and returns: fly there, hold for a second, fly back to the player, unlock. The
// steps are chained through callbacks, and the player stays locked until OnCameraMoveEnd.
void GameMgr::MoveCameraToMachine(glm::vec3 position) {
  // Without a camera there is nothing to show, and freezing the player for it would only annoy.
  if (!_cameraFollow.Get()) {
    Log::Warn("GameMgr: no _cameraFollow placed; the show is skipped");
    return;
  }
  _cameraBack.Stop();  // a newer show replaces the hold of an older one
  PlayerOperability = false;
  // The callback holds a Ref instead of a bare pointer, because the manager may be destroyed while
  // the camera is still flying.
  MoveCamera(position, [self = Ref<GameMgr>(this)] {
    if (GameMgr* mgr = self.Get()) mgr->MoveCameraBack();
  });
}

void GameMgr::MoveCameraBack() {
  _cameraBack = StartCoroutine(MoveCamreBackIE());
  // An inactive manager cannot hold the show: hand control back rather than freeze for good.
  if (!_cameraBack.IsRunning()) OnCameraMoveEnd();
}

Routine GameMgr::MoveCamreBackIE() {
  // The hold on the shown place. MoveCameraToMachine can stop the routine during this wait, and
  // the newer show then takes care of the unlocking.
  co_await WaitForSeconds(1.0f);
  // Aim where the player stands now, not where it stood when the show began.
  if (const PlayerController* player = Player.Get()) {
    MoveCamera(player->transform().position(), [self = Ref<GameMgr>(this)] {
      if (GameMgr* mgr = self.Get()) mgr->OnCameraMoveEnd();
    });
  } else {
    Log::Warn("GameMgr: no Player to fly the camera back to");
    // With nowhere to fly back to, the show ends here so that the lock is still released.
    OnCameraMoveEnd();
  }
}

void GameMgr::OnCameraMoveEnd() { PlayerOperability = true; }

// Goes through the player's GetMoney, the same call for every credit given here, rather than
// writing to the save itself.
void GameMgr::TestAddCredits() {
  if (PlayerController* player = Player.Get()) player->GetMoney(50000);
}
void GameMgr::TestSetTimeScal1() { world().time().timeScale = 1; }
void GameMgr::TestSetTimeScal2() { world().time().timeScale = 2; }
void GameMgr::TestSetTimeScal5() { world().time().timeScale = 5; }

// Lets a method be called by name. The text must match exactly, odd spellings included, and false
// tells the sender that the name is not handled here.
bool GameMgr::OnMessage(const std::string& method) {
  if (method == "CloseTip") CloseTip();
  else if (method == "TestAddCredits") TestAddCredits();
  else if (method == "TestSetTimeScal1") TestSetTimeScal1();
  else if (method == "TestSetTimeScal2") TestSetTimeScal2();
  else if (method == "TestSetTimeScal5") TestSetTimeScal5();
  else return false;
  return true;
}

}  // namespace suds
