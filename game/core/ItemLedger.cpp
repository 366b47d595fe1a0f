#include "core/ItemLedger.h"

#include "core/CarryItem.h"
#include "data/EnumFields.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace suds {

ItemLedger& ItemLedger::Of(World& world) { return world.Singleton<ItemLedger>(); }

void ItemLedger::Record(const CarryItem& item) {
  ++left[static_cast<size_t>(item.exit)];
  if (item.exit == ItemExit::None && firstStray.empty()) firstStray = DescribeItem(item);
}

std::string DescribeItem(const CarryItem& item) {
  const GameObject* parent = item.gameObject()->parent();
  return item.name() + " (" + EnumToString(item.Type) + ") under " + (parent ? parent->name() : "no parent");
}

void DestroyItem(CarryItem& item, ItemExit exit) {
  item.exit = exit;
  // A pool's copy is parked as a spare (it leaves play exactly as a destroyed one does) and comes
  // back as a new item: steady play then builds no items.
  if (GameObject* home = item.SpareHome()) {
    item.world().Recycle(item.gameObject(), home);
  } else {
    item.world().Destroy(item.gameObject());
  }
}

}  // namespace suds
