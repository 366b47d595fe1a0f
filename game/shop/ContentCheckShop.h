#pragma once
// ContentCheckShop: the whole-shop rules of the content check. Read ContentCheck.h first (the
// report, the files, the table <-> level rules); this file adds what only the placed shop as a
// whole can tell. Each rule is a function of its own.
//
// [SECTION] What it looks at                                           severity
//   every demand kind of a customer row is made by a chain of machines
//   that can become active (sources, batch machines, benches, print
//   machines fed by a colourant outlet of that colour), and the counter
//   of the row's area has a carry area for it                          Error
//   every queue point the customer rows need is placed on the game
//   manager (the VIP queue for rows whose template is a VIP)            Error
//   every batch machine has a repair spot that names it                 Warning
//   every pad, working area and queue slot can be walked to on the
//   navigation mesh from the player's start once its area is open, and
//   none lies inside a wall or machine body                             Warning
//
// [SECTION] "Once its area is open": an expansion's "appear" clip says what opening shows and
// hides (its Activate and Deactivate actions). A machine's area is open when every expansion
// among its prerequisites, followed back to the first machine, is open; the mesh for that state
// is built from the floors and obstacles active then. Nothing of the level wakes for this.
#include <string>
#include <vector>

#include "data/TableBuild.h"
#include "shop/ContentCheck.h"

namespace suds {

class GameMgr;
class GameObject;
class Resources;

// The placed shop as the checks read it: the unawake level and the tables.
struct ShopContent {
  const GameTables& tables;
  const GameMgr& mgr;       // the placed game manager
  Resources& resources;     // for customer templates
  const ContentFiles& files;
};

void CheckDemandsAreMade(const ShopContent& shop, ContentReport& report);
void CheckQueuePointsArePlaced(const ShopContent& shop, ContentReport& report);
void CheckBatchMachinesCanBeRepaired(const ShopContent& shop, ContentReport& report);
void CheckStationsCanBeReached(const ShopContent& shop, ContentReport& report);

// Which of the rules run: all of them (`suds check-content`, the content tests), or all but the
// walking check (the game's start: that check builds a navigation mesh for every state of the
// shop, a large share of the start's time, and only warns about what the game never acts on).
enum class ShopChecks { All, WithoutWalks };

// The four, in that order (the last one unless `checks` leaves it out).
void CheckWholeShop(const ShopContent& shop, ContentReport& report, ShopChecks checks = ShopChecks::All);

}  // namespace suds
