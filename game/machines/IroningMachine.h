#pragma once
// IroningMachine: the work bench (ironing, sewing, shoe and bag cleaning), where items are worked
// one at a time by the player standing at it or by the bench's hired worker. Read MachineCell.h
// first, then IroningMachineAreas.h (its two trigger volumes) and staff/Worker.h.
//
// [SECTION] The cycle
//   items of PutType glide 0.2 s from a carrier onto the put stack (PutCells: counted by
//   PutCells.Arriving() until they land); both stacks start one item up; while Working the
//   current item counts down leftTime and comes out on the out stack (OutCells) as OutType. The
//   ironing, shoe and bag benches lift the item off the put stack when they start it
//   (WorkingClothes); the sewing bench takes it off only when it finishes. The bench goes Idle
//   when its input runs out or its out stack is full, and ends the player's work then unless a
//   worker runs it. A hired worker restarts it by itself whenever there is input and room.
//
// [SECTION] Item time
//   fixed when the item before it finishes: 1 / the worker kind's rate with an active worker,
//   else the player's seconds from the config. The first item runs for the placed WashTime.
//
// [SECTION] Pausing
//   the player walking away sets State to Idle from outside; leftTime and WorkingClothes stay and
//   work resumes where it stopped. The bench notices the change and updates its looks.
#include <cstdint>
#include <vector>

#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "data/Enums.h"
#include "machines/MachineCell.h"
#include "platform/ComponentRegistry.h"
#include "platform/Ref.h"

namespace suds {

class CarryItem;
class Image;
class IroningOutArea;
class IroningPutArea;
class Role;
class Worker;

class IroningMachine : public MachineCell, public ItemHolder {
  SUDS_COMPONENT(IroningMachine)
 public:
  using MachineCell::CheckPutFull;

  static constexpr float kPutGlideSeconds = 0.2f;
  static constexpr float kOtherKindSeconds = 5.0f;  // item time of a bench with an unknown OutType

  Ref<suds::Worker> Worker;           // content, optional: the bench's worker (a type-qualified name: the field keeps its given name)
  Ref<Image> imgWashingProgress;      // found on _WashingProgress; fill 0..1 of the current item
  float leftTime = 0;                 // seconds left of the current item
  float WashTime = 1;                 // content: leftTime at start-up
  Ref<CarryItem> WorkingClothes;      // the item being worked (not for sewing)
  Ref<GameObject> OutRoot;            // content: base of the out stack
  Ref<GameObject> PutRoot;            // content: base of the put stack
  Ref<GameObject> PlayerRoot;         // content: where the player stands while working
  ItemStack PutCells;                 // input on PutRoot; handed over items join when they land
  ItemStack OutCells;                 // finished items on OutRoot
  CarryType PutType = CarryType::CleanClothes;    // content
  CarryType OutType = CarryType::IroningClothes;  // content

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  // The put stack (against Maxput), the item being worked, the out stack (against Maxout).
  void CountHeldItems(ItemCensus& census) override;
  void Update() override;

  int GetOutCount() override { return OutCells.Count(); }
  bool CheckOutCount() override { return !OutCells.Empty(); }
  bool HaveOutcome() override { return !OutCells.Empty(); }
  glm::vec3 GetOutCellPos() override;
  glm::vec3 GetPutCellPos() override;
  bool CheckPutFull() override;
  bool CheckOutFull() override { return OutCells.Count() >= Maxout; }
  CarryType GetOutcomeType() override { return OutType; }
  CarryType GetIncomeType() override { return PutType; }

  // Takes what fits of PutType from the carrier onto the put stack.
  void GetClothes(Role* player);
  // Sets the state and its looks: "work", the progress holder, the worker's animation.
  void StateChange(MachineState machineState);

  // Whether the bench has an active (hired) worker.
  bool HasActiveWorker() const;
  // Whether the bench lifts its item off the put stack when it starts it (all but sewing).
  bool TakesItemAtStart() const;
  float WorkTime() const { return _workTime; }
  IroningPutArea* PutArea() const { return _putArea.Get(); }
  IroningOutArea* OutArea() const { return _outArea.Get(); }

 protected:
  void StartItemIfFresh();
  void FinishItem();
  // The finished object for this bench's kind, laid on OutCells; null when nothing came out.
  CarryItem* MakeOutput();
  CarryItem* NewPooledItem(CarryType type);
  // Seconds of the next item, by OutType and who works.
  float NextItemSeconds() const;
  void ShowProgress();

  Ref<IroningPutArea> _putArea;       // content
  Ref<IroningOutArea> _outArea;       // content
  float _workTime = 1;                // full time of the current item
  Ref<GameObject> _WorkingClothRoot;  // content: where the worked item lies
  Ref<GameObject> _WashingProgress;   // content: holder of the progress image, shown while working
  Ref<GameObject> _Iron;              // content, optional: the iron prop of an ironing bench
  MachineState _shownState = MachineState::Idle;  // the state the looks were last set for
  std::vector<CarryItem*> _handed;  // one hand-over's items, kept so bringing allocates once
};

// Registers the bench classes (IroningMachine, its two areas, the bench Worker) with a prefab and
// level registry; core/Game.cpp calls it with the rest of the game's classes.
void RegisterBenchComponents(ComponentRegistry& registry);

}  // namespace suds
