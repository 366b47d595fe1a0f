#pragma once
// UpgradePanel: the screen on which the player hires staff and buys upgrades at an upgrade desk.
// Read staff/WorkerMgr.h first (which rows are on offer, what buying one does), then
// BuyItem.h (one row).
//
// [SECTION] Life. GameMgr calls Init once at start-up, right after the worker manager: every row
// not yet bought gets an item, cheapest first, in the Unlock (hire) or Upgrade list, fillers go
// at the end of both, and the panel hides. A desk calls Show(area); while shown the panel
// refreshes every frame and blocks the player's controls; OnCloseBtnClick gives them back.
// Items are never added after Init; bought rows just stay hidden.
//
// [SECTION] Scene data. The tab and close buttons call OnUnlockToggleBtnClick,
// OnUpgradeToggleBtnClick and OnCloseBtnClick by name (their onClick fields). The item template
// and fillers are prefab paths.
#include <map>
#include <string>
#include <vector>

#include "data/DataCells.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class BuyItem;
class Button;
class ComponentRegistry;
class ScrollRect;

// Cheapest first; a missing row before any present one.
struct CompareCellByPriceDown {
  static int Compare(const UpgradeDataCell* x, const UpgradeDataCell* y);
};

class UpgradePanel : public Component {
  SUDS_COMPONENT(UpgradePanel)
 public:
  static constexpr const char* kItemTemplate = "Prefab/UpgradePanel/BuyItem";

  // [SECTION] Set on the placed object
  std::string _itemTemplate = kItemTemplate;
  Ref<ScrollRect> UnLockCellRect, UpgradeCellRect;
  Ref<Button> UnlockToggle, UpgradeToggle;
  std::vector<std::string> HideBuyItems;
  Ref<GameObject> UnLockPanelTip, UpgradePanelTip;

  void DeclareFields(FieldList& fields) override;
  void OnEnable() override;
  void Update() override;
  bool OnMessage(const std::string& method) override;

  void Init();
  void Show(int groupId);
  void OnUnlockToggleBtnClick();
  void OnUpgradeToggleBtnClick();
  void OnCloseBtnClick();
  // Some item of `buyType` of exactly the open area is on offer and affordable.
  bool CheckPanelUnlock(BuyType buyType) const;

  const std::map<int, Ref<BuyItem>>& Items() const { return buyItems; }
  BuyType panelType() const { return _panelType; }
  int currentGroup() const { return _currGroup; }

 private:
  void Refresh();
  void SetTab(BuyType type);
  // A new copy of the prefab at `path` under `list`'s content; null (logged) when either is missing.
  GameObject* CreateUnder(const std::string& path, ScrollRect* list);

  std::map<int, Ref<BuyItem>> buyItems;
  bool _inited = false;
  BuyType _panelType = BuyType::UnLockWorker;
  int _currGroup = 0;
};

void RegisterUpgradePanelComponents(ComponentRegistry& registry);

}  // namespace suds
