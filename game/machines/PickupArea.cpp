/*
 * Filters trigger contacts by tag and passes carriers on to the linked clothes source: each stay
 * asks it to carry, a leave asks it to stop.
 */
#include "machines/PickupArea.h"

#include "machines/ClothesCreator.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace suds {

namespace {

bool IsCarrierTag(const GameObject& body) {
  return body.CompareTag("Player") || body.CompareTag("AIPlayer") || body.CompareTag("AIManager");
}

}  // namespace

void PickupArea::OnTriggerStay(Collider* other) {
  // Empty until the source has linked itself; contacts before then are dropped.
  ClothesCreator* source = _clothesCreator.Get();
  if (source && other && IsCarrierTag(*other->gameObject())) source->CreateCarry(other);
}

void PickupArea::OnTriggerExit(Collider* other) {
  ClothesCreator* source = _clothesCreator.Get();
  if (source && other && IsCarrierTag(*other->gameObject())) source->StopCreateClothes(other);
}

}  // namespace suds
