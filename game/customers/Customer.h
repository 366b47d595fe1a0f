#pragma once
// Customer: one customer (or, in the minivan area, one vehicle) made from a model template by
// ShopperMgr. Read ShopperMgr.h first, then this, then Reception.h.
//
// [SECTION] Life: Init takes an order size from its row and joins its kind's queue; it walks its
//   path on the navigation mesh (one step per physics step at 5 units/s); first in its queue and
//   inside the counter's customer volume it becomes ready and shows its bubble ("2/5"); the
//   counter hands it items, which it raises into its hands one per 0.1 s; with its order complete
//   it pays once through the counter's callback, walks out, gives its items back to their pool
//   and destroys itself.
//
// [SECTION] Raising runs. One run at a time raises the held items in order; a batch that arrives
//   while a run is going is picked up by that run, and a batch that arrives after a run ended
//   starts the next one at the first item not yet raised. So every item is raised once, and the
//   payment and the walk out happen once.
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "data/DataCells.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SmallFunction.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/PathFollow.h"

namespace suds {

class Animator;
class CarryItem;
class Image;
class Text;

// Inline callables: one of each is made per customer and walk, so they never touch the heap.
using OnPathArrived = SmallFunction<void(), 48>;
using EnterReceptionCallBack = SmallFunction<void(int money), 32>;

// Sprite path of the demand icon for a kind; null for a kind with no icon.
const char* DemandIconPath(CarryType type);

class Customer : public Component, public ItemHolder {
  SUDS_COMPONENT(Customer)
 public:
  static constexpr float kRaiseInterval = 0.1f;  // seconds between two items raised into the hands
  static constexpr float kRaiseGlide = 0.2f;     // an item's glide into the hands
  static constexpr float kArriveDistance = 0.1f;

  // [SECTION] Set on the template
  Ref<GameObject> _ClothesRoot;  // the hands
  Ref<Text> _AmountText;         // "held/wanted"
  Ref<Image> Icon;               // the wanted kind
  Ref<GameObject> _Bubble;       // holds Icon and _AmountText
  Ref<Animator> _charactorAnim;  // "Walk", "Holding", "Hurry" (the VIP also "Sit")
  bool IsVip = false;

  void DeclareFields(FieldList& fields) override;
  void FixedUpdate() override;
  // A recycled customer is a new one: nothing held, wanted, walked or paid.
  void OnRecycled() override;

  // [SECTION] Interface
  virtual void Init(const ShopperDataCell& data);
  // Walks to `target`; readyEnd marks the walk out; onPathArrived runs on arrival.
  void DoPath(glm::vec3 target, bool readyEnd, OnPathArrived onPathArrived);
  // The counter's call when this customer enters its volume first in its queue.
  void OnEnterTrigger(EnterReceptionCallBack action);
  // How many of clothesNum available items of `type` it takes now.
  int CheckGetClothes(int clothesNum, CarryType type);
  virtual bool TryGetClothes(const std::vector<CarryItem*>& clothes);
  virtual void GetClothes(const std::vector<CarryItem*>& clothes);
  virtual CarryType GetDemandType();
  int GetGroupId() const { return _data.AreaId; }
  // Pays the price of the held items that still exist through the counter's callback.
  void GiveMoney();
  virtual void RemoveCustomer();
  virtual void Ready();
  virtual void SetBubbleOnReady();
  virtual void OnMoveCompelete();
  void UpdateBubble();
  void CheckLastPoint();
  void OnPathCompeleted(const Path& path);

  // [SECTION] For tests and the frontend
  bool IsReady() const { return _ready; }
  int Amount() const { return _amount; }
  int HeldCount() const { return _carrys.Size(); }
  int RaisedCount() const { return _raised; }
  bool HasPaid() const { return _paid; }
  bool IsStanding() const { return _walk.stopped; }
  bool IsLeaving() const { return _readyEnd; }
  const ShopperDataCell& Data() const { return _data; }
  std::vector<CarryItem*> HeldItems() const;
  // [in] home: the holder this customer is recycled under when it leaves (null: destroyed).
  void SetHome(GameObject* home);
  // The hands, against the order's size.
  void CountHeldItems(ItemCensus& census) override { census.Stack(*this, _carrys); }

 protected:
  virtual Routine CarryIntoHands(int index);
  Routine WaitToHurry();
  void SetAnimBool(const char* name, bool value);
  // Keeps the bubble at _bubleRatation in the world however the customer turns.
  void FaceBubble();
  bool Holding() const { return _carrys.Size() > 0; }
  // The order is complete: bubble hidden, paid, sent away. Runs once.
  void CompleteOrder();
  // Leaves the game: back to its pool's holder as a spare copy, or destroyed with no pool.
  void Dispose();

  OnPathArrived _onPathArrived;
  EnterReceptionCallBack _callBack;
  bool _ready = false;
  int _amount = 0;
  ShopperDataCell _data;
  ItemStack _carrys;  // in held order; an item destroyed meanwhile keeps its place as a hole
  bool _readyEnd = false;
  float _moveSpeed = 5.0f;
  Ref<PathFinder> _seeker;
  glm::vec3 _targetPoint{0.0f};
  PathFollow _walk;
  glm::quat _bubleRatation{0.9848078f, 0.17364816f, 0.0f, 0.0f};  // (w, x, y, z): 20 degrees about x
  // The bubble's parent rotation and its own local rotation when it was last turned: while both
  // hold, turning it again would write the same value (zero: never turned).
  glm::quat _bubbleParentTurn{0.0f, 0.0f, 0.0f, 0.0f};
  glm::quat _bubbleLocalTurn{0.0f, 0.0f, 0.0f, 0.0f};
  int _laid = 0;           // items laid in the hands so far: the next one's slot
  int _raised = 0;         // items raised into the hands so far, in held order
  bool _raising = false;   // a raising run is going
  bool _paid = false;
  Ref<GameObject> _home;  // pool bookkeeping, kept across recycling
};

}  // namespace suds
