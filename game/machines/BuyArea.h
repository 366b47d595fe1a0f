#pragma once
// BuyArea: a machine's buy pad. Read MachineCell.h first.
//
// [SECTION] Paying
//   once the player has stood still on the pad, and _startbuyTime (0.3 s) after that, money flows
//   from the player's purse into the machine every frame, _unitCredits at a time (the full price
//   in about 1.5 s), the last payment cut to what is owed. What has been paid is kept per machine
//   in the save record's PayAmountForMachine, so a half-paid machine keeps its progress. When the
//   price is covered the machine is unlocked and the pad hides for good. Leaving the pad re-arms
//   the delay. Porters pay nothing: only the body named like the player's object counts.
//   A machine already active hides its pad at Init, whatever the record says was paid.
//
// [SECTION] Labels: ShowPrice holds a Text with "$" + the remaining price (NumberTool::DoubleToKMB,
//   2 digits); ShowProgress holds an Image whose fill is the paid fraction.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Collider;
class Image;
class MachineCell;
class PlayerController;
class Text;

class BuyArea : public Component {
  SUDS_COMPONENT(BuyArea)
 public:
  static constexpr float kStartBuyTime = 0.3f;
  static constexpr double kPaySeconds = 1.5;  // the full price takes this long at Init's frame rate

  Ref<PlayerController> player;   // the game manager's player, at Init
  float currTickNum = 0;          // paid into this machine so far, as shown
  Ref<GameObject> ShowPrice;      // content: holder of the price Text
  Ref<GameObject> ShowProgress;   // content: holder of the progress Image
  Ref<Text> moneyText;            // found on ShowPrice
  Ref<Image> moneyProgressImg;    // found on ShowProgress

  void DeclareFields(FieldList& fields) override;
  void Update() override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  // Called by the machine's first frame.
  void Init(MachineCell* machine);

  int32_t UnitCredits() const { return _unitCredits; }
  float StartBuyTime() const { return _startbuyTime; }
  PlayerController* Payer() const { return _player.Get(); }
  MachineCell* Machine() const { return _machine.Get(); }

 private:
  bool IsPlayerBody(Collider* other) const;
  void PayOneFrame();
  void ShowPaid(double paid);

  float _startbuyTime = kStartBuyTime;  // content, optional: delay before the first payment
  Ref<MachineCell> _machine;
  int32_t _unitCredits = 1;
  Ref<PlayerController> _player;        // the payer on the pad now
};

}  // namespace suds
