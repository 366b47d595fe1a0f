#pragma once
// DryMachine: the batch machine (washer, shoe dryer, sheet and carpet cleaners, packaging). Read
// MachineCell.h first; its two trigger volumes are WashingArea.h (loading) and ClothesArea.h
// (unloading).
//
// [SECTION] The cycle
//   a carrier in the loading area hands over up to Maxput - clothesInWash items of putType; each
//   glides 0.2 s into the machine, then waits in PutCells. When a hand-over makes the load exactly
//   Maxput the wash runs for _workeTime (from the config, by machine Type). Finished items go to
//   the output stack OutCells only while it has room (Maxout); the rest wait, and the machine
//   stays Working, until carriers make room. A washer (outType CleanClothes) gives back the very
//   objects that went in; any other pair swaps each for a new pooled item of outType with the
//   input's colour.
#include <cstdint>
#include <utility>
#include <vector>

#include "carry/ItemCensus.h"
#include "carry/ItemStack.h"
#include "data/Enums.h"
#include "machines/MachineCell.h"
#include "platform/Ref.h"

namespace suds {

class CarryItem;
class ClothesArea;
class Image;
class MalfunctionCell;
class Role;
class Text;
class WashingArea;

class DryMachine : public MachineCell, public ItemHolder {
  SUDS_COMPONENT(DryMachine)
 public:
  using MachineCell::CheckPutFull;

  Ref<WashingArea> washingArea;     // found on _WashingAreaObj at the first frame
  Ref<ClothesArea> clothesArea;     // found on _ClothesAreaObj at the first frame
  Ref<Image> imgWashingProgress;    // found on _WashingProgress; fill 0..1 of the running wash
  float leftTime = 0;               // seconds left of the running wash
  int32_t clothesInWash = 0;        // items of this batch, counted from the hand-over
  CarryType putType = CarryType::DirtyClothes;  // content: the item type it takes
  CarryType outType = CarryType::CleanClothes;  // content: the item type it gives
  // content, optional: the repair spot; a machine without one never breaks. Hidden at start.
  Ref<MalfunctionCell> malfunctionCell;
  Ref<Text> CarryAmountTip;         // content: label on CarryAmountTipObj, "n/Maxput"
  Ref<GameObject> CarryAmountTipObj;  // content: holder of that label, shown for a partial load
  ItemStack OutCells;  // finished items on _Root_Clothes
  ItemStack PutCells;  // loaded items: they glide into the machine, then wait on _Washing_Clothes

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void Update() override;
  void LoadData(const MachineDataCell& data) override;
  // The load (against Maxput) and the finished items (against Maxout).
  void CountHeldItems(ItemCensus& census) override;

  int GetOutCount() override { return OutCells.Count(); }
  bool CheckOutCount() override { return !OutCells.Empty(); }
  bool HaveOutcome() override { return !OutCells.Empty(); }
  glm::vec3 GetOutCellPos() override;
  glm::vec3 GetPutCellPos() override;
  bool CheckPutFull() override { return clothesInWash >= Maxput; }
  bool CheckOutFull() override { return OutCells.Count() >= Maxout; }
  CarryType GetOutcomeType() override { return outType; }
  CarryType GetIncomeType() override { return putType; }

  // A carrier stands in the loading area.
  virtual void OnRoleStay(Role* role);
  // Starts the wash; true when it started.
  virtual bool TryStartWashClothes();
  // Called by the repair spot when the repair is done.
  void OnMainTainFinished();

  void StateChange(MachineState state);
  float WorkTime() const { return _workeTime; }
  GameObject* RootClothes() const { return _Root_Clothes.Get(); }
  GameObject* WashingClothes() const { return _Washing_Clothes.Get(); }

 protected:
  void PushCarryIntoMachine(const std::vector<CarryItem*>& items);
  // Moves what fits of the finished batch to the output stack; Idle once all of it is out.
  void FinishWash();
  // The item that comes out for `input`: the same object for a washer, else a new pooled one.
  CarryItem* Convert(CarryItem* input);
  void Break();
  void ShowAmountTip();

  Ref<GameObject> _WashingAreaObj;   // content: holder of the WashingArea volume
  Ref<GameObject> _ClothesAreaObj;   // content: holder of the ClothesArea volume
  Ref<GameObject> _WashingProgress;  // content: holder of the progress Image, shown while working
  Ref<GameObject> _ClearTip;         // content, optional: hint shown while finished items wait
  Ref<GameObject> _Root_Clothes;     // content: base of the output stack; put and out position
  Ref<GameObject> _Washing_Clothes;  // content: where loaded items wait during the wash
  float _workeTime = 0;              // from the config at LoadData, by Type
  // The load CarryAmountTip last showed, and the label it was written to.
  const Text* _tipLabel = nullptr;
  std::pair<int32_t, int32_t> _tipShown{-1, -1};
};

}  // namespace suds
