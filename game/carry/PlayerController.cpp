/*
 * Turns pointer drags into walking, keeps the purse in the save record and starts work at benches.
 * StartBenchWork raises a work flag and remembers the bench; a later drag in Update reads both to
 * idle the bench, then clears the flags. Earning and paying go through SetMoney, which keeps the
 * label in step with the record, and book their own ledger entries. Start finds the animation
 * controller and the mover, and the rest works without either.
 */
#include "carry/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>

#include "core/CreditLedger.h"
#include "shop/GameMgr.h"
#include "save/SaveSystem.h"
#include "machines/IroningMachine.h"
#include "machines/MachineCell.h"
#include "platform/Animator.h"
#include "platform/CharacterMover.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "presentation/AudioMgr.h"
#include "presentation/NumberTool.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

bool IsOneAtATime(CarryType type) {
  return type == CarryType::DirtySheet || type == CarryType::DirtyCarpet || type == CarryType::CleanSheets ||
         type == CarryType::CleanCarpet;
}

}  // namespace

void PlayerController::DeclareFields(FieldList& fields) {
  Role::DeclareFields(fields);
  fields("animObj", animObj);
  fields("_CreditText", _CreditText);
  fields("_maxTip", _maxTip);
}

void PlayerController::Start() {
  Role::Start();
  // With no model set, the search starts at the player's own object. Both lookups may come back
  // null: SetFlag then only stores the flag, and MoveToward shifts the transform directly.
  GameObject* model = animObj.Get() ? animObj.Get() : gameObject();
  _animator = model->GetComponentInChildren<Animator>(true);
  if (!_animator) Log::Warn("%s: no animation controller found; its flags are kept without one", name().c_str());
  _characterCtl = gameObject()->GetComponent<CharacterMover>();
  if (!_characterCtl) Log::Warn("%s: no CharacterMover; it moves without collisions", name().c_str());
}

void PlayerController::Update() {
  // Stands before the operability check, so the flag stays current while control is taken away.
  // CheckEmpty also drops destroyed items from the pile here.
  SetFlag("Holding", !CheckEmpty());
  if (GameMgr* mgr = GameMgr::Current(); mgr && !mgr->PlayerOperability) return;

  const Input& input = world().input();
  if (input.GetMouseButtonDown()) touchFirst = glm::vec3(input.mousePosition(), 0.0f);

  bool walking = false;
  if (input.GetMouseButton()) {
    touchSecond = glm::vec3(input.mousePosition(), 0.0f);
    glm::vec3 direction(touchSecond.x - touchFirst.x, 0.0f, touchSecond.y - touchFirst.y);
    // A press without movement gives a zero vector, which has no direction to normalize. Example:
    // a press at (100, 200) dragged to (103, 204) gives (3, 0, 4), normalized to (0.6, 0, 0.8).
    if (glm::dot(direction, direction) > 0.0f) {
      MoveToward(glm::normalize(direction));  // the drag's length is ignored: full speed
      // _currIroningMachine still names the last bench after work has ended, so the flags decide
      // whether it may be set idle. The test comes before StopWork, which clears those flags.
      if (IsWorking()) {
        if (MachineCell* bench = _currIroningMachine.Get()) bench->State = MachineState::Idle;
      }
      StopWork();
      walking = true;
    }
  }
  SetFlag("Walk", walking);
  if (GameObject* tip = _maxTip.Get()) tip->SetActive(CarryCount() >= WorkerMgr::Instance().PlayerCarryAmount);
}

void PlayerController::MoveToward(const glm::vec3& direction) {
  const float t = world().time().deltaTime;
  CharacterMover* mover = _characterCtl.Get();
  auto move = [&](const glm::vec3& motion) {
    if (mover) {
      mover->Move(motion);
    } else {
      transform().SetPosition(transform().position() + motion);
    }
  };
  if (mover && !mover->isGrounded()) {
    // Never reset: the fall speed carries over to the next time the character leaves the floor.
    _moveDirection.y -= kGravity * t;
    move(glm::vec3(0.0f, _moveDirection.y * t, 0.0f));
  }
  move(direction * WorkerMgr::Instance().PlayerMoveSpeed * t);
  const glm::quat target = Transform::LookRotation(direction);
  // The clamp keeps slerp from overshooting on long frames: t = 0.02 covers 0.4 of the remaining
  // turn, and t = 0.05 or more completes it at once.
  const float factor = std::clamp(kTurnRate * t, 0.0f, 1.0f);
  transform().SetRotation(glm::slerp(transform().rotation(), target, factor));
}

void PlayerController::Init() {
  LoadGameSaveData();
  Isplayer = true;
  SetMoney(SaveData().Money);
}

void PlayerController::SetMoney(int num) {
  SaveData().Money = num;
  if (Text* label = _CreditText.Get()) label->SetText(NumberTool::DoubleToKMB(static_cast<double>(num), 2));
}

int PlayerController::TryPay(int payAmount) {
  // A non-positive amount pays nothing: paying -5 must not hand the player 5 credits.
  if (payAmount <= 0) return 0;
  const int money = SaveData().Money;
  // A purse of 30 asked for 50 pays 30 and ends at 0. The max makes a balance below zero pay
  // nothing rather than a negative amount.
  const int paid = money >= payAmount ? payAmount : std::max(money, 0);
  SetMoney(money - paid);
  CreditLedger::Instance().spent += paid;
  return paid;
}

bool PlayerController::TryPayUpgrade(int price) {
  // A negative price would raise the balance in the subtraction below, so it is refused; a price
  // of 0 succeeds and leaves a purse of 0 or more unchanged.
  if (price < 0) {
    Log::Warn("%s: refused a negative price %d", name().c_str(), price);
    return false;
  }
  const int money = SaveData().Money;
  if (money < price) return false;
  SetMoney(money - price);
  CreditLedger::Instance().spent += price;
  return true;
}

float PlayerController::GetMoneyAmount() { return static_cast<float>(SaveData().Money); }

void PlayerController::GetMoney(int amount) {
  // Widened, then held inside the purse's range: a full purse stays full instead of wrapping.
  const int64_t sum = static_cast<int64_t>(SaveData().Money) + amount;
  const int64_t held = std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max());
  // Books what the purse really gained, and must run before SetMoney replaces the old balance.
  // With 2147483600 held, an amount of 100 stops at 2147483647 and books 47.
  CreditLedger::Instance().toPurse += held - SaveData().Money;
  SetMoney(static_cast<int>(held));
}

bool PlayerController::CheckMove() { return _walk; }

int PlayerController::TryGetCarry(int clothesNum, CarryType type) {
  const CarryType held = GetCarryType();
  if (held != CarryType::Empty && held != type) return 0;
  // Room left, cut to what was asked: with a carry amount of 5 and 3 items held, a request for 4
  // yields 2. The one-at-a-time kinds use a limit of 1 whatever the upgrade level.
  const int limit = IsOneAtATime(type) ? 1 : WorkerMgr::Instance().PlayerCarryAmount;
  return std::min(limit - CarryCount(), clothesNum);
}

int PlayerController::CarryLimit() { return std::max(1, WorkerMgr::Instance().PlayerCarryAmount); }

void PlayerController::PlayAudioOnCarryToDryMachine() { AudioMgr::PlayClothesIntoDryMachine(); }

bool PlayerController::TryIroning(IroningMachine* machine) { return StartBenchWork(machine, "Ironing", false, false); }
bool PlayerController::TrySewing(IroningMachine* machine) { return StartBenchWork(machine, "Sewing", true, false); }
bool PlayerController::TryCleanShoes(IroningMachine* machine) {
  return StartBenchWork(machine, "CleanShoes", false, false);
}
bool PlayerController::TryCleanBags(IroningMachine* machine) { return StartBenchWork(machine, "CleanBags", false, true); }

bool PlayerController::StartBenchWork(IroningMachine* bench, std::string_view flag, bool needsPutItems,
                                      bool keepHeight) {
  if (!bench) return false;
  // Sewing works its cloth on the put stack; the others may have one item already on the board.
  const bool nothingToWork = bench->PutCells.Empty() && (needsPutItems || !bench->WorkingClothes);
  // A full out stack would be overfilled by the next item: the bench stopped for a reason.
  if (nothingToWork || bench->CheckOutFull()) return false;
  _currIroningMachine = bench;
  // Without a PlayerRoot work still starts, with the player where it stands. With one, the
  // position glides while the rotation is set at once.
  if (GameObject* spot = bench->PlayerRoot.Get()) {
    glm::vec3 target = spot->transform().position();
    if (keepHeight) target.y = transform().position().y;
    world().tweens().Move(gameObject(), target, kBenchGlideSeconds);
    transform().SetRotation(spot->transform().rotation());
  }
  SetFlag(flag, true);
  bench->StateChange(MachineState::Working);
  return true;
}

void PlayerController::StopWork() {
  SetFlag("Ironing", false);
  SetFlag("Sewing", false);
  SetFlag("CleanBags", false);
  SetFlag("CleanShoes", false);
}

bool PlayerController::IsWorking() const { return _ironing || _sewing || _cleanShoes || _cleanBags; }

// An unknown name gives null, which GetFlag reports as false and SetFlag passes on to the
// animation controller without storing.
const bool* PlayerController::FlagSlot(std::string_view name) const {
  if (name == "Walk") return &_walk;
  if (name == "Holding") return &_holding;
  if (name == "Ironing") return &_ironing;
  if (name == "Sewing") return &_sewing;
  if (name == "CleanShoes") return &_cleanShoes;
  if (name == "CleanBags") return &_cleanBags;
  return nullptr;
}

void PlayerController::SetFlag(std::string_view name, bool value) {
  // The flags are this object's own; FlagSlot is const only so GetFlag can share it.
  if (const bool* slot = FlagSlot(name)) *const_cast<bool*>(slot) = value;
  if (Animator* anim = _animator.Get()) anim->SetBool(name, value);
}

bool PlayerController::GetFlag(std::string_view name) const {
  const bool* slot = FlagSlot(name);
  return slot && *slot;
}

Animator* PlayerController::animator() const { return _animator.Get(); }

}  // namespace suds
