#pragma once
// PlayerController: the player's character. Read Role.h first (the pile it carries).
//
// [SECTION] What it does each frame (Update)
//   the "Holding" flag; drag steering from the primary pointer (the press sets the anchor, any
//   offset from it walks at full speed: screen right -> +x, screen up -> +z); gravity; turning
//   toward the walk; "Walk"; the "max" indicator when the hands are full. Nothing moves while
//   GameMgr::PlayerOperability is false.
//
// [SECTION] The purse
//   The money is the save record's Money; _CreditText shows it shortened ("1.2K"). TryPay pays what
//   it can, TryPayUpgrade all or nothing. The file is written only at the save points.
//
// [SECTION] Benches (read machines/IroningMachine.h)
//   TryIroning, TrySewing, TryCleanShoes, TryCleanBags start work at a bench: the player glides to
//   the bench's PlayerRoot, faces its way and sets its work flag; walking pauses the bench and ends
//   the work, and so does the bench when its work runs out.
#include <string_view>

#include <glm/vec3.hpp>

#include "carry/Role.h"
#include "platform/Ref.h"

namespace suds {

class Animator;
class CharacterMover;
class IroningMachine;
class MachineCell;
class Text;

class PlayerController : public Role {
  SUDS_COMPONENT(PlayerController)
 public:
  static constexpr float kGravity = 2.0f;     // units per second squared
  static constexpr float kTurnRate = 20.0f;   // interpolation factor per second toward the walk
  static constexpr float kBenchGlideSeconds = 0.1f;

  Ref<GameObject> animObj;   // the model with the animation controller
  Ref<Text> _CreditText;     // the money display
  Ref<GameObject> _maxTip;   // the "max" indicator over the player
  glm::vec3 touchFirst{0.0f};   // screen position where the current drag started
  glm::vec3 touchSecond{0.0f};  // screen position of the finger this frame

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void Update() override;

  // Start-up: reads the save record again, marks this carrier as the player, shows the money.
  void Init();
  // Pays as much of payAmount as the purse holds; returns what was paid. Never below zero.
  int TryPay(int payAmount);
  // Pays price only if the purse holds it all.
  bool TryPayUpgrade(int price);
  float GetMoneyAmount();
  void GetMoney(int amount) override;
  bool CheckMove() override;  // the "Walk" flag
  // Sheets and carpets one at a time; everything else up to WorkerMgr's PlayerCarryAmount.
  int TryGetCarry(int clothesNum, CarryType type) override;
  // The hands' upgrade level (at least one: a one-at-a-time kind is always taken).
  int CarryLimit() override;
  void PlayAudioOnCarryToDryMachine() override;

  bool TryIroning(IroningMachine* machine);
  bool TrySewing(IroningMachine* machine);
  bool TryCleanShoes(IroningMachine* machine);
  bool TryCleanBags(IroningMachine* machine);
  // Clears the four work flags.
  void StopWork();

  // [SECTION] Flags, as the animation controller holds them (tests read them here too)
  bool GetFlag(std::string_view name) const;
  Animator* animator() const;

 private:
  void SetMoney(int num);
  void SetFlag(std::string_view name, bool value);
  bool IsWorking() const;
  const bool* FlagSlot(std::string_view name) const;
  // Starts work at `bench` under the work flag `flag`: refused when there is nothing to work on
  // or its out stack is full
  // (with needsPutItems, an item already on the board does not count); glides to its PlayerRoot,
  // keeping the player's height when keepHeight.
  bool StartBenchWork(IroningMachine* bench, std::string_view flag, bool needsPutItems, bool keepHeight);
  // Steps 1 to 3 of a walk: fall, move, turn.
  void MoveToward(const glm::vec3& direction);

  Ref<Animator> _animator;
  Ref<CharacterMover> _characterCtl;
  Ref<MachineCell> _currIroningMachine;  // the bench last worked at
  glm::vec3 _moveDirection{0.0f};        // only y is used: the fall speed
  // Flags kept here as well, so a player without a model still answers CheckMove.
  bool _walk = false, _holding = false, _ironing = false, _sewing = false, _cleanShoes = false,
       _cleanBags = false;
};

}  // namespace suds
