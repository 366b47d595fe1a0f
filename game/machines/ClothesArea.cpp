/*
 * Turns a carrier's stay in the volume into one bulk transfer: the carrier says how many items
 * fit, then pulls that many from the machine's OutCells.
 */
#include "machines/ClothesArea.h"

#include "carry/Role.h"
#include "core/CarryItem.h"
#include "machines/DryMachine.h"
#include "machines/WashingArea.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "presentation/AudioMgr.h"

namespace suds {

void ClothesArea::OnTriggerStay(Collider* other) {
  DryMachine* machine = _dryMachine.Get();
  Role* role = machine ? CarrierOfBody(other, false) : nullptr;
  // The count check holds only during a transfer, since the count is 0 again once TakeFrom
  // returns.
  if (!role || _clothesInPop > 0) return;
  _player = role;
  _clothesInPop = role->TryGetCarry(machine->OutCells.Count(), machine->outType);
  if (_clothesInPop <= 0) {
    _clothesInPop = 0;
    return;
  }
  if (other->gameObject()->CompareTag("Player")) AudioMgr::PlayClothesGot();
  role->TakeFrom(machine->OutCells, _clothesInPop);
  _clothesInPop = 0;
}

}  // namespace suds
