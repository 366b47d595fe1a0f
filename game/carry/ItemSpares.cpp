/*
 * Adds up how many items of each kind the active machines can hold, then converts kinds to
 * templates and has TemplateCopies warm that many copies. Needs reads the save and the machine
 * list, so both must be ready first.
 */
#include "carry/ItemSpares.h"

#include <algorithm>
#include <string>

#include "core/ObjectPools.h"
#include "customers/Reception.h"
#include "customers/ReceptionCarryArea.h"
#include "machines/MachineMgr.h"
#include "save/SaveSystem.h"
#include "shop/GameMgr.h"

namespace suds {
namespace ItemSpares {

std::map<CarryType, int> Needs() {
  std::map<CarryType, int> need;
  const auto add = [&need](CarryType type, int count) {
    // Drops the Empty kind and counts of zero or less, so they never create an entry.
    if (type != CarryType::Empty && count > 0) need[type] += count;
  };
  const auto& active = SaveData().ActiveMachineIds;
  for (int32_t i = 0; i < active.Count(); ++i) {
    MachineCell* m = MachineMgr::Instance().GetMachine(active[i]);
    if (!m) continue;
    add(m->GetIncomeType(), m->Maxput);
    add(m->GetOutcomeType(), m->Maxout);
    // Each carry area of a counter holds up to the counter's Maxput of its kind.
    if (auto* counter = dynamic_cast<Reception*>(m))
      for (const Ref<ReceptionCarryArea>& area : counter->carryAreaList)
        if (const ReceptionCarryArea* a = area.Get()) add(a->Type, counter->Maxput);
  }
  return need;
}

void Warm(GameMgr& mgr) {
  // Kinds sharing a template are summed before warming: needs of 6 and 4 become one call for 10.
  std::map<std::string, int> perTemplate;
  for (const auto& [type, count] : Needs()) {
    const auto pool = mgr.CarryPools.find(type);
    if (pool != mgr.CarryPools.end() && !pool->second.TemplatePath().empty())
      perTemplate[pool->second.TemplatePath()] += count;
  }
  for (const auto& [path, count] : perTemplate) TemplateCopies::Instance().Warm(path, count);
}

}  // namespace ItemSpares
}  // namespace suds
