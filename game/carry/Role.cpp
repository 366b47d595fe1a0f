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
  _carryItems.emplace();
  _carryType = CarryType::Empty;
  _carryHeight = 0;
}

void Role::PruneDestroyed() {
  if (!_carryItems) return;
  std::erase_if(*_carryItems, [](const Ref<CarryItem>& item) { return !item; });
  if (_carryItems->empty()) _carryType = CarryType::Empty;
}

bool Role::CheckEmpty() {
  PruneDestroyed();
  return !_carryItems || _carryItems->empty();
}

int Role::CarryCount() const {
  if (!_carryItems) return 0;
  return static_cast<int>(std::count_if(_carryItems->begin(), _carryItems->end(),
                                        [](const Ref<CarryItem>& item) { return static_cast<bool>(item); }));
}

std::vector<CarryItem*> Role::CarryItems() const {
  std::vector<CarryItem*> items;
  if (!_carryItems) return items;
  for (const Ref<CarryItem>& item : *_carryItems)
    if (CarryItem* c = item.Get()) items.push_back(c);
  return items;
}

int Role::CheckMultipleCarry(CarryType type) const {
  int count = 0;
  for (CarryItem* item : CarryItems())
    if (item->Type == type) ++count;
  return count;
}

bool Role::CheckCarry(CarryType type) {
  if (CheckEmpty()) return false;
  if (IsPrintKind(type)) return IsPrintKind(_carryType);
  if (IsShoeKind(type)) return CheckMultipleCarry(type) > 0;
  return _carryType == type;
}

int Role::TryGetCarry(int /*clothesNum*/, CarryType /*type*/) { return 0; }

void Role::Push(CarryItem* item) {
  if (!_carryItems) _carryItems.emplace();  // an item handed over before our first frame
  _carryItems->push_back(item);
}

CarryItem* Role::Pop() {
  while (_carryItems && !_carryItems->empty()) {
    CarryItem* top = _carryItems->back().Get();
    _carryItems->pop_back();
    if (top) return top;
  }
  return nullptr;
}

void Role::GetCarry(CarryItem* carry) {
  if (!carry) return;
  GameObject* item = carry->gameObject();
  item->SetParent(Anchor(), true);
  _carryType = carry->Type;
  Tweener& tweens = world().tweens();
  tweens.LocalMove(item, glm::vec3(0.0f, _carryHeight, 0.0f), kGlideSeconds);
  tweens.LocalRotate(item, glm::vec3(0.0f), kGlideSeconds);
  _carryHeight += carry->Thickness;
  Push(carry);
}

GameObject* Role::Anchor() {
  if (GameObject* root = _CothesRoot.Get()) return root;
  if (!_warnedNoAnchor) {
    Log::Warn("%s: no _CothesRoot set; the pile stands on the carrier itself", name().c_str());
    _warnedNoAnchor = true;
  }
  return gameObject();
}

void Role::GiveFromTop(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool multWanted) {
  const bool matches = _carryType == type || (multWanted && IsPrintKind(type) && IsPrintKind(_carryType));
  if (!matches) return;
  while (static_cast<int>(carrys.size()) < wanted) {
    CarryItem* top = Pop();
    if (!top) break;
    carrys.push_back(top);
    _carryHeight -= top->Thickness;
  }
}

bool Role::GiveSorted(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool immediately) {
  if (!CheckCarry(type)) return false;
  const int n = std::min(CheckMultipleCarry(type), wanted);
  std::vector<CarryItem*> setAside;  // in pop order
  while (n > 0 && static_cast<int>(carrys.size()) < n) {
    CarryItem* top = Pop();
    if (!top) break;
    if (top->Type == type) {
      carrys.push_back(top);
    } else {
      setAside.push_back(top);
    }
  }
  // Back on the rest of the pile in their former order: last popped first.
  for (auto it = setAside.rbegin(); it != setAside.rend(); ++it) Push(*it);
  if (immediately) ResetCarryPos();
  if (!setAside.empty()) _carryType = setAside.front()->Type;
  return true;
}

bool Role::TryGiveCarry(std::vector<CarryItem*>& carrys, CarryType type, int wanted, bool immediately,
                        bool multWanted) {
  carrys.clear();
  if (wanted < 0 || CheckEmpty()) return false;
  const bool sorting = (IsShoeKind(type) && IsShoeKind(_carryType)) ||
                       (IsPrintKind(type) && IsPrintKind(_carryType) && !multWanted);
  if (sorting) {
    if (!GiveSorted(carrys, type, wanted, immediately)) return false;
  } else {
    GiveFromTop(carrys, type, wanted, multWanted);
  }
  if (!carrys.empty()) PlayAudioOnCarryToDryMachine();
  if (CheckEmpty()) {
    _carryType = CarryType::Empty;
    _carryHeight = 0;  // no rounding drift left behind by the subtractions
  }
  return !carrys.empty();
}

void Role::ResetCarryPos() {
  _carryHeight = 0;
  if (!_carryItems) return;
  // Top of the stack first: after a sorting hand-over the top item is drawn lowest.
  for (auto it = _carryItems->rbegin(); it != _carryItems->rend(); ++it) {
    CarryItem* item = it->Get();
    if (!item) continue;
    world().tweens().KillAll(item->gameObject());
    item->transform().localPosition = glm::vec3(0.0f, _carryHeight, 0.0f);
    _carryHeight += item->Thickness;
  }
}

std::vector<CarryItem*> Role::DeliveryAllCarry() {
  std::vector<CarryItem*> all;
  while (CarryItem* item = Pop()) all.push_back(item);
  std::reverse(all.begin(), all.end());
  _carryType = CarryType::Empty;
  _carryHeight = 0;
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
