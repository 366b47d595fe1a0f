#pragma once
// BuyItem: one row of the upgrade panel (icon, description, price, pay button), and BuyItemHide,
// the filler entry that never becomes live. Read UpgradePanel.h first; the rows are
// data/DataCells.h's UpgradeDataCell.
//
// An item is built from the panel's item template and shown or hidden by the panel's refresh;
// once paid it stays hidden.
#include <string>

#include "data/DataCells.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Button;
class Image;
class Text;

class BuyItem : public Component {
  SUDS_COMPONENT(BuyItem)
 public:
  // The picture of a row whose table gives no icon path.
  static constexpr const char* kDefaultIcon = "UI/UpgradeIcon/Default";

  void DeclareFields(FieldList& fields) override;
  void Update() override;

  virtual void Init(const UpgradeDataCell& cell);
  // [in] unlock: the row is on offer. Visible when on offer and of area 0 or `goupId`.
  void UpdateState(bool unlock, int goupId);
  bool CheckType(BuyType type, int groupId) const;
  // On offer and affordable now.
  bool CheckUnlock() const;
  void OnPayBtnClick();
  bool OnMessage(const std::string& method) override;

  const UpgradeDataCell& data() const { return _data; }
  const std::string& activeIcon() const { return _activeIcon; }
  bool bought() const { return _bought; }
  bool inited = false;

 protected:
  Ref<Image> _imgIcon;
  Ref<Text> _textName;
  Ref<Button> _btnPay;
  Ref<Text> _textPrice;
  UpgradeDataCell _data;
  bool _unlock = false;
  std::string _activeIcon;  // sprite path; empty shows no picture

 private:
  void LoadIcon();
  bool _bought = false;
};

class BuyItemHide : public BuyItem {
  SUDS_COMPONENT(BuyItemHide)
 public:
  void Init(const UpgradeDataCell& /*cell*/) override {}
};

}  // namespace suds
