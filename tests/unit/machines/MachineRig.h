#pragma once
// Small rigs built in code for the machine tests: a carrier with a set capacity, item templates
// registered as pools, and a washer wired the way its prefab wires it.
#include <algorithm>
#include <string>

#include "common/SceneKit.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "core/TemplateSource.h"
#include "machines/ClothesArea.h"
#include "machines/DryMachine.h"
#include "machines/WashingArea.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "unit/machines/MachineTestWorld.h"

namespace suds::test {

// Takes any kind while empty, else only its held kind, up to `capacity` items.
class TestCarrier : public Role {
  SUDS_COMPONENT(TestCarrier)
 public:
  int capacity = 10;
  bool moving = false;
  int TryGetCarry(int clothesNum, CarryType type) override {
    if (!CheckEmpty() && GetCarryType() != type) return 0;
    return std::min(clothesNum, capacity - CarryCount());
  }
  bool CheckMove() override { return moving; }
};

// The washer with its placed references reachable from tests.
class TestWasher : public DryMachine {
 public:
  void Wire(GameObject* load, GameObject* unload, GameObject* progress, GameObject* root, GameObject* park) {
    _WashingAreaObj = load;
    _ClothesAreaObj = unload;
    _WashingProgress = progress;
    _Root_Clothes = root;
    _Washing_Clothes = park;
  }
};

class MachineRig : public MachineWorld {
 protected:
  MachineRig() {
    for (CarryType t : {CarryType::DirtyClothes, CarryType::CleanClothes, CarryType::WetShoes,
                        CarryType::DryShoes, CarryType::DirtyShoes})
      RegisterTemplate(t);
    GameMgr::Instance();  // builds the pools from the templates above
  }

  static const char* PathOf(CarryType t) {
    switch (t) {
      case CarryType::WetShoes: return "Prefab/CarryItem/WetShoes";
      case CarryType::DryShoes: return "Prefab/CarryItem/DryShoes";
      case CarryType::DirtyShoes: return "Prefab/CarryItem/DirtyShoes";
      default: return "Prefab/CarryItem/Clothes";
    }
  }
  static void RegisterTemplate(CarryType t) {
    TemplateSource::Instance().Register(PathOf(t), [t](World& w) {
      GameObject* o = w.CreateObject(std::string(PathOf(t)));
      CarryItem* item = t == CarryType::DirtyClothes || t == CarryType::CleanClothes
                            ? o->AddComponent<Clothes>()
                            : o->AddComponent<CarryItem>();
      item->Type = t;
      item->Thickness = 0.1f;
      return o;
    });
  }

  CarryItem* NewItem(CarryType t, CarryColor color = CarryColor::Default) {
    GameObject* o = GameMgr::Instance().GetCarryItem(nullptr, t);
    EXPECT_NE(o, nullptr);
    CarryItem* item = o->GetComponent<CarryItem>();
    item->SetType(t);
    item->Color = color;
    return item;
  }

  // A carrier body: tag "AIPlayer" for a porter, "AIManager" for a manager.
  TestCarrier* AddCarrier(const char* tag, glm::vec3 at, int capacity = 10) {
    TestCarrier* c = MakeCarrier<TestCarrier>(world, std::string("Carrier-") + tag, tag, at);
    c->capacity = capacity;
    return c;
  }
  void Give(TestCarrier* c, CarryType t, int n, CarryColor color = CarryColor::Default) {
    for (int i = 0; i < n; ++i) c->GetCarry(NewItem(t, color));
  }

  static GameObject* Volume(World& w, const char* name, GameObject* parent, glm::vec3 at) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform().localPosition = at;
    Collider* c = o->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = glm::vec3(1.0f);
    return o;
  }

  // A washer at the origin: loading volume at x = -3, unloading volume at x = +3.
  TestWasher* AddWasher(int32_t maxput, int32_t maxout, CarryType put, CarryType out, float washSec = 2.0f) {
    GameObject* m = world.CreateObject("Washer");
    m->AddComponent<Animator>();
    GameObject* load = Volume(world, "Load", m, {-3, 0, 0});
    load->AddComponent<WashingArea>();
    GameObject* unload = Volume(world, "Unload", m, {3, 0, 0});
    unload->AddComponent<ClothesArea>();
    GameObject* progress = world.CreateObject("Progress", m);
    progress->AddComponent<Image>();
    GameObject* amount = world.CreateObject("Amount", m);
    TestWasher* w = m->AddComponent<TestWasher>();
    w->Wire(load, unload, progress, world.CreateObject("Root", m), world.CreateObject("Park", m));
    w->CarryAmountTipObj = amount;
    w->CarryAmountTip = amount->AddComponent<Text>();
    MachineDataCell row;
    row.Type = MachineType::Drymachine;
    row.Maxput = maxput;
    row.Maxout = maxout;
    row.Price = 10;
    GameMgr::Config().DryMachineWashSec = washSec;
    w->LoadData(row);
    w->putType = put;
    w->outType = out;
    return w;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace suds::test
