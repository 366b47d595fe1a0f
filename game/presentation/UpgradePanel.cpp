/*
 * Turns the not-yet-bought worker and upgrade rows into two lists of items, then keeps their
 * visibility and the tab tips in step with what WorkerMgr has on offer. Init has to run first: it
 * sorts the rows, creates the items and keys them by row id in buyItems, and Refresh does nothing
 * until then. Show picks the area and refreshes, and Update repeats that refresh. OnEnable takes
 * control from the player and OnCloseBtnClick returns it, so closing has to go through that
 * method.
 */
#include "presentation/UpgradePanel.h"

#include <algorithm>

#include "shop/GameMgr.h"
#include "core/TemplateSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "presentation/BuyItem.h"
#include "presentation/MultiPageToggleItem.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

// A null object is passed over, so callers can hand in an unset reference's Get() unchecked.
void SetShown(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Switches the whole list object, so the active flags of the items inside it stay as the last
// refresh set them.
void SetShown(ScrollRect* list, bool shown) {
  if (list) list->gameObject()->SetActive(shown);
}

void SetClickable(Button* button, bool clickable) {
  if (button) button->interactable = clickable;
}

void SetPlayerOperability(bool operable) {
  if (GameMgr* mgr = GameMgr::Current()) mgr->PlayerOperability = operable;
}

}  // namespace

// Three-way result, negative when x goes first: prices 50 and 80 give -1, and 80 and 80 give 0.
int CompareCellByPriceDown::Compare(const UpgradeDataCell* x, const UpgradeDataCell* y) {
  if (!x && !y) return 0;
  if (!x) return -1;
  if (!y) return 1;
  if (x->Price < y->Price) return -1;
  if (x->Price > y->Price) return 1;
  return 0;
}

void UpgradePanel::DeclareFields(FieldList& f) {
  f("_itemTemplate", _itemTemplate);
  f("UnLockCellRect", UnLockCellRect);
  f("UpgradeCellRect", UpgradeCellRect);
  f("UnlockToggle", UnlockToggle);
  f("UpgradeToggle", UpgradeToggle);
  f("HideBuyItems", HideBuyItems);
  f("UnLockPanelTip", UnLockPanelTip);
  f("UpgradePanelTip", UpgradePanelTip);
}

void UpgradePanel::OnEnable() {
  // Before Init the panel may be enabled by the level itself; that must not lock the player out.
  if (_inited) SetPlayerOperability(false);
}

// [SECTION] Building

GameObject* UpgradePanel::CreateUnder(const std::string& path, ScrollRect* list) {
  GameObject* content = list ? list->Content() : nullptr;
  if (!content) {
    Log::Warn("UpgradePanel: no list to put \"%s\" in; skipped", path.c_str());
    return nullptr;
  }
  TemplateFactory factory = TemplateSource::Instance().Load(path);
  GameObject* made = factory ? factory(world()) : nullptr;
  if (!made) {
    Log::Warn("UpgradePanel: no template \"%s\"; skipped", path.c_str());
    return nullptr;
  }
  made->SetParent(content, false);
  return made;
}

void UpgradePanel::Init() {
  if (_inited) return;
  std::vector<UpgradeDataCell> rows = WorkerMgr::Instance().GetUnableUpgradeCells();
  // Equal prices keep their table order, so the lists read the same on every run.
  std::stable_sort(rows.begin(), rows.end(), [](const UpgradeDataCell& x, const UpgradeDataCell& y) {
    // The sort needs a strict "goes before" test, so the three-way result is compared with 0;
    // equal prices answer false both ways round.
    return CompareCellByPriceDown::Compare(&x, &y) < 0;
  });
  for (const UpgradeDataCell& row : rows) {
    // Upgrade rows go to one list and rows of any other type to the unlock list.
    ScrollRect* list = row.Type == BuyType::Upgrade ? UpgradeCellRect.Get() : UnLockCellRect.Get();
    GameObject* made = CreateUnder(_itemTemplate, list);
    BuyItem* item = made ? made->GetComponent<BuyItem>() : nullptr;
    if (!item) {
      if (made) Log::Warn("UpgradePanel: template \"%s\" has no BuyItem", _itemTemplate.c_str());
      continue;
    }
    item->Init(row);
    made->SetActive(false);  // shown by the first refresh that finds it on offer
    // Row ids have to be unique: a second row with the same id would take over this entry, and the
    // first item would no longer be refreshed.
    buyItems[row.Id] = item;
  }
  // Made after the rows so that they come last. They are not entered in buyItems, so Refresh
  // leaves them alone.
  for (const std::string& filler : HideBuyItems) {
    CreateUnder(filler, UnLockCellRect.Get());
    CreateUnder(filler, UpgradeCellRect.Get());
  }
  _inited = true;
  // Goes through SetTab so that _panelType, the two lists and the two buttons agree from the
  // start.
  OnUnlockToggleBtnClick();
  gameObject()->SetActive(false);
}

// [SECTION] Showing

void UpgradePanel::Show(int groupId) {
  // Set before the refresh, because the items' state and both tips depend on the area.
  _currGroup = groupId;
  // Refreshed while still hidden, so the panel does not come up with the rows of the area opened
  // before.
  Refresh();
  gameObject()->SetActive(true);
}

void UpgradePanel::Update() { Refresh(); }

void UpgradePanel::Refresh() {
  if (!_inited) return;
  const std::vector<int>& offered = WorkerMgr::Instance().GetLockCellIds();
  // Every living item is updated, not just the offered ones; an id that has left the offer gets
  // false here.
  for (const auto& [id, ref] : buyItems) {
    if (BuyItem* item = ref.Get())
      item->UpdateState(std::find(offered.begin(), offered.end(), id) != offered.end(), _currGroup);
  }
  // A tip points to the tab that is not open: with the upgrade tab open, UnLockPanelTip shows when
  // some hire of this area could be bought now.
  SetShown(UnLockPanelTip.Get(), _panelType == BuyType::Upgrade && CheckPanelUnlock(BuyType::UnLockWorker));
  SetShown(UpgradePanelTip.Get(), _panelType == BuyType::UnLockWorker && CheckPanelUnlock(BuyType::Upgrade));
}

bool UpgradePanel::CheckPanelUnlock(BuyType buyType) const {
  // Stops at the first match; destroyed items are passed over, and with no items the answer is
  // false.
  return std::any_of(buyItems.begin(), buyItems.end(), [&](const auto& entry) {
    const BuyItem* item = entry.second.Get();
    return item && item->CheckType(buyType, _currGroup) && item->CheckUnlock();
  });
}

// [SECTION] Tabs and closing

void UpgradePanel::SetTab(BuyType type) {
  _panelType = type;
  const bool unlock = type == BuyType::UnLockWorker;
  // Hides the tip of the tab being opened at once; the other tab's tip is left to the next
  // Refresh.
  SetShown(unlock ? UnLockPanelTip.Get() : UpgradePanelTip.Get(), false);
  // The open tab's own button is switched off, so of the two just the one leading to the other
  // list can be pressed.
  SetClickable(UpgradeToggle.Get(), unlock);
  SetClickable(UnlockToggle.Get(), !unlock);
  SetShown(UpgradeCellRect.Get(), !unlock);
  SetShown(UnLockCellRect.Get(), unlock);
}

void UpgradePanel::OnUnlockToggleBtnClick() { SetTab(BuyType::UnLockWorker); }

void UpgradePanel::OnUpgradeToggleBtnClick() { SetTab(BuyType::Upgrade); }

void UpgradePanel::OnCloseBtnClick() {
  SetPlayerOperability(true);
  gameObject()->SetActive(false);
}

// The strings have to match the names in the buttons' onClick fields, so renaming one means
// changing the scene data too. False tells the caller that the name is not handled here.
bool UpgradePanel::OnMessage(const std::string& method) {
  if (method == "OnUnlockToggleBtnClick") OnUnlockToggleBtnClick();
  else if (method == "OnUpgradeToggleBtnClick") OnUpgradeToggleBtnClick();
  else if (method == "OnCloseBtnClick") OnCloseBtnClick();
  else return false;
  return true;
}

// Types already in the registry are left as they are, so calling this again adds nothing.
void RegisterUpgradePanelComponents(ComponentRegistry& registry) {
  if (!registry.Has(UpgradePanel::kTypeName)) registry.Add<UpgradePanel>();
  if (!registry.Has(BuyItem::kTypeName)) registry.Add<BuyItem>();
  if (!registry.Has(BuyItemHide::kTypeName)) registry.Add<BuyItemHide>();
  if (!registry.Has(MultiPageToggleItem::kTypeName)) registry.Add<MultiPageToggleItem>();
}

}  // namespace suds
