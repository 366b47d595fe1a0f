/*
 * Moves items on and off a carrier's pile and tracks the held kind alongside it. Items come in
 * through GetCarry, which sets the kind from the newcomer; TryGiveCarry picks one of two ways out,
 * popping from the top or sorting a mixed pile, and DeliveryAllCarry empties the pile. Since items
 * can be destroyed elsewhere, CheckEmpty prunes before it answers, and so may itself reset the
 * kind.
 */
#include "carry/Role.h"

#include <algorithm>

#include "core/CarryItem.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

bool IsShoeKind(CarryType type) { return type == CarryType::DirtyShoes || type == CarryType::WetShoes; }

bool IsPrintKind(CarryType type) { return type == CarryType::BluePrintCloth || type == CarryType::RedPrintCloth; }

void Role::DeclareFields(FieldList& fields) { fields("_CothesRoot", _CothesRoot); }

void Role::Start() {
  _pile.Clear();
  _carryType = CarryType::Empty;
}

void Role::PruneDestroyed() {
  _pile.Prune();
  if (_pile.Size() == 0) _carryType = CarryType::Empty;
}

bool Role::CheckEmpty() {
  PruneDestroyed();
  return _pile.Size() == 0;
}

int Role::CarryCount() const { return _pile.Count(); }

std::vector<CarryItem*> Role::CarryItems() const { return _pile.Items(); }

void Role::CarryItems(std::vector<CarryItem*>& out) const {
  out.clear();
  _pile.ForEachItem([&](CarryItem& item) { out.push_back(&item); });
}

float Role::CarryHeight() const {
  float height = 0;
  _pile.ForEachItem([&](const CarryItem& item) { height += item.Thickness; });
  return height;
}

void Role::CountHeldItems(ItemCensus& census) { census.Stack(*this, _pile, CarryLimit()); }

int Role::CheckMultipleCarry(CarryType type) const {
  int count = 0;
  _pile.ForEachItem([&](const CarryItem& item) { count += item.Type == type; });
  return count;
}

bool Role::CheckCarry(CarryType type) {
  if (CheckEmpty()) return false;
  // Printed cloth of either colour answers for both, so true here does not promise the asked
  // colour: GiveSorted may still find none and hand over nothing.
  if (IsPrintKind(type)) return IsPrintKind(_carryType);
  if (IsShoeKind(type)) return CheckMultipleCarry(type) > 0;
  return _carryType == type;
}

int Role::TryGetCarry(int /*clothesNum*/, CarryType /*type*/) { return 0; }

void Role::GetCarry(CarryItem* carry) {
  if (!carry) return;
  SetAnchor();
  _carryType = carry->Type;
  // joinOnArrival stays false, so the item joins the pile at once and CarryCount includes it while
  // it is still gliding.
  ItemStack::Glide glide;
  glide.seconds = kGlideSeconds;
  glide.upright = true;
  _pile.GlideIn(carry, world().tweens(), glide);
}

int Role::TakeFrom(ItemStack& from, int n) {
  int taken = 0;
  for (; taken < n; ++taken) {
    CarryItem* top = from.Pop();
    if (!top) break;
    GetCarry(top);
  }
  return taken;
}

void Role::SetAnchor() {
  if (!_CothesRoot && !_warnedNoAnchor) {
    Log::Warn("%s: no _CothesRoot set; the pile stands on the carrier itself", name().c_str());
    _warnedNoAnchor = true;
  }
  _pile.SetAnchor(_CothesRoot.Get(), gameObject());
}

void Role::GiveFromTop(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool multWanted) {
  const bool matches = _carryType == type || (multWanted && IsPrintKind(type) && IsPrintKind(_carryType));
  if (!matches) return;
  while (static_cast<int>(carrys.size()) < wanted) {
    CarryItem* top = _pile.Pop();
    if (!top) break;
    carrys.push_back(top);
  }
}

bool Role::GiveSorted(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool immediately) {
  if (!CheckCarry(type)) return false;
  // Capped by what is held, so the loop stops once the last match is out instead of popping the
  // whole pile. With dirty, wet, dirty from the bottom and two wet wanted, n is 1: the top dirty
  // item is set aside, the wet one taken, and the dirty one pushed back.
  const int n = std::min(CheckMultipleCarry(type), wanted);
  std::vector<CarryItem*> setAside;  // in pop order
  while (n > 0 && static_cast<int>(carrys.size()) < n) {
    CarryItem* top = _pile.Pop();
    if (!top) break;
    if (top->Type == type) {
      carrys.push_back(top);
    } else {
      setAside.push_back(top);
    }
  }
  // Back on the rest of the pile in their former order: last popped first.
  for (auto it = setAside.rbegin(); it != setAside.rend(); ++it) _pile.Push(*it);
  if (immediately) ResetCarryPos();
  // The first item set aside was the last one pushed back, so it is on top again and its kind
  // becomes the held kind.
  if (!setAside.empty()) _carryType = setAside.front()->Type;
  return true;
}

bool Role::TryGiveCarry(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool immediately,
                        bool multWanted) {
  carrys.clear();
  if (wanted < 0 || CheckEmpty()) return false;
  // Only a pair that may mix needs sorting. Printed cloth with multWanted skips it, since either
  // colour will do and the top items can go as they are.
  const bool sorting = (IsShoeKind(type) && IsShoeKind(_carryType)) ||
                       (IsPrintKind(type) && IsPrintKind(_carryType) && !multWanted);
  if (sorting) {
    if (!GiveSorted(carrys, type, wanted, immediately)) return false;
  } else {
    GiveFromTop(carrys, type, wanted, multWanted);
  }
  if (!carrys.empty()) PlayAudioOnCarryToDryMachine();
  // Giving away the last item leaves the old kind behind; the reset keeps the kind Empty for an
  // empty pile.
  if (CheckEmpty()) _carryType = CarryType::Empty;
  return !carrys.empty();
}

void Role::ResetCarryPos() {
  const std::vector<CarryItem*> items = _pile.Items();
  // Top of the stack first: after a sorting hand-over the top item is drawn lowest.
  int slot = 0;
  for (auto it = items.rbegin(); it != items.rend(); ++it, ++slot) {
    // A glide still running would keep moving the item away from the slot set below.
    world().tweens().KillAll((*it)->gameObject());
    (*it)->transform().localPosition = _pile.SlotPosition(**it, slot);
  }
}

std::vector<CarryItem*> Role::DeliveryAllCarry() {
  std::vector<CarryItem*> all;
  while (CarryItem* item = _pile.Pop()) all.push_back(item);
  // Popping lists the top item first, so the list is turned round to run from bottom to top.
  std::reverse(all.begin(), all.end());
  _carryType = CarryType::Empty;
  return all;
}

std::vector<CarryItem*> Role::DeliveryAllCarry(CarryType type) {
  if (type != _carryType) return {};
  return DeliveryAllCarry();
}

void Role::GetMoney(int /*amount*/) {}

bool Role::CheckMove() { return false; }

void Role::PlayAudioOnCarryToDryMachine() {}

CarryType Role::GetCarryType() { return _carryType; }

}  // namespace suds
