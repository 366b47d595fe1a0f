/*
 * Runs one customer from arrival to departure. Init sets the order and hands the customer to
 * ShopperMgr; DoPath requests a path, FixedUpdate walks it and CheckLastPoint runs the arrival
 * callback. OnEnterTrigger opens the order, after which GetClothes stacks delivered items and the
 * CarryIntoHands coroutine raises them one by one. Once the full amount is raised, CompleteOrder
 * pays through the stored callback and asks ShopperMgr to remove the customer. A walk requested
 * with readyEnd finishes in OnMoveCompelete, which gives up the items and the object.
 */
#include "customers/Customer.h"

#include <algorithm>
#include <climits>

#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "platform/nav/PathFollow.h"
#include "customers/ShopperMgr.h"
#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"

namespace suds {

// Paths do not always match the enum names (SewingClothes uses SewingCloth), so they cannot be
// built from them. Null means the kind has no icon, and Init then leaves the sprite alone.
const char* DemandIconPath(CarryType type) {
  switch (type) {
    case CarryType::CleanClothes: return "UI/DemandIcon/CleanClothes";
    case CarryType::IroningClothes: return "UI/DemandIcon/IroningClothes";
    case CarryType::SewingClothes: return "UI/DemandIcon/SewingCloth";
    case CarryType::PackageClothes: return "UI/DemandIcon/PackageClothes";
    case CarryType::CleanShoes: return "UI/DemandIcon/CleanShoes";
    case CarryType::DryShoes: return "UI/DemandIcon/DryShoes";
    case CarryType::CleanBag: return "UI/DemandIcon/CleanBag";
    case CarryType::CleanSheets: return "UI/DemandIcon/CleanSheet";
    case CarryType::CleanCarpet: return "UI/DemandIcon/CleanCarpet";
    case CarryType::BluePrintCloth: return "UI/DemandIcon/PrintCloth_Blue";
    case CarryType::RedPrintCloth: return "UI/DemandIcon/PrintCloth_Red";
    default: return nullptr;
  }
}

void Customer::DeclareFields(FieldList& fields) {
  fields("_ClothesRoot", _ClothesRoot);
  fields("_AmountText", _AmountText);
  fields("Icon", Icon);
  fields("_Bubble", _Bubble);
  fields("_charactorAnim", _charactorAnim);
  fields("_moveSpeed", _moveSpeed);
}

// A revived copy is not constructed again, so state that play changes has to be put back here. If
// _paid stayed true, for example, CompleteOrder would return at once and the next customer would
// neither pay nor be removed.
void Customer::OnRecycled() {
  // Template references point into this copy's own tree, which was renewed with it.
  _ClothesRoot.Rebind();
  _AmountText.Rebind();
  Icon.Rebind();
  _Bubble.Rebind();
  _charactorAnim.Rebind();
  IsVip = false;
  _onPathArrived = nullptr;
  _callBack = nullptr;
  _ready = false;
  _amount = 0;
  // _data keeps its room: Init assigns the row before anything reads it.
  _carrys.Clear();
  _carrys.SetAnchor(nullptr);
  _carrys.SetCapacity(ItemStack::kMaxItems);
  _carrys.SetFirstSlot(0);
  _carrys.RenewToken();  // glides still under way for the last customer land nowhere
  _readyEnd = false;
  _seeker = nullptr;
  _targetPoint = glm::vec3(0.0f);
  _walk.End();
  _laid = 0;
  _raised = 0;
  _raising = false;
  _paid = false;
}

// [SECTION] Start and walking

void Customer::Init(const ShopperDataCell& data) {
  _data = data;
  _amount = world().random().Range(data.MinCarry, data.MaxCarry + 1);
  _carrys.SetCapacity(_amount);
  UpdateBubble();
  if (GameObject* bubble = _Bubble.Get()) bubble->SetActive(false);
  _seeker = gameObject()->GetComponent<PathFinder>();
  if (!_seeker) {
    Log::Error("Customer %s: the path-finding component is missing; it stays where it is", name().c_str());
    return;
  }
  // Comes after _seeker is set, because DoPath starts no walk without it.
  ShopperMgr::Instance().NewCustomerDoPath(this, false);
  if (Image* icon = Icon.Get())
    if (const char* path = DemandIconPath(_data.DemandType)) icon->SetSprite(path);
}

void Customer::DoPath(glm::vec3 target, bool readyEnd, OnPathArrived onPathArrived) {
  // Replaces any callback still waiting from an earlier walk, which then never runs.
  _onPathArrived = std::move(onPathArrived);
  _targetPoint = target;
  PathFinder* seeker = _seeker.Get();
  if (!seeker) return;
  _readyEnd = readyEnd;
  RequestPath(*seeker, this, transform().position(), target, &Customer::OnPathCompeleted);
}

void Customer::OnPathCompeleted(const Path& path) {
  _walk.Begin(path);
  SetAnimBool("Hurry", false);
  // A path with no waypoints ends the walk at once.
  CheckLastPoint();
}

void Customer::FixedUpdate() {
  if (_walk.Walking()) {
    const float dt = world().time().deltaTime;
    const glm::vec3 pos = transform().position();
    const WalkStep s = StepTowardWaypoint(pos, _walk.Waypoint(), _moveSpeed * dt, kArriveDistance);
    // A snapped customer stands on the waypoint when its arrival runs; a last stride is taken
    // after it, so a walk the arrival starts sets off from where the customer stood.
    if (s.snapped) transform().SetPosition(s.to);
    if (s.reached) {
      _walk.Advance();
      CheckLastPoint();
    }
    // Adds only the stride, so a change the arrival made to the position is kept.
    if (!s.snapped) transform().localPosition += s.to - pos;
    transform().SetRotation(TurnToward(transform().rotation(), s.facing, 2.0f * _moveSpeed * dt));
  }
  FaceBubble();
  // Written on every fixed step, so the Walk value set by Ready or CompleteOrder lasts only until
  // the next one.
  SetAnimBool("Walk", !_walk.stopped);
  SetAnimBool("Holding", Holding());
}

void Customer::CheckLastPoint() {
  if (!_walk.AtEnd()) return;
  // Ended before the callback runs, so that a walk the callback begins is not ended here.
  _walk.End();
  // Taken out first: the callback may start the next walk with a callback of its own.
  if (OnPathArrived arrived = std::move(_onPathArrived)) {
    _onPathArrived = nullptr;
    arrived();
  }
  if (_readyEnd) {
    OnMoveCompelete();
  } else if (gameObject()->activeInHierarchy()) {
    StartCoroutine(WaitToHurry());
  }
}

Routine Customer::WaitToHurry() {
  co_await WaitForSeconds(world().random().Range(1.0f, 1.5f));
  // A customer who holds something by the end of the random wait of 1 to 1.5 seconds does not
  // start to hurry.
  if (!Holding()) SetAnimBool("Hurry", true);
}

// [SECTION] At the counter

void Customer::OnEnterTrigger(EnterReceptionCallBack action) {
  // Stored before the order opens, since GiveMoney pays through it.
  _callBack = std::move(action);
  Ready();
}

void Customer::Ready() {
  SetBubbleOnReady();
  // Until this is set, CheckGetClothes answers 0 and so grants no items.
  _ready = true;
  SetAnimBool("Walk", false);
}

void Customer::SetBubbleOnReady() {
  if (GameObject* bubble = _Bubble.Get()) bubble->SetActive(true);
}

void Customer::UpdateBubble() {
  if (Text* text = _AmountText.Get()) text->SetText(std::to_string(HeldCount()) + "/" + std::to_string(_amount));
}

// Only answers how many items the customer would accept; nothing is taken. With an order of 5, 3
// held and 4 offered, the answer is 2.
int Customer::CheckGetClothes(int clothesNum, CarryType type) {
  if (type != _data.DemandType || clothesNum <= 0) return 0;
  const int want = _amount - HeldCount();
  return want > 0 && _ready ? std::min(want, clothesNum) : 0;
}

bool Customer::TryGetClothes(const std::vector<CarryItem*>& clothes) {
  // The first item stands for the whole batch, so a batch must be of one kind.
  if (clothes.empty() || !clothes.front() || clothes.front()->Type != _data.DemandType) return false;
  GetClothes(clothes);
  return true;
}

void Customer::GetClothes(const std::vector<CarryItem*>& clothes) {
  if (clothes.empty() || !clothes.front() || clothes.front()->Type != _data.DemandType) return;
  for (CarryItem* item : clothes) _carrys.Push(item);
  UpdateBubble();
  // A run already going picks the new items up; otherwise one starts at the first not yet raised.
  if (!_raising && gameObject()->activeInHierarchy()) StartCoroutine(CarryIntoHands(_raised));
  SetAnimBool("Holding", Holding());
  SetAnimBool("Hurry", false);
}

// Raises one item per interval and looks for new ones after each wait. With an order of 3 and 2
// delivered, it raises items 0 and 1 and stops; the next delivery restarts it at _raised = 2, and
// the order completes after that item's wait.
Routine Customer::CarryIntoHands(int index) {
  _raising = true;
  for (int i = index;; ++i) {
    if (i < HeldCount()) {
      if (CarryItem* item = _carrys.At(i)) {
        _carrys.SetAnchor(_ClothesRoot.Get(), gameObject());
        // Slots are counted apart from the index, so a missing item leaves no gap in the hands.
        _carrys.GlideTo(item, _laid++, world().tweens(), kRaiseGlide);
      }
      _raised = i + 1;
    }
    co_await WaitForSeconds(kRaiseInterval);
    const int next = i + 1;
    if (next >= _amount) {
      _raising = false;
      CompleteOrder();
      co_return;
    }
    if (next >= HeldCount()) break;
  }
  _raising = false;
}

void Customer::CompleteOrder() {
  if (_paid) return;
  // Set before the payment callback runs, so a call that comes back here cannot pay twice.
  _paid = true;
  if (GameObject* bubble = _Bubble.Get()) bubble->SetActive(false);
  GiveMoney();
  RemoveCustomer();
  SetAnimBool("Walk", true);
  SetAnimBool("Holding", Holding());
  SetAnimBool("Hurry", false);
}

void Customer::GiveMoney() {
  long long money = 0;
  _carrys.ForEachItem([&](CarryItem& item) { money += GameMgr::GetCarryPrice(item.Type); });
  // The callback takes an int, so the sum is built wider and capped: 3,000,000,000 would be paid
  // as 2,147,483,647. The items stay in the stack until the customer has walked off.
  money = std::min<long long>(money, INT_MAX);
  if (money > 0 && _callBack) _callBack(static_cast<int>(money));
}

void Customer::RemoveCustomer() { ShopperMgr::Instance().RemoveCustomer(_data.DemandType, this); }

void Customer::OnMoveCompelete() {
  GameMgr* mgr = GameMgr::Current();
  _carrys.ForEachItem([&](CarryItem& item) {
    if (mgr) {
      mgr->StoreCarryItem(item.gameObject(), _data.DemandType);
    } else {
      world().Destroy(item.gameObject());
    }
  });
  // Items are handed back and forgotten before Dispose, so the stack no longer refers to them when
  // the customer's object is given up.
  _carrys.Clear();
  Dispose();
}

void Customer::SetHome(GameObject* home) { _home = home; }

// With a home the object waits there as a spare; without one it is destroyed.
void Customer::Dispose() {
  if (GameObject* home = _home.Get()) {
    world().Recycle(gameObject(), home);
  } else {
    world().Destroy(gameObject());
  }
}

CarryType Customer::GetDemandType() { return _data.DemandType; }

std::vector<CarryItem*> Customer::HeldItems() const { return _carrys.Items(); }

// Holds the bubble at one fixed world rotation however the customer turns.
void Customer::FaceBubble() {
  GameObject* bubble = _Bubble.Get();
  if (!bubble) return;
  Transform& turned = bubble->transform();
  const GameObject* parent = bubble->parent();
  const glm::quat parentTurn = parent ? parent->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // A waiting customer stands still: writing the same rotation would only mark the bubble moved.
  if (parentTurn == _bubbleParentTurn && turned.localRotation.value() == _bubbleLocalTurn) return;
  turned.SetRotation(_bubleRatation);
  _bubbleParentTurn = parentTurn;
  // Read back after SetRotation, because the local turn follows from the parent's. The check above
  // then notices both a turned parent and a bubble rotated by other code.
  _bubbleLocalTurn = turned.localRotation;
}

void Customer::SetAnimBool(const char* name, bool value) {
  // A customer without an animator skips the call, so callers need no check of their own.
  if (Animator* anim = _charactorAnim.Get()) anim->SetBool(name, value);
}

}  // namespace suds
