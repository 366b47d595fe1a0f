#include "core/CarryItem.h"

#include "data/EnumFields.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {

void CarryItem::DeclareFields(FieldList& fields) {
  fields("Thickness", Thickness);
  fields("Type", Type);
  fields("Color", Color);
}

void CarryItem::OnDestroy() {
  if (!_warmed) ItemLedger::Of(world()).Record(*this);
}

void CarryItem::OnRecycled() {
  _warmed = false;
  exit = ItemExit::None;
  if (!_kept) return;  // not a pool's copy: nothing known to put back
  Type = _newType;
  Color = _newColor;
}

void CarryItem::WarmAsSpareIn(GameObject* home) {
  KeepAsSpareIn(home);
  _warmed = true;
}

void CarryItem::KeepAsSpareIn(GameObject* home) {
  _home = home;
  if (_kept) return;
  _kept = true;
  _newType = Type;
  _newColor = Color;
}

void CarryItem::SetColor(CarryColor color) { Color = color; }

void CarryItem::SetType(CarryType /*type*/) {}

namespace {

void ShowIf(const Ref<GameObject>& look, bool show) {
  if (GameObject* o = look.Get()) o->SetActive(show);
}

}  // namespace

void Clothes::DeclareFields(FieldList& fields) {
  CarryItem::DeclareFields(fields);
  fields("Materials", Materials);
  fields("_dirtyObj", _dirtyObj);
  fields("_ironingObj", _ironingObj);
}

void Clothes::Start() {
  // Picked once: a shirt keeps its look for its whole life, across every reuse from the pool.
  MaterialIndex = world().random().Range(0, 4);
}

void Clothes::OnRecycled() {
  CarryItem::OnRecycled();
  // The looks are this copy's own children, renewed with it.
  _dirtyObj.Rebind();
  _ironingObj.Rebind();
  MaterialIndex = 0;  // picked again on its first frame, as for a new copy
}

void Clothes::SetType(CarryType type) {
  Type = type;
  ShowIf(_dirtyObj, type == CarryType::DirtyClothes);
  ShowIf(_ironingObj, type == CarryType::IroningClothes);
  Color = CarryColor::Default;
}

void Clothes::SetColor(CarryColor /*color*/) {}

void Cloth::DeclareFields(FieldList& fields) {
  CarryItem::DeclareFields(fields);
  fields("Materials", Materials);
}

void Cloth::OnRecycled() {
  CarryItem::OnRecycled();
  MaterialIndex = 0;  // as a new copy: the blue look until a colour is given
}

void Cloth::SetColor(CarryColor color) {
  Color = color;
  if (color == CarryColor::Red) MaterialIndex = 1;
  if (color == CarryColor::Blue) MaterialIndex = 0;
}

}  // namespace suds
