#pragma once
// PrintingComponents: registers the colourant and print component classes (PipeMgr,
// ColourantPipe, ColourantOuter, ColourantEnter, PrintMahcine) with a prefab and level registry.
// core/Game.cpp calls it with the rest of the game's classes.
#include "platform/ComponentRegistry.h"

namespace suds {

void RegisterPrintingComponents(ComponentRegistry& registry);

}  // namespace suds
