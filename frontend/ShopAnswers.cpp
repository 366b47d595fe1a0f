/*
 * A stateless lookup that Give() consults for each event to pick its buzz length and clip.
 */
#include "frontend/ShopAnswers.h"

namespace suds {

ShopAnswers::Answer ShopAnswers::For(ShopEvent::Kind kind) {
  switch (kind) {
    case ShopEvent::Kind::MoneyIn: return {15, nullptr};
    case ShopEvent::Kind::Purchase: return {30, nullptr};
    case ShopEvent::Kind::MachineOpened: return {40, nullptr};
    case ShopEvent::Kind::AreaOpened: return {80, "AreaOpen"};
  }
  // Kinds without a case fall through to no answer.
  return {0, nullptr};
}

}  // namespace suds
