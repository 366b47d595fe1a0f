#pragma once
// DonatorMgr: makes donors for the donation box. Read machines/DonateMachine.h first, then
// Donator.h. Static operations only; the four donor templates are looked up by path through
// TemplateSource, so each world (and each test) gets its own.
#include <array>

namespace suds {

class Donator;

class DonatorMgr {
 public:
  static constexpr std::array<const char*, 4> kTemplatePaths = {
      "Prefab/Donator/Donator_man1", "Prefab/Donator/Donator_man2", "Prefab/Donator/Donator_woman1",
      "Prefab/Donator/Donator_woman2"};

  // With chance DonatorRate (config) a donor comes, carrying one of DonateClothesNums items.
  static bool TryCreateNewDonator();
  // A donor from a random template at the customer start point, sent on its way; null (logged)
  // when no template or no start point is there.
  static Donator* CreateDonator(int carryCount);
  // One spare copy of each donor template (a donor comes at most once a minute), at start-up.
  static void WarmCopies();
};

}  // namespace suds
