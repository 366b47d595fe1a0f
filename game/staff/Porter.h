#pragma once
// Porter: a hired carrier that walks the shop floor on its own; Manager: a porter the task
// allotment treats differently (it only fetches raw items, and never rests). Read carry/Role.h
// first, then this, then staff/PorterMgr.h, which decides where porters go.
//
// [SECTION] Life. Placed inactive; WorkerMgr's hire calls Alive, which switches it on. From then
//   on it is Idle until PorterMgr sends it somewhere with StartWork (Work), and Idle again when
//   the mission ends: on arrival 0.1 s after standing (a finished load or none), after its raw
//   load settled (checked every 0.3 s), or at once when it picks up the first finished item.
//   StartRest lies it down for PorterRestTime seconds (Rest); the player standing in its rest
//   check area wakes it early.
//
// [SECTION] Walking. One physics step at a time along the PathFinder's waypoints, at half the
//   area's move speed, turning towards the way it goes. Walking and State are independent: a
//   porter whose mission already ended may still finish its walk.
//
// [SECTION] Carrying. One kind at a time, up to the area's carry amount (WorkerMgr), and never
//   more than one sheet or carpet.
#include <functional>

#include <glm/vec3.hpp>

#include "carry/Role.h"
#include "data/DataCells.h"
#include "data/Enums.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/PathFollow.h"
#include "staff/PorterRestCheckArea.h"

namespace suds {

class Animator;
class Collider;
class WorkerMgr;

class Porter : public Role {
  SUDS_COMPONENT(Porter)
 public:
  static constexpr float kArriveDistance = 0.1f;  // a waypoint this close is snapped onto
  static constexpr float kArrivalPause = 0.1f;    // standing still before a mission counts as done
  static constexpr float kSettleSeconds = 0.3f;   // one check of a raw load still coming in
  static constexpr float kTurnRate = 10.0f;       // fraction of the turn per second

  // [SECTION] Set on the placed object
  Ref<Animator> _animator;                   // "Walk", "Holding", "rest"
  int Id = 0;                                // the id of the upgrade row that hires it
  Ref<PorterRestCheckArea> _restCheckArea;   // may be absent

  // [SECTION] Set on hiring
  bool Active = false;
  int GroupId = 0;
  WorkerType Type = WorkerType::Porter;
  PorterState State = PorterState::Idle;

  void DeclareFields(FieldList& fields) override;
  // Takes the path-finding component and the character collider of its own object.
  void Awake() override;
  // The empty pile, and the rest check area's callback.
  void Start() override;
  void FixedUpdate() override;

  // [SECTION] Interface
  // Hired: takes its kind and area from the row and switches its object on.
  void Alive(const UpgradeDataCell& row);
  // Starts a mission towards targetPos (carryMax has no effect). Without a path finder: nothing.
  void StartWork(glm::vec3 targetPos, bool carryMax);
  void StartRest();
  // The player's stay in the rest check area: wakes a resting porter, leaves others alone.
  void OnPlayerEnterCheckArea();

  // [SECTION] Carrier
  int TryGetCarry(int clothesNum, CarryType type) override;
  // The area's carry upgrade (at least one: a one-at-a-time kind is always taken).
  int CarryLimit() override;
  void GetCarry(CarryItem* carry) override;
  bool CheckMove() override { return !_walk.stopped; }
  // The kind of the top item (Empty for an empty pile); also becomes the held kind.
  CarryType GetCarryType() override;
  // The area's values from WorkerMgr (0 for an area nobody was hired in).
  virtual int GetCarryMax();
  virtual float GetMoveSpeed();

  // [SECTION] For tests and the frontend
  bool HasPathFinder() const { return static_cast<bool>(_seeker); }
  bool HasPath() const { return _walk.hasPath; }
  glm::vec3 TargetPoint() const { return _targetPoint; }

 private:
  void OnWorkCompeleted(const Path& path);
  void CheckLastPoint();
  Routine OnAIPathFinished();
  Routine WaitCarryMax();
  Routine RestRoutine();
  void OnGetCarrys();
  // The mission is over: every mission of this porter goes, and it is Idle.
  void EndMission();
  void WakeUpPorter();
  void SetAnimBool(const char* name, bool value);
  void SetBodyEnabled(bool enabled);

  Ref<PathFinder> _seeker;
  Ref<Collider> _cc;
  glm::vec3 _targetPoint{0.0f};
  PathFollow _walk;
  RoutineHandle _restRoutine;
};

class Manager : public Porter {
  SUDS_COMPONENT(Manager)
};

// The raw kinds (101 to 107): a porter holding them waits for its load to settle.
bool IsRawKind(CarryType type);

// Lets the worker manager hire porters: it reads their Id and calls Alive. Before its InitData.
void ConnectPorterHiring(WorkerMgr& workers);

}  // namespace suds
