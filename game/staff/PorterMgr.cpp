#include "staff/PorterMgr.h"

#include <algorithm>
#include <iterator>

#include "shop/GameMgr.h"
#include "customers/Reception.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "staff/Porter.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

// The roster may hold plain pointers or references; the allotment only needs the porter.
Porter* PorterOf(const Ref<Porter>& p) { return p.Get(); }

// The first node holding `type`, or end.
CarryCreatLink::const_iterator NodeOf(const CarryCreatLink& chain, CarryType type) {
  return std::find(chain.begin(), chain.end(), type);
}

MachineMgr& Machines() { return MachineMgr::Instance(); }

}  // namespace

void Mission::SetValues(Porter* pr, MachineCell* machine, bool islock) {
  PR = pr;
  TargetMachine = machine;
  Lock = islock;
}

PorterMgr& PorterMgr::Instance() { return World::Current().Singleton<PorterMgr>(); }

void PorterMgr::Update() {
  if (!_inited) {
    Init();
    _inited = true;
  }
  CheckPorterTask();
}

void PorterMgr::Init() {
  using C = CarryType;
  CarryCreatLinks = {
      {C::DirtyClothes, C::CleanClothes, C::IroningClothes, C::PackageClothes},
      {C::DirtyShoes, C::CleanShoes},
      {C::WetShoes, C::DryShoes},
      {C::DirtySheet, C::CleanSheets},
      {C::DirtyBag, C::CleanBag},
      {C::DirtyCarpet, C::CleanCarpet},
      {C::RedPrintCloth, C::SewingClothes},
      {C::BluePrintCloth, C::SewingClothes},
  };
  _porterMssions.clear();
  StartRestRoll();
}

// [SECTION] The frame check

void PorterMgr::CheckPorterTask() {
  // Each area's reception and what it needs are read once for all its porters: sending a porter
  // moves nothing until a later frame, so the reading holds; each porter still draws its own pick.
  _areaNeeds.clear();
  for (const auto& entry : WorkerMgr::Instance().ActivePorterList) {
    Porter* porter = PorterOf(entry);
    if (!porter || porter->State != PorterState::Idle) continue;
    // One that cannot walk would only pile up missions that reserve machines for nobody.
    if (!porter->HasPathFinder()) continue;
    const AreaNeeds& area = NeedsOfArea(porter->GroupId);
    Reception* reception = area.reception;
    if (!reception) continue;
    const CarryType needed = reception->PickNeed(area.reading);
    if (porter->Type == WorkerType::Manager) {
      CheckManager(*porter, needed);
    } else if (porter->Type == WorkerType::Porter) {
      CheckCarrier(*porter, *reception, needed);
    }
  }
}

const PorterMgr::AreaNeeds& PorterMgr::NeedsOfArea(int32_t groupId) {
  for (const AreaNeeds& area : _areaNeeds)
    if (area.groupId == groupId) return area;
  AreaNeeds& area = _areaNeeds.emplace_back();
  area.groupId = groupId;
  area.reception = Machines().GetReceptionByArea(groupId);
  if (area.reception) area.reading = area.reception->ReadNeeds();
  return area;
}

void PorterMgr::CheckManager(Porter& porter, CarryType needed) {
  bool getTask = false;
  if (porter.CheckEmpty()) {
    AllotTaskToOnlyBaseOutcomeMachine(getTask, needed, porter);
  } else {
    porter.GetCarryType();
    AllotTaskToIdleMachine(getTask, porter);
  }
}

void PorterMgr::CheckCarrier(Porter& porter, Reception& reception, CarryType needed) {
  bool getTask = false;
  if (porter.CheckEmpty()) {
    if (_porterRestable) {
      _porterRestable = false;
      porter.StartRest();
    } else if (needed != CarryType::Empty) {
      AllotTaskToOutcomeMachine(getTask, needed, porter);
    }
    return;
  }
  const CarryType carried = porter.GetCarryType();
  if (carried == needed && !reception.CheckPutFull(carried)) {
    SendToReception(porter, reception, carried);
    return;
  }
  AllotTaskToIdleMachine(getTask, porter);
  if (!getTask && !reception.CheckPutFull(carried)) SendToReception(porter, reception, carried);
}

void PorterMgr::SendToReception(Porter& porter, Reception& reception, CarryType kind) {
  CreateMission(&porter, &reception, false);
  porter.StartWork(reception.GetTargetPos(kind), false);
}

void PorterMgr::SendToOutput(Porter& porter, MachineCell& machine) {
  CreateMission(&porter, &machine, LocksMachine(machine));
  porter.StartWork(machine.GetOutCellPos(), false);
}

// [SECTION] Fetching

void PorterMgr::AllotTaskToOutcomeMachine(bool& getTask, CarryType type, Porter& porter) {
  if (getTask) return;
  MachineCell* best = nullptr;
  int bestCount = 0;
  Machines().ForEachIdleWorkMachineByGroupAndOutcome(type, porter.GroupId, [&](MachineCell& machine) {
    if (CheckLockMachine(&machine)) return;
    // At least the best so far: among equal counts the later machine wins.
    const int count = machine.GetOutCount();
    if (count >= bestCount) {
      best = &machine;
      bestCount = count;
    }
  });
  if (best) {
    SendToOutput(porter, *best);
    getTask = true;
    return;
  }
  // Nothing of this kind is ready: fetch the kind one step earlier, chain by chain.
  for (const CarryCreatLink& chain : CarryCreatLinks) {
    auto node = NodeOf(chain, type);
    if (node == chain.end() || node == chain.begin()) continue;
    AllotTaskToOutcomeMachine(getTask, *std::prev(node), porter);
  }
}

void PorterMgr::AllotTaskToOnlyBaseOutcomeMachine(bool& getTask, CarryType type, Porter& porter) {
  if (getTask) return;
  for (const CarryCreatLink& chain : CarryCreatLinks) {
    if (NodeOf(chain, type) == chain.end() || chain.size() < 2) continue;
    const CarryType base = chain.front();
    const CarryType next = *std::next(chain.begin());
    if (Machines().AnyIdleWorkMachineByGroupAndIncomeWithout(next, porter.GroupId) &&
        Machines().AnyIdleWorkMachineByGroupAndIncome(base, porter.GroupId))
      AllotTaskToBaseOutcomeMachine(getTask, base, porter);
  }
}

void PorterMgr::AllotTaskToBaseOutcomeMachine(bool& getTask, CarryType type, Porter& porter) {
  if (getTask) return;
  for (const CarryCreatLink& chain : CarryCreatLinks) {
    auto node = NodeOf(chain, type);
    if (node == chain.end()) {
      if (getTask) break;
      continue;
    }
    if (node != chain.begin()) {
      const CarryType before = *std::prev(node);
      if (Machines().AnyIdleWorkMachineByGroupAndIncomeWithout(type, porter.GroupId) &&
          Machines().AnyIdleWorkMachineByGroupAndIncome(before, porter.GroupId))
        AllotTaskToBaseOutcomeMachine(getTask, before, porter);
    }
    if (!getTask) {
      // The first free source in list order, not the fullest.
      if (MachineCell* machine = FirstUnlocked(type, porter.GroupId)) {
        SendToOutput(porter, *machine);
        getTask = true;
      }
    }
    if (getTask) break;
  }
}

MachineCell* PorterMgr::FirstUnlocked(CarryType outcome, int32_t groupId) const {
  MachineCell* first = nullptr;
  Machines().ForEachIdleWorkMachineByGroupAndOutcome(outcome, groupId, [&](MachineCell& machine) {
    if (!first && !CheckLockMachine(&machine)) first = &machine;
  });
  return first;
}

// [SECTION] Delivering

void PorterMgr::AllotTaskToIdleMachine(bool& getTask, Porter& porter) {
  const CarryType carried = porter.GetCarryType();
  SendToFirstIncome(getTask, carried, porter);
  // A shoe pile may mix both kinds: the other kind may find a taker. For wet shoes this runs even
  // when a taker was found; the later StartWork then wins and both missions stay open.
  const bool tryOther = carried == CarryType::WetShoes || (carried == CarryType::DirtyShoes && !getTask);
  if (!tryOther) return;
  const CarryType other = carried == CarryType::WetShoes ? CarryType::DirtyShoes : CarryType::WetShoes;
  if (porter.CheckCarry(other)) SendToFirstIncome(getTask, other, porter);
}

void PorterMgr::SendToFirstIncome(bool& getTask, CarryType kind, Porter& porter) {
  MachineCell* taker = nullptr;
  Machines().ForEachIdleWorkMachineByGroupAndIncome(kind, porter.GroupId, [&](MachineCell& machine) {
    if (!taker && !CheckLockMachine(&machine)) taker = &machine;
  });
  if (!taker) return;
  CreateMission(&porter, taker, LocksMachine(*taker));
  porter.StartWork(taker->GetPutCellPos(), false);
  getTask = true;
}

// [SECTION] Missions

bool PorterMgr::LocksMachine(const MachineCell& machine) {
  return machine.Type != MachineType::Reception && machine.Type != MachineType::ClothesBasket;
}

void PorterMgr::CreateMission(Porter* porter, MachineCell* machine, bool islock) {
  Mission mission;
  mission.SetValues(porter, machine, islock);
  _porterMssions.push_back(std::move(mission));
}

bool PorterMgr::CheckLockMachine(MachineCell* machine) const {
  for (const Mission& mission : _porterMssions)
    if (mission.TargetMachine == machine) return mission.Lock;
  return false;
}

void PorterMgr::RemoveMission(Porter* pr) {
  for (auto it = _porterMssions.end(); it != _porterMssions.begin();) {
    --it;
    if (it->PR == pr) it = _porterMssions.erase(it);
  }
}

// [SECTION] Rests

void PorterMgr::StartRestRoll() {
  // On the game manager's object when one is placed, else on the world.
  GameMgr* mgr = GameMgr::Current();
  if (mgr && mgr->gameObject()->activeInHierarchy()) {
    mgr->StartCoroutine(PorterTryRestOnTime());
  } else {
    World::Current().scheduler().Start(nullptr, PorterTryRestOnTime());
  }
}

Routine PorterMgr::PorterTryRestOnTime() {
  for (;;) {
    co_await WaitForSeconds(kRestRollSeconds);
    int awake = 0;
    for (const auto& entry : WorkerMgr::Instance().ActivePorterList) {
      Porter* porter = PorterOf(entry);
      if (porter && porter->State != PorterState::Rest) ++awake;
    }
    // A flag nobody took is decided anew.
    _porterRestable = awake > 0 && World::Current().random().Value() < GameMgr::Config().PorterRestRate;
  }
}

}  // namespace suds
