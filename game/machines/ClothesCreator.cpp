/*
 * Feeds new items to one registered carrier at a time. CreateCarry picks the carrier and sets
 * Working, Update counts time while that carrier can be served, and HandOne fetches an item and
 * passes it over. StopCreateClothes clears the carrier, which ends the feed until the next
 * CreateCarry.
 */
#include "machines/ClothesCreator.h"

#include "carry/PlayerController.h"
#include "carry/Role.h"
#include "core/CarryItem.h"
#include "shop/GameMgr.h"
#include "data/EnumFields.h"
#include "machines/MachineMgr.h"
#include "machines/PickupArea.h"
#include "machines/WashingArea.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "presentation/AudioMgr.h"

namespace suds {

void ClothesCreator::DeclareFields(FieldList& fields) {
  MachineCell::DeclareFields(fields);
  fields("_ClothesRoot", _ClothesRoot);
  fields("_PickupArea", _PickupArea);
  fields("_CreatType", _CreatType);
}

void ClothesCreator::Start() {
  theScondProduct = false;
  MachineCell::Start();
  // The area gets a link back to this source, through which it reports bodies staying and leaving.
  if (PickupArea* area = _PickupArea.Get()) area->_clothesCreator = this;
  else Log::Error("Item source %d (%s) has no _PickupArea; nobody can take from it", Id, name().c_str());
  State = MachineState::Idle;
}

glm::vec3 ClothesCreator::GetOutCellPos() {
  PickupArea* area = _PickupArea.Get();
  return area ? area->transform().position() : transform().position();
}

void ClothesCreator::CreateCarry(Collider* other) {
  if (State == MachineState::Working) return;
  // Once true this stays true, so the dryer is looked up only until one is found active.
  if (_CreatType == CarryType::DirtyShoes && !theScondProduct)
    theScondProduct = MachineMgr::Instance().CheckActiveMachineType(MachineType::DryShonesMachine);
  State = MachineState::Working;
  GameObject* body = other ? other->gameObject() : nullptr;
  if (!body) return;
  if (body->CompareTag("Player")) _player = GameMgr::Instance().Player.Get();
  if (!_player) _player = CarrierOfBody(other, true);
}

void ClothesCreator::StopCreateClothes(Collider* /*other*/) {
  _player = nullptr;
  State = MachineState::Idle;
}

bool ClothesCreator::CarrierHasRoom(Role& role) {
  // Room for either shoe type is enough, as this source may hand out both.
  if (_CreatType == CarryType::DirtyShoes)
    return role.TryGetCarry(1, CarryType::DirtyShoes) + role.TryGetCarry(1, CarryType::WetShoes) > 0;
  return role.TryGetCarry(1, _CreatType) > 0;
}

void ClothesCreator::Update() {
  Role* role = _player.Get();
  if (State != MachineState::Working || !role) return;
  // Moving or being full pauses the timer without resetting it, so time already counted still
  // applies once the carrier stands still with room.
  if (!CarrierHasRoom(*role) || role->CheckMove()) return;
  _timer += world().time().deltaTime;
  if (_timer < _interval) return;
  // Subtracting keeps the overshoot: at 0.12 s with a 0.1 s interval, 0.02 s counts towards the
  // next item.
  _timer -= _interval;
  HandOne(*role);
}

void ClothesCreator::HandOne(Role& role) {
  if (role.Isplayer) AudioMgr::PlayClothesGot();
  GameObject* root = _ClothesRoot ? _ClothesRoot.Get() : gameObject();
  GameObject* made = nullptr;
  if (theScondProduct && _CreatType == CarryType::DirtyShoes)
    made = GameMgr::Instance().GetCarryItem(root, CarryType::DirtyShoes, world().random().Range(1, 3));
  else
    made = GameMgr::Instance().GetCarryItem(root, _CreatType);
  CarryItem* item = made ? made->GetComponent<CarryItem>() : nullptr;
  if (!item) {
    // One line per source: a line every 0.1 s would bury the log.
    if (!_failLogged) Log::Error("Creat CarryType%sFailed !", EnumToString(_CreatType).c_str());
    _failLogged = true;
    return;
  }
  if (_CreatType == CarryType::DirtyClothes) item->SetType(CarryType::DirtyClothes);
  // The item starts at its parent's origin before the carrier takes it over.
  made->transform().localPosition = glm::vec3(0.0f);
  role.GetCarry(item);
}

}  // namespace suds
