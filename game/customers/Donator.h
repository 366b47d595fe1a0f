#pragma once
// Donator: a passer-by who brings a small stack of clean clothes to the donation box. Read
// machines/DonateMachine.h first; DonatorMgr.h makes donors from their templates.
//
// [SECTION] Life: made at the customer start point, Init gives it its clothes and sends it on the
//   navigation mesh to the box's put position (5 units/s, walking as customers walk); arrived, it
//   is ready and heads back at once; while it still stands in the box's volume the box takes its
//   clothes (TryDonation); back at the start point it destroys itself.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/PathFollow.h"

namespace suds {

class Animator;
class CarryItem;
class GameObject;

class Donator : public Component, public ItemHolder {
  SUDS_COMPONENT(Donator)
 public:
  using OnPathArrived = std::function<void()>;
  static constexpr float kArriveDistance = 0.1f;

  // [SECTION] Set on the template
  Ref<Animator> _charactorAnim;  // "Walk" and "Holding"
  Ref<GameObject> _clothesRoot;  // the hands
  float _moveSpeed = 5.0f;

  void DeclareFields(FieldList& fields) override;
  void FixedUpdate() override;
  // A recycled donor is a new one: empty hands, no walk, not at the box.
  void OnRecycled() override;

  // Gives the donor `carryCount` clean clothes and sends it to the donation box.
  void Init(int carryCount);
  // Once at the box: hands over everything carried (possibly nothing) and answers true.
  bool TryDonation(std::vector<CarryItem*>& items);

  // [SECTION] For tests and the frontend
  bool IsReady() const { return _ready; }
  bool IsStanding() const { return _walk.stopped; }
  int CarryCount() const { return _carrys.Size(); }
  // [in] home: the holder this donor is recycled under when it goes home (null: destroyed).
  void SetHome(GameObject* home);
  // The clothes in the hands, against the number it set out with.
  void CountHeldItems(ItemCensus& census) override { census.Stack(*this, _carrys); }

 private:
  void DoPath(glm::vec3 target, OnPathArrived onPathArrived);
  void OnPathCompeleted(const Path& path);
  void CheckLastPoint();
  void GoBack();
  void OnCompeleted();
  void SetAnimBool(const char* name, bool value);
  // Gives every item still carried back to its pool (a donor leaving with its clothes).
  void ReturnCarrys();

  Ref<PathFinder> _seeker;
  glm::vec3 _targetPoint{0.0f};
  PathFollow _walk;
  OnPathArrived _onPathArrived;
  ItemStack _carrys;  // clothes brought along, in the hands
  bool _ready = false;
  Ref<GameObject> _home;  // pool bookkeeping, kept across recycling
};

}  // namespace suds
