#include "machines/ClothesArea.h"

namespace suds {

void ClothesArea::OnTriggerStay(Collider*) {}

}  // namespace suds
