#pragma once
// ItemSpares: the item copies the shop as loaded can hold at once, built at start-up so that play
// revives spares instead of building items. Read core/ObjectPools.h first (pools, spares).
//
//   ItemSpares::Warm(mgr);   // at start-up, once every machine has its row and the save is loaded
//
// An item at rest lies in a machine's input or output or on a counter's carry area, each with a
// capacity for its kind; hands and glides only move what those hold. So the need of a kind is the
// sum of those capacities over the active machines, and a template's is the sum over the kinds
// made from it. Machines bought later raise the need as play goes: their first items are built.
#include <map>

#include "data/Enums.h"

namespace suds {

class GameMgr;

namespace ItemSpares {

// Items of each kind the active machines and counters can hold (kinds with none left out).
std::map<CarryType, int> Needs();
// Builds spares of every item template of `mgr`'s pools up to the needs of its kinds.
void Warm(GameMgr& mgr);

}  // namespace ItemSpares
}  // namespace suds
