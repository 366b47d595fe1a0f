#pragma once
// PorterMgr: the task allotment, the porters' brain. One per world, ticked only by GameMgr.
// Read staff/Porter.h first, then machines/MachineMgr.h (the queries it asks every frame).
//
// [SECTION] Every frame, each hired idle porter in hiring order is sent somewhere, or left idle
//   (one without a path finder is always left out):
//   a porter (empty-handed): to rest when the rest flag is up, else to the machine holding the
//     most of what its area's reception needs, walking back along a production chain to an
//     earlier kind when nothing of that kind is ready;
//   a porter (carrying): to the reception when it needs that kind and has room, else to the first
//     free machine that takes the load, else to the reception if it has room for it;
//   a manager (empty-handed): to the first free source of a chain's raw kind, and only while a
//     machine can take that kind and the next step has room;
//   a manager (carrying): to the first free machine that takes the load.
//
// [SECTION] Missions. Sending a porter opens a mission on its target; a mission reserves the
//   machine for that porter unless it is a reception or a clothes basket. The porter closes all
//   its missions when the mission ends (RemoveMission).
//
// [SECTION] Rests. Every 60 s, while anyone is awake, a roll against PorterRestRate raises the
//   rest flag; the first empty-handed idle porter met lowers it and rests.
#include <list>
#include <vector>

#include "customers/Reception.h"
#include "data/Enums.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class MachineCell;
class Porter;

// One open mission: a porter heading for a machine, which it reserves when Lock is set.
struct Mission {
  Ref<Porter> PR;
  Ref<MachineCell> TargetMachine;
  bool Lock = false;
  void SetValues(Porter* pr, MachineCell* machine, bool islock);
};

// A production chain: the kinds one product passes through, raw kind first.
using CarryCreatLink = std::list<CarryType>;

class PorterMgr {
 public:
  static constexpr float kRestRollSeconds = 60.0f;

  static PorterMgr& Instance();

  // The first call builds the chains and starts the rest roll; every call hands out missions.
  void Update();
  // Drops every mission of `pr`.
  void RemoveMission(Porter* pr);

  // [SECTION] For tests
  const std::vector<CarryCreatLink>& Chains() const { return CarryCreatLinks; }
  const std::vector<Mission>& Missions() const { return _porterMssions; }
  bool RestFlag() const { return _porterRestable; }
  void SetRestFlag(bool restable) { _porterRestable = restable; }
  bool Inited() const { return _inited; }
  // Whether `machine` is reserved by an open mission.
  bool CheckLockMachine(MachineCell* machine) const;

 private:
  void Init();
  void CheckPorterTask();
  // An area's reception (null when none is active) and its need reading, as of this check.
  struct AreaNeeds {
    int32_t groupId = 0;
    Reception* reception = nullptr;
    Reception::NeedReading reading;
  };
  const AreaNeeds& NeedsOfArea(int32_t groupId);
  void CheckManager(Porter& porter, CarryType needed);
  void CheckCarrier(Porter& porter, Reception& reception, CarryType needed);
  void SendToReception(Porter& porter, Reception& reception, CarryType kind);
  void AllotTaskToOutcomeMachine(bool& getTask, CarryType type, Porter& porter);
  void AllotTaskToOnlyBaseOutcomeMachine(bool& getTask, CarryType type, Porter& porter);
  void AllotTaskToBaseOutcomeMachine(bool& getTask, CarryType type, Porter& porter);
  void AllotTaskToIdleMachine(bool& getTask, Porter& porter);
  // The first free machine that takes `kind` in the porter's area gets it.
  void SendToFirstIncome(bool& getTask, CarryType kind, Porter& porter);
  void SendToOutput(Porter& porter, MachineCell& machine);
  // The first idle machine with `outcome` ready in the area that no mission reserves, or null.
  MachineCell* FirstUnlocked(CarryType outcome, int32_t groupId) const;
  void CreateMission(Porter* porter, MachineCell* machine, bool islock);
  // A mission reserves its machine unless many porters may share it.
  static bool LocksMachine(const MachineCell& machine);
  Routine PorterTryRestOnTime();
  void StartRestRoll();

  bool _inited = false;
  std::vector<CarryCreatLink> CarryCreatLinks;
  std::vector<Mission> _porterMssions;
  std::vector<AreaNeeds> _areaNeeds;  // kept between frames so the check allocates nothing
  bool _porterRestable = false;
};

}  // namespace suds
