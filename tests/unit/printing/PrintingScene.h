/*
 * Builds a scene in code in which pipes and print machines run frame by frame without the game's
 * own scene files. The constructor registers the templates, then starts GameMgr, which builds its
 * pools from them, and last adds the player and the progress image that the pipe manager needs.
 * Tests add outlets, inlets and printers, then either walk the player through the volumes or lay a
 * pipe directly through the manager. Time moves only through Frames and Seconds, in fixed steps of
 * a sixtieth of a second, so dwells and print intervals come out the same on each run.
 */
#pragma once
// A small shop corner built in code for the pipe and print tests: a player body far from
// everything, colourant outlets and inlets as trigger volumes, the pipe template with its line,
// printed-cloth pools, and print machines wired the way their prefab wires them.
#include <string>

#include "common/SceneKit.h"
#include "carry/PlayerController.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "core/TemplateSource.h"
#include "data/DataCells.h"
#include "machines/TriggerArea.h"
#include "platform/LineRenderer.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "printing/ColourantEnter.h"
#include "printing/ColourantOuter.h"
#include "printing/ColourantPipe.h"
#include "printing/PipeMgr.h"
#include "printing/PrintMahcine.h"
#include "unit/machines/MachineRig.h"

namespace suds::test {

// Fills in the machine's references that a prefab would set. Call Wire before the first frame, in
// which the machine binds its inlet.
class TestPrinter : public PrintMahcine {
 public:
  void Wire(ColourantEnter* enter, TriggerArea* out, GameObject* root) {
    _colourantEnter = enter;
    outArea = out;
    _outCellsRoot = root;
  }
};

class PrintingScene : public MachineWorld {
 protected:
  static constexpr glm::vec3 kAway{0, 0, -40};
  // One second per cloth, so a test's waiting time in seconds reads directly as a number of
  // cloths.
  static constexpr float kPrintSec = 1.0f;

  PrintingScene() {
    // Must come before GameMgr is first used, since its pools are built from these templates.
    for (CarryType t : {CarryType::BluePrintCloth, CarryType::RedPrintCloth, CarryType::CleanClothes})
      RegisterCloth(t);
    TemplateSource::Instance().Register(PipeMgr::kPipeTemplate, [](World& w) {
      GameObject* o = w.CreateObject("Pipe");
      o->AddComponent<ColourantPipe>();
      // The line starts disabled, so a test that finds it enabled knows that taking or restoring
      // the pipe switched it on.
      o->AddComponent<LineRenderer>()->SetEnabled(false);
      return o;
    });
    GameMgr& mgr = GameMgr::Instance();  // builds the pools; its start-up restores no pipes yet
    GameMgr::Config().PlayerPrintSec = kPrintSec;

    GameObject* p = world.CreateObject("Player");
    p->SetTag("Player");
    p->transform().localPosition = kAway;
    AddBody(p);
    player = p->AddComponent<PlayerController>();
    player->_CothesRoot = world.CreateObject("Hands", p);
    mgr.Player = player;

    GameObject* img = world.CreateObject("PipeTime");
    progress = img->AddComponent<Image>();
    // Hidden at first, so a visible image means that a dwell is running.
    img->SetActive(false);
    pipes().PipeTimeImg = progress;
  }

  // Whatever is neither clean clothes nor red cloth gets the blue path, so a further kind needs a
  // branch of its own here.
  static void RegisterCloth(CarryType t) {
    const std::string path = t == CarryType::CleanClothes ? "Prefab/CarryItem/Clothes"
                             : t == CarryType::RedPrintCloth ? "Prefab/CarryItem/RedPrintCloth"
                                                             : "Prefab/CarryItem/BluePrintCloth";
    // Captures by value: the template runs later, when this function's locals are gone.
    TemplateSource::Instance().Register(path, [t, path](World& w) {
      GameObject* o = w.CreateObject(path);
      CarryItem* item = nullptr;
      if (t == CarryType::CleanClothes) item = o->AddComponent<Clothes>();
      else item = o->AddComponent<Cloth>();
      item->Type = t;
      item->Thickness = 0.1f;
      return o;
    });
  }
  // The position is relative to the parent. The box is one unit wide and so reaches 0.5 from its
  // centre on each axis.
  GameObject* Volume(const std::string& name, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().localPosition = at;
    Collider* c = o->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = glm::vec3(1.0f);
    return o;
  }

  ColourantOuter* AddOuter(int id, CarryColor color, glm::vec3 at) {
    GameObject* o = Volume("Outlet" + std::to_string(id), at);
    ColourantOuter* outer = o->AddComponent<ColourantOuter>();
    outer->Id = id;
    outer->Color = color;
    return outer;
  }
  ColourantEnter* AddEnter(int id, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject* o = Volume("Inlet" + std::to_string(id), at, parent);
    GameObject* tip = world.CreateObject("Tip", o);
    ColourantEnter* enter = o->AddComponent<ColourantEnter>();
    enter->Id = id;
    enter->TipObj = tip;
    enter->ShowTip(false);
    return enter;
  }
  static bool TipShown(ColourantEnter* enter) { return enter->TipObj->activeSelf(); }

  // A print machine at `at` with its inlet 2 units south and its output area 2 units east.
  TestPrinter* AddPrinter(int32_t id, int enterId, glm::vec3 at, int32_t maxout = 10) {
    TestPrinter* m = AddMachine<TestPrinter>(id, {}, 0, MachineType::PrintMachine);
    m->transform().localPosition = at;
    ColourantEnter* enter = AddEnter(enterId, {0, 0, -2}, m->gameObject());
    GameObject* out = Volume("Out", {2, 0, 0}, m->gameObject());
    // Printed cloths are stacked under this root, not under the trigger volume itself.
    GameObject* root = world.CreateObject("OutCells", out);
    m->Wire(enter, out->AddComponent<TriggerArea>(), root);
    MachineDataCell row;
    row.Type = MachineType::PrintMachine;
    row.Maxout = maxout;
    m->LoadData(row);
    return m;
  }
  static ColourantEnter* EnterOf(PrintMahcine* m) {
    return m->gameObject()->GetComponentInChildren<ColourantEnter>(true);
  }
  // Lays a pipe from `outer` to `enter` through the manager, as a finished drag does.
  void Lay(ColourantOuter* outer, ColourantEnter* enter) {
    // No frame runs between the two calls, so the player's place and the dwells play no part, and
    // the connection is saved as usual.
    pipes().CreateNewPipe(outer);
    pipes().ConnetCurrPipe(enter);
  }

  static PipeMgr& pipes() { return PipeMgr::Instance(); }
  void PlayerTo(glm::vec3 at) { player->transform().localPosition = at; }
  // A world position can be written as a local one because the player has no parent.
  void PlayerAt(GameObject* o) { PlayerTo(o->transform().position()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  // Rounds to the nearest frame: 0.15 s gives 9 frames and 1.05 s gives 63.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A copy in a plain vector, so tests can compare the whole record, order included, with one
  // EXPECT_EQ.
  std::vector<ColourantGroup> Saved() const {
    const auto& list = SaveData().Colourants;
    return {list.begin(), list.end()};
  }

  PlayerController* player = nullptr;
  Image* progress = nullptr;
};

}  // namespace suds::test
