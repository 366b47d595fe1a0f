#pragma once
// MultiPageToggleItem: a page tab of a paged panel. When its toggle turns on it logs the page and
// tells its own object and every parent (PageEventHandler) which page it announces. Read
// platform/UIControls.h (Toggle, ToggleGroup) first. Nothing in the shop uses it yet.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Toggle;
class ToggleGroup;

// A component that wants to hear "ToggelPageEvent" implements this.
class PageEventHandler {
 public:
  virtual ~PageEventHandler() = default;
  virtual void ToggelPageEvent(int page) = 0;
};

class MultiPageToggleItem : public Component {
  SUDS_COMPONENT(MultiPageToggleItem)
 public:
  Ref<Toggle> MultiPage_Toggle;
  int Page = 0;

  void DeclareFields(FieldList& fields) override;
  void Start() override;
  void OnDestroy() override;

  void SetToggleGroup(ToggleGroup* group);
  void SetToggleIsOn(bool on);

 private:
  void OnToggleChanged(bool on);
  int _listenerId = 0;
};

}  // namespace suds
