#pragma once
// MachineCell: the base of every station on the shop floor (washers, benches, counters, item
// sources, the upgrade desk). Read this first, then MachineMgr.h (the registry that decides lock
// states), then the kinds: DryMachine.h, ClothesCreator.h, BuyArea.h, UpgradeMachine.h.
//
// [SECTION] What it gives
//   the data every machine shares (its table row, lock state and working state) and the virtual
//   interface through which carriers, customers and managers ask a machine where to stand, what
//   it takes, what it gives and whether it is full. The base answers "nothing here".
//
// [SECTION] Lock-state looks. The machine's Animator is driven with four parameters:
//   "showMoney" (trigger)        became purchasable: show the buy pad
//   "appear" (trigger)           became active: show the model and its working areas
//   "abruptShowMoney" (bool)     start-up, already purchasable: jump to the pad look
//   "abruptApear" (trigger)      start-up, already active: jump to the active look
//
// Subclasses that override one CheckPutFull overload must say `using MachineCell::CheckPutFull;`
// so the other one stays visible (clang's -Woverloaded-virtual).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "data/Enums.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Animator;
class BuyArea;
class GameObject;
struct MachineDataCell;

class MachineCell : public Component {
  SUDS_COMPONENT(MachineCell)
 public:
  // [SECTION] Data. Id is placed; the rest comes from the machine's table row (LoadData).
  int32_t Id = 0;                        // content: unique among placed machines; its table row's Id
  std::string Name;
  int32_t Price = 0;                     // 0 or less: free, activates itself once offered
  std::vector<int32_t> UnlockId;         // prerequisite machine ids; 0 entries are ignored
  MachineType Type = MachineType::Null;
  int32_t Maxout = 0;                    // output stack capacity
  int32_t Maxput = 0;                    // input capacity (batch size of a washer)
  int32_t Shopper = 0;                   // customer group opened while active; 0 for none
  float MaxShopper = 0;
  int32_t GroupId = 0;                   // shop area
  float ShopperFrequency = 0;
  MachineState State = MachineState::Idle;  // never saved; starts Idle
  Ref<GameObject> Cameratarget;          // content, optional: where OnActive points the camera

  void DeclareFields(FieldList& fields) override;
  // Animation events: "OnActive"; "PopTip", the first opening of a bench that has a tip panel.
  bool OnMessage(const std::string& method) override;

  // [SECTION] Hooks. Every override runs the base Start first.
  void Start() override;

  // [SECTION] The machine interface; the base answers for a machine that takes and gives nothing.
  virtual void LoadData(const MachineDataCell& data);  // copies the row's fields, not Id
  virtual void OnInit() {}
  virtual void Unlock();                               // activates through the registry
  virtual int GetOutCount() { return 0; }
  virtual bool CheckOutCount() { return false; }
  virtual glm::vec3 GetOutCellPos() { return glm::vec3(0.0f); }
  virtual glm::vec3 GetPutCellPos() { return glm::vec3(0.0f); }
  virtual glm::vec3 GetTargetPos(CarryType /*carryType*/) { return glm::vec3(0.0f); }
  virtual void OnActive();
  virtual bool CheckPutFull(CarryType /*type*/) { return true; }
  virtual bool CheckPutFull() { return false; }
  virtual bool CheckOutFull() { return false; }
  virtual bool HaveOutcome() { return false; }
  virtual CarryType GetOutcomeType() { return CarryType::Empty; }
  virtual CarryType GetIncomeType() { return CarryType::Empty; }

  // [SECTION] Lock state, driven by the registry.
  // Start-up only: the saved state, shown without its transition; then OnInit.
  void Init(MachineLockState state);
  // Shows the registry's current lock state if it changed since the last look.
  void OnMgrStateEvent();
  MachineLockState LockState() const { return _lockState; }
  BuyArea* GetBuyArea() const { return _buyArea.Get(); }

 protected:
  // The object's animation controller; null when the object has none (a log line, no looks).
  Animator* FindAnimator();

  Ref<Animator> _anim;
  MachineLockState _lockState = MachineLockState::Disabled;
  Ref<BuyArea> _buyArea;   // content, optional: the machine's buy pad
  bool _needTip = false;   // content: OnActive flies the camera to Cameratarget
  bool _animWarned = false;
};

}  // namespace suds
