// The upgrade panel: lists built cheapest first, what each desk's area shows, paying, the tab
// markers, blocking the player's controls, icons.
#include "unit/presentation/UpgradePanelTestScene.h"

#include <fstream>

#include "presentation/MultiPageToggleItem.h"

namespace suds::test {
namespace {

constexpr BuyType kHire = BuyType::UnLockWorker;
constexpr BuyType kUp = BuyType::Upgrade;

// A null row sorts before any real one, and two nulls are equal. Equal prices give 0 even when the
// ids differ, so the comparison alone does not settle their order; the next test checks that such
// rows keep their table order.
TEST(CompareCellByPriceDown, CheapestFirstAndMissingRowsBeforeAll) {
  UpgradeDataCell cheap = Row(1, kUp, 50, 0), dear = Row(2, kUp, 90, 0), sameAsCheap = Row(3, kUp, 50, 0);
  struct Case {
    const UpgradeDataCell *x, *y;
    int expected;
  } cases[] = {{nullptr, nullptr, 0}, {nullptr, &cheap, -1}, {&cheap, nullptr, 1},  {&cheap, &dear, -1},
               {&dear, &cheap, 1},    {&cheap, &sameAsCheap, 0}};
  for (const Case& c : cases) EXPECT_EQ(CompareCellByPriceDown::Compare(c.x, c.y), c.expected);
}

using UpgradePanelTest = UpgradePanelScene;

TEST_F(UpgradePanelTest, InitSortsEachKindIntoItsListCheapestFirstAndHidesThePanel) {
  // Upgrades 1, 3 and 5 cost 300, 100 and 100, which gives 3, 5, 1; hires 2 and 4 cost 200 and 50,
  // which gives 4, 2. The rows are mixed in the table so that both the split by kind and the sort
  // are exercised.
  Start({Row(1, kUp, 300, 0), Row(2, kHire, 200, 0), Row(3, kUp, 100, 0), Row(4, kHire, 50, 0),
         Row(5, kUp, 100, 0)});

  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(mgr->PlayerOperability) << "the level's own enabling of the panel must not block the player";
  EXPECT_EQ(panel->panelType(), kHire);

  // Equal prices keep table order; the filler closes each list and never becomes live.
  auto order = [](ScrollRect* list) {
    // A filler is written as -1, so its place at the end is checked together with the order of the
    // rows.
    std::vector<int> ids;
    for (GameObject* e : list->Entries())
      ids.push_back(e->GetComponent<BuyItemHide>() ? -1 : e->GetComponent<BuyItem>()->data().Id);
    return ids;
  };
  EXPECT_EQ(order(upgradeList), (std::vector<int>{3, 5, 1, -1}));
  EXPECT_EQ(order(unlockList), (std::vector<int>{4, 2, -1}));
  EXPECT_FALSE(unlockList->Entries().back()->GetComponent<BuyItemHide>()->inited);
  EXPECT_EQ(Item(4)->gameObject()->Find("Name")->GetComponent<Text>()->text(), "Row 4");
  EXPECT_EQ(Item(4)->gameObject()->Find("Price")->GetComponent<Text>()->text(), "$50");
}

TEST_F(UpgradePanelTest, EachDeskShowsItsAreaAndAreaZeroInTheTabOpenedLast) {
  // Only the upgrades have an area 0 row. At area 1 they show rows 1 and 2, while the hires show
  // row 4 alone.
  Start({Row(1, kUp, 10, 0), Row(2, kUp, 20, 1), Row(3, kUp, 30, 2), Row(4, kHire, 40, 1), Row(5, kHire, 50, 2)});

  panel->Show(1);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // Both lists are filled for the area whichever tab is open. The closed list can be read here
  // because Shown looks at each entry's own active flag and not at the list's.
  EXPECT_EQ(Shown(upgradeList), (std::vector<int>{1, 2}));
  EXPECT_EQ(Shown(unlockList), (std::vector<int>{4}));
  EXPECT_TRUE(unlockList->gameObject()->activeSelf());
  EXPECT_FALSE(upgradeList->gameObject()->activeSelf());

  ASSERT_TRUE(upgradeTab->Click());
  // The open tab's button is switched off and the other one stays on, so the pair also tells which
  // tab is open.
  EXPECT_FALSE(upgradeTab->interactable);
  EXPECT_TRUE(unlockTab->interactable);
  ASSERT_TRUE(closeButton->Click());

  panel->Show(2);
  EXPECT_EQ(panel->panelType(), kUp) << "the tab last opened stays open";
  EXPECT_TRUE(upgradeList->gameObject()->activeSelf());
  EXPECT_EQ(Shown(upgradeList), (std::vector<int>{1, 3}));
  EXPECT_EQ(Shown(unlockList), (std::vector<int>{5}));
}

TEST_F(UpgradePanelTest, ShowingBlocksThePlayerAndClosingGivesControlBack) {
  Start({Row(1, kUp, 10, 0)});
  panel->Show(0);
  EXPECT_FALSE(mgr->PlayerOperability);
  // The block has to last while the panel stays open, not just at the moment of Show, so several
  // frames pass before the second check.
  Frames(3);
  EXPECT_FALSE(mgr->PlayerOperability);
  ASSERT_TRUE(closeButton->Click());
  EXPECT_TRUE(mgr->PlayerOperability);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(UpgradePanelTest, ATooDearRowIsGreyedAndLightsUpOnceAffordable) {
  Start({Row(1, kUp, 100, 0)});
  // 99 is one short of the price and 100 meets it exactly, so the two halves of the test pin the
  // limit: money equal to the price is enough.
  SaveData().Money = 99;
  panel->Show(0);
  ASSERT_TRUE(upgradeTab->Click());
  Frames(1);
  // Price does not hide a row; only its pay button stops working.
  EXPECT_TRUE(Item(1)->gameObject()->activeSelf());
  EXPECT_FALSE(PayButton(1)->IsClickable());
  EXPECT_FALSE(PayButton(1)->Click());

  SaveData().Money = 100;
  Frames(1);
  EXPECT_TRUE(PayButton(1)->IsClickable());
}

TEST_F(UpgradePanelTest, PayingBuysTheRowHidesItForGoodAndShowsRowsThatWaitedInPriceOrder) {
  // Row 3 waits for row 1 and is cheaper than row 2, so it shows up above it.
  Start({Row(1, kUp, 100, 0), Row(2, kUp, 500, 0), Row(3, kUp, 200, 0, {1})});
  // 150 pays for row 1 and leaves 50. Row 3 then appears although it costs 200, since being shown
  // depends on the rows it needs and not on the money.
  SaveData().Money = 150;
  panel->Show(0);
  ASSERT_TRUE(upgradeTab->Click());
  Frames(1);
  EXPECT_EQ(Shown(upgradeList), (std::vector<int>{1, 2}));

  ASSERT_TRUE(PayButton(1)->Click());
  EXPECT_EQ(SaveData().Money, 50);
  EXPECT_TRUE(SaveData().ActiveUpgradeIds.Contains(1));
  EXPECT_TRUE(Item(1)->bought());
  // The bought row leaves the list, and the row that waited for it enters, by the end of the next
  // frame.
  Frames(1);
  EXPECT_EQ(Shown(upgradeList), (std::vector<int>{3, 2}));
}

TEST_F(UpgradePanelTest, APayClickAfterTheMoneyDroppedDoesNothing) {
  Start({Row(1, kUp, 100, 0)});
  SaveData().Money = 100;
  panel->Show(0);
  ASSERT_TRUE(upgradeTab->Click());
  Frames(1);
  ASSERT_TRUE(PayButton(1)->IsClickable());
  SaveData().Money = 40;  // spent elsewhere in the same frame
  // No frame runs between the drop to 40 and this click, so the button has had no update since it
  // was clickable. The test judges by the money, the saved ids and the item, and leaves the result
  // of Click open.
  PayButton(1)->Click();
  EXPECT_EQ(SaveData().Money, 40);
  EXPECT_FALSE(SaveData().ActiveUpgradeIds.Contains(1));
  EXPECT_FALSE(Item(1)->bought());
}

TEST_F(UpgradePanelTest, TabMarkersLightOnlyForTheClosedTabAndExactlyTheOpenArea) {
  // With 100 in hand, rows 1 and 3 are affordable and row 2 is not. At area 1 that leaves only the
  // hire, row 3, able to light a marker.
  Start({Row(1, kUp, 10, 0), Row(2, kUp, 1000, 1), Row(3, kHire, 10, 1)});
  SaveData().Money = 100;

  panel->Show(1);  // Unlock tab open: the upgrade marker wants an affordable area-1 upgrade
  // No frame has run since Show, so the markers must already be right when it returns.
  EXPECT_FALSE(upgradeTip->activeSelf()) << "area 0 rows show everywhere but light markers only at area 0";
  EXPECT_FALSE(unlockTip->activeSelf()) << "the open tab's own marker stays dark";

  ASSERT_TRUE(upgradeTab->Click());
  Frames(1);
  EXPECT_TRUE(unlockTip->activeSelf()) << "an affordable area-1 hire waits on the closed tab";
  EXPECT_FALSE(upgradeTip->activeSelf());

  ASSERT_TRUE(unlockTab->Click());
  // 1000 is exactly the price of row 2, the only upgrade in area 1, so the upgrade marker lights.
  SaveData().Money = 1000;
  Frames(1);
  EXPECT_TRUE(upgradeTip->activeSelf());
  ASSERT_TRUE(closeButton->Click());

  panel->Show(0);
  EXPECT_TRUE(upgradeTip->activeSelf()) << "at an area-0 desk the area-0 upgrade counts";
}

TEST_F(UpgradePanelTest, IconsComeFromTheRowThenTheDefaultAndAMissingPictureShowsNone) {
  // Row 1 takes the helper's icon path, row 2 has no path at all, and row 3 has a path that leads
  // to no picture. The last two must end differently: the default icon against an empty sprite.
  Start({Row(1, kUp, 10, 0), Row(2, kUp, 20, 0, {}, std::nullopt), Row(3, kUp, 30, 0, {}, "UI/UpgradeIcon/Nowhere")});
  panel->Show(0);
  auto icon = [&](int id) { return Item(id)->gameObject()->Find("Icon")->GetComponent<Image>()->sprite(); };
  EXPECT_EQ(icon(1), "UI/UpgradeIcon/PlayerCarry");
  EXPECT_EQ(icon(2), BuyItem::kDefaultIcon);
  EXPECT_EQ(icon(3), "");
  EXPECT_TRUE(Item(3)->gameObject()->activeSelf()) << "nothing else changes for a row without a picture";
  // The missing path is logged once, even though frames have run and the panel has been shown.
  EXPECT_EQ(quiet.Count("UI/UpgradeIcon/Nowhere"), 1);
}

TEST_F(UpgradePanelTest, ThePlayerWalkingOntoAnActiveDeskOpensThePanelForItsArea) {
  Start({Row(1, kUp, 10, 0), Row(2, kUp, 20, 1), Row(3, kUp, 30, 2)}, {2});
  // The single desk has id 900 and area 2. Its trigger method is called directly below, so no
  // movement or physics step is involved.
  UpgradeMachine* desk = desks.at(0);
  ASSERT_EQ(desk->LockState(), MachineLockState::Active);
  Collider* body = player->gameObject()->GetComponent<Collider>();

  // The stranger has a collider but no PlayerController. It goes first, while the panel is still
  // closed, because after the player's turn an unwanted opening could not be seen.
  GameObject* stranger = world.CreateObject("Stranger");
  desk->OnTriggerEnter(stranger->AddComponent<Collider>());
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  desk->OnTriggerEnter(body);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->currentGroup(), 2);
  EXPECT_FALSE(mgr->PlayerOperability);
  ASSERT_TRUE(upgradeTab->Click());
  EXPECT_EQ(Shown(upgradeList), (std::vector<int>{1, 3}));
}

// A component that hears the page announcements of the toggles below it.
class PageListener : public Component, public PageEventHandler {
  SUDS_COMPONENT(PageListener)
 public:
  std::vector<int> pages;
  // Every call is kept in order, so a repeated or unwanted announcement would show as an extra
  // entry.
  void ToggelPageEvent(int page) override { pages.push_back(page); }
};

TEST_F(UpgradePanelTest, APageToggleAnnouncesItsPageToItsObjectAndEveryParentWhenTurnedOn) {
  GameObject* root = world.CreateObject("Pages");
  PageListener* top = root->AddComponent<PageListener>();
  GameObject* tab = world.CreateObject("Tab", root);
  PageListener* own = tab->AddComponent<PageListener>();
  Toggle* toggle = tab->AddComponent<Toggle>();
  MultiPageToggleItem* item = tab->AddComponent<MultiPageToggleItem>();
  item->MultiPage_Toggle = toggle;
  item->Page = 3;
  Frames(1);

  item->SetToggleIsOn(true);
  // Turning the toggle off must announce nothing: both listeners still hold the single 3 after
  // this call.
  item->SetToggleIsOn(false);
  EXPECT_EQ(top->pages, std::vector<int>{3});
  EXPECT_EQ(own->pages, std::vector<int>{3});
  // Two listeners heard the page, yet the log has one entry, so the logging goes with the
  // announcement and not with each receiver.
  EXPECT_EQ(quiet.Count("ToggelPageEvent 3"), 1);
}

}  // namespace
}  // namespace suds::test
