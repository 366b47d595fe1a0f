/*
 * Walks a donor from where it was made to the first idle online machine and back, carrying clean
 * clothes from the pool. Init fills the hands and starts the first walk; each physics step moves
 * it on, and the callback stored by DoPath decides what follows an arrival. GoBack is the first
 * such callback and OnCompeleted the last, which gives up the leftover clothes and the donor
 * itself.
 */
#include "customers/Donator.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "platform/nav/PathFollow.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace suds {

void Donator::DeclareFields(FieldList& fields) {
  fields("_charactorAnim", _charactorAnim);
  fields("_clothesRoot", _clothesRoot);
  fields("_moveSpeed", _moveSpeed);
}

void Donator::SetHome(GameObject* home) { _home = home; }

void Donator::OnRecycled() {
  // Template references point into this copy's own tree, which was renewed with it.
  _charactorAnim.Rebind();
  _clothesRoot.Rebind();
  _seeker = nullptr;
  _targetPoint = glm::vec3(0.0f);
  _walk.End();
  _onPathArrived = nullptr;
  _carrys.Clear();
  _carrys.SetAnchor(nullptr);
  _carrys.SetCapacity(ItemStack::kMaxItems);
  _carrys.SetFirstSlot(0);
  _carrys.RenewToken();
  _ready = false;
}

void Donator::Init(int carryCount) {
  _seeker = gameObject()->GetComponent<PathFinder>();
  if (!_seeker) {
    Log::Error("Donator %s: the path-finding component is missing; it stays where it is", name().c_str());
    return;
  }
  GameMgr& mgr = GameMgr::Instance();
  GameObject* hands = _clothesRoot.Get() ? _clothesRoot.Get() : gameObject();
  _carrys.SetCapacity(carryCount);
  for (int i = 0; i < carryCount; ++i) {
    GameObject* obj = mgr.GetCarryItem(hands, CarryType::CleanClothes);
    CarryItem* item = obj ? obj->GetComponent<CarryItem>() : nullptr;
    if (!item) break;  // the pool has logged it; the donor brings what it has
    // The slot is the stack's size before the push, so the first item lies in slot 0 and the
    // second in slot 1; pushing first would shift each one up.
    obj->transform().localPosition = _carrys.SlotPosition(*item, _carrys.Size());
    _carrys.Push(item);
  }
  const std::vector<MachineCell*> boxes = MachineMgr::Instance().GetIdleWorkMachine(MachineType::OnlineMachine);
  if (boxes.empty()) {
    // Nowhere to bring the clothes: the donor does not come at all.
    Log::Warn("Donator %s: no active donation box; it goes home", name().c_str());
    // Ends the donor's life inside Init: the clothes just taken go back to the pool before the
    // copy does.
    OnCompeleted();
    return;
  }
  DoPath(boxes.front()->GetPutCellPos(), [this] { GoBack(); });
}

// The items change hands here: the stack is emptied as the list is filled, so a second call while
// ready answers true with an empty list.
bool Donator::TryDonation(std::vector<CarryItem*>& items) {
  items.clear();
  if (!_ready) return false;
  _carrys.ForEachItem([&items](CarryItem& item) { items.push_back(&item); });
  _carrys.Clear();
  return true;
}

// [SECTION] Walking

void Donator::DoPath(glm::vec3 target, OnPathArrived onPathArrived) {
  // Stored ahead of the request, so the callback is in place whenever the path answer arrives.
  _onPathArrived = std::move(onPathArrived);
  _targetPoint = target;
  PathFinder* seeker = _seeker.Get();
  if (!seeker) return;
  RequestPath(*seeker, this, transform().position(), target, &Donator::OnPathCompeleted);
}

void Donator::OnPathCompeleted(const Path& path) {
  _walk.Begin(path);
  // A path with no waypoints ends the walk at once.
  CheckLastPoint();
}

void Donator::FixedUpdate() {
  if (_walk.Walking()) {
    const float dt = world().time().deltaTime;
    // The step length is speed times frame time: at 5 units/s and 0.02 s it is 0.1 units.
    const WalkStep s = StepTowardWaypoint(transform().position(), _walk.Waypoint(), _moveSpeed * dt, kArriveDistance);
    transform().SetPosition(s.to);
    if (s.reached) _walk.Advance();
    transform().SetRotation(TurnToward(transform().rotation(), s.facing, 2.0f * _moveSpeed * dt));
    CheckLastPoint();
  }
  SetAnimBool("Walk", !_walk.stopped);
  SetAnimBool("Holding", _carrys.Size() > 0);
}

void Donator::CheckLastPoint() {
  if (!_walk.hasPath || !_walk.AtEnd()) return;
  // The finished walk is closed before the callback runs; closing it afterwards could end the walk
  // the callback has just begun.
  _walk.End();
  // A copy: the callback starts the next walk, which stores a callback of its own.
  if (OnPathArrived arrived = _onPathArrived) arrived();
}

void Donator::GoBack() {
  // Stays true on the way back, which lets the box take the clothes after the donor has turned
  // round.
  _ready = true;
  GameMgr* mgr = GameMgr::Current();
  GameObject* start = mgr ? mgr->_CustomerStartRoot.Get() : nullptr;
  DoPath(start ? start->transform().position() : transform().position(), [this] { OnCompeleted(); });
}

void Donator::OnCompeleted() {
  ReturnCarrys();
  if (GameObject* home = _home.Get()) {
    world().Recycle(gameObject(), home);
  } else {
    world().Destroy(gameObject());
  }
}

void Donator::ReturnCarrys() {
  GameMgr* mgr = GameMgr::Current();
  // Clothes taken by TryDonation have already left the stack, so only those nobody took are
  // stored.
  if (mgr) _carrys.ForEachItem([mgr](CarryItem& item) { mgr->StoreCarryItem(item.gameObject(), item.Type); });
  _carrys.Clear();
}

void Donator::SetAnimBool(const char* name, bool value) {
  if (Animator* anim = _charactorAnim.Get()) anim->SetBool(name, value);
}

}  // namespace suds
