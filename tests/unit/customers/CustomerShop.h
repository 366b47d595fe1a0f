/*
 * Builds a complete small shop in memory and steps it frame by frame, so customer and reception
 * tests run without assets or real time. The constructor prepares a temporary data folder, default
 * table rows and object templates; Start() then publishes the tables, wires the scene, builds
 * navigation and runs one frame. After that a test drives the shop through Frames() or Seconds(),
 * places goods with Stock() and moves the player, and reads results from the shared pointers.
 * Rows, extra queues and extra areas count only if set before Start(), and those pointers are null
 * until then.
 */
#pragma once
// A small shop built in code for the customer tests: a game manager with its tables, a reception
// (carry area, customer and money volumes, money root), a washer that activates the clean-clothes
// area, a player, a start point and a queue head on an open floor with a navigation mesh. No level
// file is read. Tests change `tables` and the templates before Start().
#include <gtest/gtest.h>

#include "common/SceneKit.h"
#include "common/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/GameSettings.h"
#include "core/Money.h"
#include "save/SaveSystem.h"
#include "core/TemplateSource.h"
#include "customers/Customer.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "customers/TriggerAreaCustomer.h"
#include "customers/TriggerAreaMoney.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineMgr.h"
#include "platform/CharacterMover.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds::test {

inline constexpr glm::vec3 kQueueHead{0, 0, 3};
inline constexpr glm::vec3 kCustomerStart{0, 0, 15};
inline constexpr glm::vec3 kMinivanStart{10, 0, 15};
inline constexpr glm::vec3 kCarryAreaPos{4, 0, -2};
inline constexpr glm::vec3 kMoneyAreaPos{-4, 0, -2};
// Well outside the carry and money volumes, which lie around z -2, so a player placed here starts
// neither a hand-over nor a collection.
inline constexpr glm::vec3 kAway{0, 0, -12};

// The group is fixed at 1, and columns without a parameter keep the defaults of MachineDataCell.
inline MachineDataCell MachineRow(int id, MachineType type, int32_t maxput, int32_t shopper, float maxShopper,
                                  float frequency, std::vector<int32_t> unlock = {}) {
  MachineDataCell row;
  row.Id = id;
  row.Type = type;
  row.Maxput = maxput;
  row.Shopper = shopper;
  row.MaxShopper = maxShopper;
  row.ShopperFrequency = frequency;
  row.GroupId = 1;
  row.UnlockId = std::move(unlock);
  return row;
}

// Equal minCarry and maxCarry give a fixed order size, which tests use when they need exact
// counts. A model path must have a registered template; the default one is registered by the
// fixture's constructor.
inline ShopperDataCell CustomerRow(int id, CarryType kind, int minCarry, int maxCarry, int weight = 1, int area = 1,
                                   std::vector<std::string> models = {"Prefab/Customer/Test"}, int group = 1) {
  ShopperDataCell row;
  row.Id = id;
  row.GroupId = group;
  row.ModelPaths = std::move(models);
  row.DemandType = kind;
  row.MinCarry = minCarry;
  row.MaxCarry = maxCarry;
  row.Weight = weight;
  row.AreaId = area;
  return row;
}

class CustomerShop : public ::testing::Test {
 protected:
  // A fixed step keeps timing independent of the machine's speed: 60 ticks are one second of game
  // time.
  static constexpr float kFrame = 1.0f / 60;

  CustomerShop() {
    world.MakeCurrent();
    dataDir = test::FreshTempDir("suds-customers");
    // Saves land in this test's own folder, so no progress carries over from one test to another.
    GameSettings::Instance().DataFolder = dataDir;
    tables = std::make_shared<GameTables>();
    // Payments follow from this price: an order of three clean items pays 15.
    tables->Config.data.ClothesPrice = 5;
    // The reception's 10 is the capacity of each carry area. The ids 101 and 103 must match those
    // given to the placed machines in BuildReception() and Start().
    tables->Machines.dataArray = {MachineRow(101, MachineType::Reception, 10, 1, 3.5f, 4.0f),
                                  MachineRow(103, MachineType::Drymachine, 6, 0, 0, 0, {101})};
    RegisterItemTemplates();
    RegisterCustomerTemplate("Prefab/Customer/Test", "Customer");
  }
  // This body runs before any member is destroyed, so the world shuts down while the tables still
  // exist, and the folder is deleted only after that.
  ~CustomerShop() override {
    world.Shutdown();
    std::filesystem::remove_all(dataDir);
  }

  // Builds the shop; the game manager starts it when the build closes.
  void Start() {
    // Published here and not in the constructor, so a test may still change rows or replace the
    // whole table object first.
    GameSettings::Instance().Tables = tables;
    {
      // The manager starts when this scope closes, so its roots and queue heads must all be
      // assigned inside it.
      World::BuildScope scope(world);
      GameObject* floor = world.CreateObject("Floor");
      floor->AddComponent<NavFloor>()->size = {60, 0, 60};
      GameObject* points = world.CreateObject("Points");
      start = world.CreateObject("CustomerStart", points);
      start->transform().localPosition = kCustomerStart;
      minivanStart = world.CreateObject("MinivanStart", points);
      minivanStart->transform().localPosition = kMinivanStart;
      queue = world.CreateObject("Queue_Clear", points);
      queue->transform().localPosition = kQueueHead;
      GameObject* recycle = world.CreateObject("MoneyRecycle");
      recycle->SetActive(false);
      creditRoot = world.CreateObject("CreditRoot");
      creditRoot->transform().localPosition = {0, 5, -10};
      BuildPlayer();
      GameObject* machines = world.CreateObject("Machines");
      BuildReception(machines);
      GameObject* washer = world.CreateObject("Washer", machines);
      washer->AddComponent<MachineCell>()->Id = 103;
      BuildMoreMachines(machines);

      GameObject* mgrObj = world.CreateObject("GameMgr");
      mgr = mgrObj->AddComponent<GameMgr>();
      mgr->Player = player;
      mgr->CanvasCreditRoot = creditRoot;
      mgr->_CustomerStartRoot = start;
      mgr->_MinivanStartRoot = minivanStart;
      mgr->_MachineRoot = machines;
      mgr->_MoneyRecycle = recycle;
      mgr->CustomerQueuePos_Clear = queue;
      float offset = 0;
      // Each extra head stands 6 units further along -x: the first at x -6, the second at x -12,
      // both at z 3. The kind picks the manager field, with Empty standing for the VIP queue; a
      // kind not listed here gets an object but no field.
      for (auto& [name, kind] : extraQueues) {
        GameObject* q = world.CreateObject(name, points);
        offset -= 6.0f;
        q->transform().localPosition = kQueueHead + glm::vec3(offset, 0, 0);
        if (kind == CarryType::Empty) mgr->CustomerQueuwPos_VIP = q;
        if (kind == CarryType::CleanSheets) mgr->MinivanQueuwPos_Sheet = q;
        if (kind == CarryType::IroningClothes) mgr->CustomerQueuePos_Iron = q;
      }
    }
    // Built after the scope closes, when the floor and machines are in place. The single frame
    // then lets the started shop take its first step.
    Navigation::Of(world).Build(world);
    Frames(1);
  }

  // More placed machines for a derived fixture, made before the game manager collects them.
  virtual void BuildMoreMachines(GameObject* /*machines*/) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 0.45 s gives 27.5, cut to 27 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  ShopperMgr& shoppers() { return ShopperMgr::Instance(); }
  std::vector<Customer*> Customers() const {
    std::vector<Customer*> out;
    world.FindObjectsOfType(out);
    return out;
  }
  // Listed from the head of the queue, which is index 0. A kind with no group gives an empty list.
  std::vector<Customer*> Queue(CarryType kind = CarryType::CleanClothes) {
    std::vector<Customer*> out;
    if (const ShopperGroup* g = shoppers().Groups().Find(kind))
      for (const Ref<Customer>& c : g->Customers) out.push_back(c.Get());
    return out;
  }
  // Items come from the manager, so Start() must have run. Only clean clothes and clean sheets
  // have templates here; the result is null when the manager returns no object.
  CarryItem* MakeItem(CarryType type = CarryType::CleanClothes) {
    GameObject* o = mgr->GetCarryItem(nullptr, type);
    return o ? o->GetComponent<CarryItem>() : nullptr;
  }
  std::vector<CarryItem*> MakeItems(int n, CarryType type = CarryType::CleanClothes) {
    std::vector<CarryItem*> items;
    for (int i = 0; i < n; ++i) items.push_back(MakeItem(type));
    return items;
  }
  // Lays items straight on the reception's carry area of their kind.
  void Stock(int n, CarryType type = CarryType::CleanClothes) {
    // Pushing straight onto the stack skips the player, the trigger volume and the capacity limit.
    // The reception must have an area of this kind, since the lookup is used unchecked.
    ReceptionCarryArea* area = reception->CarryArea(type);
    for (CarryItem* item : MakeItems(n, type)) area->Carrys().Push(item);
  }
  void MovePlayer(glm::vec3 to) { player->transform().SetPosition(to); }
  int Purse() const { return SaveData().Money; }

  void RegisterCustomerTemplate(const std::string& path, const std::string& tag, bool vip = false) {
    // The tag and flag are captured by value because the builder runs later, when the arguments
    // are gone. A test may register the same path again before Start() to swap in another
    // customer.
    TemplateSource::Instance().Register(path, [tag, vip](World& w) {
      GameObject* o = MakeBody(w, "Customer", tag, {0, 0, 0}, kCustomerBody);
      o->AddComponent<PathFinder>();
      GameObject* hands = w.CreateObject("Hands", o);
      GameObject* bubble = w.CreateObject("Bubble", o);
      Customer* c = o->AddComponent<Customer>();
      c->_ClothesRoot = hands;
      c->_Bubble = bubble;
      c->_AmountText = bubble->AddComponent<Text>();
      c->Icon = bubble->AddComponent<Image>();
      c->IsVip = vip;
      return o;
    });
  }

  // Declared first, so it is destroyed last, after the members below that refer to its objects.
  World world;
  std::filesystem::path dataDir;
  std::shared_ptr<GameTables> tables;
  std::vector<std::pair<std::string, CarryType>> extraQueues;  // more queue heads, set before Start
  GameMgr* mgr = nullptr;
  Reception* reception = nullptr;
  ReceptionCarryArea* cleanArea = nullptr;
  PlayerController* player = nullptr;
  GameObject* start = nullptr;
  GameObject* minivanStart = nullptr;
  GameObject* queue = nullptr;
  GameObject* creditRoot = nullptr;
  LogCapture quiet;

 private:
  // Raising the centre by 1 rests a box of height 2 on the floor, where walking bodies pass
  // through it.
  static GameObject* Volume(World& w, const std::string& name, GameObject* parent, glm::vec3 pos, glm::vec3 size) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform().localPosition = pos;
    Collider* c = o->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = size;
    c->center = {0, 1, 0};
    return o;
  }
  void BuildReception(GameObject* machines) {
    GameObject* r = world.CreateObject("Reception", machines);
    reception = r->AddComponent<Reception>();
    reception->Id = 101;
    GameObject* areaObj = Volume(world, "CleanArea", r, kCarryAreaPos, {2, 2, 2});
    cleanArea = areaObj->AddComponent<ReceptionCarryArea>();
    cleanArea->Type = CarryType::CleanClothes;
    cleanArea->CarryRoot = world.CreateObject("Stack", areaObj);
    cleanArea->Icon = world.CreateObject("Icon", areaObj);
    reception->carryAreaList = {cleanArea};
    // The list grows with each pass and so spaces the areas 3 apart: with the clean area at x 4,
    // the extras stand at x 7 and x 10. The volumes are 2 wide and do not overlap. Extra areas get
    // no stack root or icon.
    for (CarryType kind : extraAreas) {
      GameObject* o = Volume(world, "Area" + std::to_string(static_cast<int>(kind)), r,
                             kCarryAreaPos + glm::vec3(3.0f * static_cast<float>(reception->carryAreaList.size()), 0, 0),
                             {2, 2, 2});
      ReceptionCarryArea* a = o->AddComponent<ReceptionCarryArea>();
      a->Type = kind;
      reception->carryAreaList.emplace_back(a);
    }
    // The customer volume holds the head slot only (slots are 2 apart along +z).
    reception->_triggerCustomer = Volume(world, "CustomerVolume", r, kQueueHead, {3, 2, 1.5f})
                                      ->AddComponent<TriggerAreaCustomer>();
    reception->_triggerMoney = Volume(world, "MoneyVolume", r, kMoneyAreaPos, {2, 2, 2})->AddComponent<TriggerAreaMoney>();
    reception->_MoneyRoot = world.CreateObject("MoneyRoot", r);
    reception->_MoneyRoot->transform().localPosition = kMoneyAreaPos + glm::vec3(0, 1, 0);
  }
  void BuildPlayer() { player = MakeWalkingPlayer(world, kAway); }
  void RegisterItemTemplates() {
    TemplateSource& t = TemplateSource::Instance();
    for (auto [path, kind] : {std::pair{"Prefab/CarryItem/Clothes", CarryType::CleanClothes},
                              std::pair{"Prefab/CarryItem/ClearSheet", CarryType::CleanSheets}}) {
      // The init capture copies the kind into the builder; C++17 does not allow a structured
      // binding to be captured by its plain name.
      t.Register(path, [kind = kind](World& w) {
        GameObject* o = w.CreateObject("Item");
        CarryItem* item = o->AddComponent<CarryItem>();
        item->Type = kind;
        // Held items are stacked by thickness, so a value above zero gives each one its own
        // height, which tests use to spot an item raised twice.
        item->Thickness = 0.1f;
        return o;
      });
    }
    t.Register("Prefab/Money", [](World& w) {
      GameObject* o = w.CreateObject("Money");
      o->AddComponent<Money>();
      return o;
    });
  }

 public:
  std::vector<CarryType> extraAreas;  // more carry areas, set before Start
};

}  // namespace suds::test
