/*
 * Moves a porter between idle, work and rest. StartWork asks for a path, OnWorkCompeleted starts
 * the walk when the path arrives, FixedUpdate steps along it, and CheckLastPoint hands over to the
 * arrival routine, which ends the mission or first waits for the load to settle. Picking up the
 * first item can also end the mission or start that wait. Walking speed and carrying capacity are
 * looked up in WorkerMgr by GroupId, which Alive sets on hiring.
 */
#include "staff/Porter.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "staff/PorterMgr.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

// Big items: a porter holds one at a time.
bool IsSingleCarryKind(CarryType type) {
  return type == CarryType::DirtySheet || type == CarryType::DirtyCarpet || type == CarryType::CleanSheets ||
         type == CarryType::CleanCarpet;
}

}  // namespace

// A range test on the enum's numeric values, so it depends on their order: a kind inserted between
// DirtyClothes and DirtyCarpet becomes raw, and one moved out of that range stops being raw.
bool IsRawKind(CarryType type) {
  const auto value = static_cast<int32_t>(type);
  return value >= static_cast<int32_t>(CarryType::DirtyClothes) && value <= static_cast<int32_t>(CarryType::DirtyCarpet);
}

// Gives the worker manager its two ways to reach a porter. Both callbacks use the pointer
// directly, so they must be called with a live porter.
void ConnectPorterHiring(WorkerMgr& workers) {
  workers.PorterId = [](const Porter* p) { return static_cast<int32_t>(p->Id); };
  workers.PorterAlive = [](Porter* p, const UpgradeDataCell& row) { p->Alive(row); };
}

// [SECTION] Start

void Porter::DeclareFields(FieldList& fields) {
  Role::DeclareFields(fields);
  fields("_animator", _animator);
  fields("Id", Id);
  fields("_restCheckArea", _restCheckArea);
}

void Porter::Awake() {
  _seeker = gameObject()->GetComponent<PathFinder>();
  _cc = gameObject()->GetComponent<Collider>();
  if (!_seeker) Log::Error("Porter %s: the path-finding component is missing; it will not walk", name().c_str());
}

void Porter::Start() {
  Role::Start();
  if (PorterRestCheckArea* area = _restCheckArea.Get()) {
    // The callback holds a Ref instead of a bare this, so a player entering the area after the
    // porter is gone finds nothing to call.
    Ref<Porter> self(this);
    area->Init([self] {
      if (Porter* p = self.Get()) p->OnPlayerEnterCheckArea();
    });
  }
}

// The row's type and group are stored before the object is activated, so code that runs on
// activation already sees them.
void Porter::Alive(const UpgradeDataCell& row) {
  Active = true;
  Type = row.WorkerType;
  GroupId = row.GroupId;
  gameObject()->SetActive(true);
}

// [SECTION] Missions and walking

void Porter::StartWork(glm::vec3 targetPos, bool /*carryMax*/) {
  PathFinder* seeker = _seeker.Get();
  // Leaves before State changes, so a porter without path finding is not marked as working.
  if (!seeker) return;
  _targetPoint = targetPos;
  State = PorterState::Work;
  RequestPath(*seeker, this, transform().position(), targetPos, &Porter::OnWorkCompeleted);
}

void Porter::OnWorkCompeleted(const Path& path) {
  _walk.Begin(path);
  // No way there: the walk ends where it stands, and so does the mission.
  CheckLastPoint();
}

void Porter::FixedUpdate() {
  if (_walk.Walking()) {
    const float dt = world().time().deltaTime;
    const glm::vec3 pos = transform().position();
    // Half the area's speed; a snapped porter does not turn.
    const WalkStep s = StepTowardWaypoint(pos, _walk.Waypoint(), GetMoveSpeed() * dt * 0.5f, kArriveDistance);
    if (s.snapped) transform().SetPosition(s.to);
    if (s.reached) {
      // The step was computed before the advance, so when it did not snap, the code below still
      // finishes the move toward the old waypoint.
      _walk.Advance();
      CheckLastPoint();
    }
    if (!s.snapped) {
      transform().localPosition += s.to - pos;
      transform().SetRotation(TurnToward(transform().rotation(), s.facing, dt * kTurnRate));
    }
  }
  SetAnimBool("Walk", !_walk.stopped);
  SetAnimBool("Holding", _carryType != CarryType::Empty);
}

// Runs when a path arrives and after each waypoint reached. The walk is ended before the routine
// starts, so later ticks do not start it a second time.
void Porter::CheckLastPoint() {
  if (!_walk.AtEnd()) return;
  _walk.End();  // stands at once; the routine only waits from here
  StartCoroutine(OnAIPathFinished());
}

Routine Porter::OnAIPathFinished() {
  _walk.stopped = true;
  co_await WaitForSeconds(kArrivalPause);
  // Judged after the pause, so items received while standing there count.
  if (IsRawKind(_carryType)) {
    StartCoroutine(WaitCarryMax());
  } else {
    EndMission();
  }
}

// Ends the mission once the load is full or has stopped changing. With a maximum of 5, a count
// going from 2 to 4 waits another round, and 4 staying 4 ends it.
Routine Porter::WaitCarryMax() {
  // Items still coming or going keep the mission open, one check at a time.
  for (;;) {
    const int before = CarryCount();
    co_await WaitForSeconds(kSettleSeconds);
    const int now = CarryCount();
    // One big item is already a full load, so its count need not reach GetCarryMax.
    const bool big = _carryType == CarryType::DirtySheet || _carryType == CarryType::DirtyCarpet;
    if (now == GetCarryMax() || big || now == before) break;
  }
  EndMission();
}

// Pick-up and arrival both lead here, so one trip can call it more than once.
void Porter::EndMission() {
  PorterMgr::Instance().RemoveMission(this);
  State = PorterState::Idle;
}

// [SECTION] Rest

void Porter::StartRest() { _restRoutine = StartCoroutine(RestRoutine()); }

Routine Porter::RestRoutine() {
  SetAnimBool("rest", true);
  SetBodyEnabled(false);
  State = PorterState::Rest;
  co_await WaitForSeconds(GameMgr::Config().PorterRestTime);
  // Not stopped by an early wake-up: when the time is up it wakes the porter again.
  WakeUpPorter();
}

// Undoes what RestRoutine set: the animation flag, the disabled collider and the state.
void Porter::WakeUpPorter() {
  SetAnimBool("rest", false);
  State = PorterState::Idle;
  SetBodyEnabled(true);
}

void Porter::OnPlayerEnterCheckArea() {
  // Without the state test, a player walking past a working porter would turn it Idle in the
  // middle of its mission.
  if (State == PorterState::Rest) WakeUpPorter();
}

// [SECTION] Carrier

int Porter::TryGetCarry(int clothesNum, CarryType type) {
  if (_carryType != CarryType::Empty && _carryType != type) return 0;
  // Only answers how many fit; nothing is taken here. With a limit of 5, 3 carried and 4 offered,
  // the result is 2.
  const int limit = IsSingleCarryKind(type) ? 1 : GetCarryMax();
  return std::min(limit - CarryCount(), clothesNum);
}

void Porter::GetCarry(CarryItem* carry) {
  const bool wasEmpty = _carryType == CarryType::Empty;
  Role::GetCarry(carry);
  // Reacts only to the change from empty to loaded, so further items of the same load do not start
  // another wait.
  if (wasEmpty && _carryType != CarryType::Empty) OnGetCarrys();
}

void Porter::OnGetCarrys() {
  if (IsRawKind(_carryType)) {
    StartCoroutine(WaitCarryMax());
  } else {
    EndMission();
  }
}

CarryType Porter::GetCarryType() {
  // Destroyed items go first, so the top is a live one. The result also refreshes _carryType,
  // which TryGetCarry and the animation flags read.
  PruneDestroyed();
  CarryItem* top = _pile.Top();
  _carryType = top ? top->Type : CarryType::Empty;
  return _carryType;
}

// Reports at least 1, even for a group without an entry, where GetCarryMax gives 0.
int Porter::CarryLimit() { return std::max(1, GetCarryMax()); }

int Porter::GetCarryMax() {
  const auto& areas = WorkerMgr::Instance().PorterCarryAmountByArea;
  auto found = areas.find(GroupId);
  return found != areas.end() ? found->second : 0;
}

float Porter::GetMoveSpeed() {
  const auto& areas = WorkerMgr::Instance().PorterMoveSpeedByArea;
  auto found = areas.find(GroupId);
  // A group without an entry gets speed 0, which makes the step length in FixedUpdate 0 as well.
  return found != areas.end() ? found->second : 0.0f;
}

// [SECTION] Helpers

void Porter::SetAnimBool(const char* flag, bool value) {
  if (Animator* animator = _animator.Get()) animator->SetBool(flag, value);
}

void Porter::SetBodyEnabled(bool enabled) {
  if (Collider* cc = _cc.Get()) cc->SetEnabled(enabled);
}

}  // namespace suds
