#pragma once
// OnlineMachine: the machine that earns money while the game is closed. Read MachineCell.h first;
// customers/DonateMachine.h builds the donation box on it.
//
// [SECTION] Money. The save record's DonationCredit is the money waiting on the machine and
//   OnlineMahcineTimeStamp the last full collection, unlocking or end of a game. At each start an
//   active machine adds OnlineMachineProfit (config) per minute since the stamp, up to Maxput, and
//   lays the whole credit out as a pile of money objects under _moneyRoot (eight a layer, four
//   columns by two rows). The player entering the volume on the machine's own object collects it:
//   the objects fly to the money display and pay the player on landing; once the pile is empty
//   and the last credits have landed the stamp moves to now and the save is written.
//
// [SECTION] One family, one credit: every machine of this class and its subclasses shares the two
//   save fields, so a shop places only one of them.
#include <cstdint>
#include <string>
#include <vector>

#include "customers/MoneyPile.h"
#include "machines/MachineCell.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class Collider;
class Money;
class Text;

class OnlineMachine : public MachineCell {
  SUDS_COMPONENT(OnlineMachine)
 public:
  static constexpr int kBigPile = 30;         // above this a step takes count / 30 objects
  static constexpr float kFlySeconds = 0.2f;  // a collected object's flight to the display

  void DeclareFields(FieldList& fields) override;
  void OnInit() override;
  void Unlock() override;
  void OnTriggerEnter(Collider* other) override;

  // Lays `Amount` credits on the pile, at most Money::MaxAmount an object, and refreshes the label.
  void CreatMoney(int Amount);
  // "credit/Maxput" as the label shows it.
  std::string ProfitText() const;

  // [SECTION] For tests and the frontend
  int PileCount() const { return _Money.Count(); }
  bool InPop() const { return _inPop; }
  std::vector<Money*> PileObjects() const { return _Money.Objects(); }

 protected:
  // The money earned since the stamp, up to Maxput, added to the credit and laid out.
  void AddOfflineProfit();
  void UpdateProfitTag();
  Routine GiveMoney(float interval);
  // Takes the top object off the pile and sends it flying to the money display.
  void PopOne();

  float _interval = 60.0f;          // for subclasses: the donation box's donor interval
  float _time = 0;                  // for subclasses: the donation box's timer
  Ref<GameObject> _moneyRoot;       // content: base of the money pile
  MoneyPile _Money;                 // the pile
  bool _inPop = false;              // a collection is running
  Ref<Text> _ProfitTag;             // content, optional: shows the credit and the capacity
};

}  // namespace suds
