/*
 * Runs one upgrade row from table data to purchase. Init copies the data and wires the button,
 * UpdateState decides whether the row is offered and visible, and Update lights the button while
 * the player can afford it. A click pays, marks the row bought and activates the upgrade; from
 * then on UpdateState keeps it hidden.
 */
#include "presentation/BuyItem.h"

#include "carry/PlayerController.h"
#include "shop/GameMgr.h"
#include "presentation/AudioMgr.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

PlayerController* ThePlayer() {
  GameMgr* mgr = GameMgr::Current();
  return mgr ? mgr->Player.Get() : nullptr;
}

// Without a player the balance counts as zero, so a row with a positive price stays unaffordable.
float PlayerMoney() {
  PlayerController* player = ThePlayer();
  return player ? player->GetMoneyAmount() : 0.0f;
}

}  // namespace

void BuyItem::DeclareFields(FieldList& f) {
  f("_imgIcon", _imgIcon);
  f("_textName", _textName);
  f("_btnPay", _btnPay);
  f("_textPrice", _textPrice);
}

void BuyItem::Init(const UpgradeDataCell& cell) {
  _data = cell;
  _unlock = false;
  if (Text* name = _textName.Get()) name->SetText(_data.Describe.value_or(""));
  if (Text* price = _textPrice.Get()) price->SetText("$" + std::to_string(_data.Price));
  inited = true;
  if (Button* pay = _btnPay.Get()) {
    pay->interactable = false;
    // The listener resolves a Ref on click instead of capturing a bare pointer, so a click after
    // the item is gone does nothing.
    pay->AddClickListener([self = Ref<BuyItem>(this)] {
      if (BuyItem* item = self.Get()) item->OnPayBtnClick();
    });
  }
  LoadIcon();
}

void BuyItem::LoadIcon() {
  // A missing and an empty path both select the default picture, so the dereference happens only
  // when the optional holds text.
  const std::string path = _data.IconPath.value_or("").empty() ? kDefaultIcon : *_data.IconPath;
  if (Resources::Of(world()).LoadSprite(path)) {
    _activeIcon = path;
  } else {
    _activeIcon.clear();
    Log::Warn("BuyItem: upgrade %d: no picture \"%s\"; shown without an icon", _data.Id, path.c_str());
  }
}

void BuyItem::UpdateState(bool unlock, int goupId) {
  _unlock = unlock && !_bought;
  // A row of area 2 refreshed for area 3 is hidden yet keeps _unlock true; a row of area 0 passes
  // for whichever area is asked.
  const bool visible = _unlock && (_data.GroupId == 0 || _data.GroupId == goupId);
  gameObject()->SetActive(visible);
  if (!visible) return;
  if (Image* icon = _imgIcon.Get()) icon->SetSprite(_activeIcon);
}

void BuyItem::Update() {
  if (!inited) return;
  if (Button* pay = _btnPay.Get()) pay->interactable = CheckUnlock();
}

bool BuyItem::CheckType(BuyType type, int groupId) const { return _data.Type == type && _data.GroupId == groupId; }

bool BuyItem::CheckUnlock() const { return _unlock && PlayerMoney() >= static_cast<float>(_data.Price); }

void BuyItem::OnPayBtnClick() {
  if (!inited || _bought) return;
  PlayerController* player = ThePlayer();
  if (!player) {
    Log::Warn("BuyItem: no player to pay for upgrade %d", _data.Id);
    return;
  }
  // The money may have dropped since the button lit up; then nothing happens.
  if (!_unlock || !player->TryPayUpgrade(_data.Price)) return;
  AudioMgr::PlayBtnClick();
  // Set before the activation call, so an UpdateState reached from it would already see the row as
  // bought.
  _bought = true;
  _unlock = false;
  WorkerMgr::Instance().ActiveUpgradeCell(_data.Id);
  gameObject()->SetActive(false);
}

bool BuyItem::OnMessage(const std::string& method) {
  if (method != "OnPayBtnClick") return false;
  OnPayBtnClick();
  return true;
}

}  // namespace suds
