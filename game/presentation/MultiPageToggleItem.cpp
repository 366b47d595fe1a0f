/*
 * Turns a toggle's switch-on into a page message for the objects above it. Start registers a
 * listener, OnToggleChanged passes Page up the parent chain, and OnDestroy takes the listener off
 * again.
 */
#include "presentation/MultiPageToggleItem.h"

#include <vector>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIControls.h"

namespace suds {

void MultiPageToggleItem::DeclareFields(FieldList& f) { f("MultiPage_Toggle", MultiPage_Toggle)("Page", Page); }

void MultiPageToggleItem::Start() {
  Toggle* toggle = MultiPage_Toggle.Get();
  if (!toggle) {
    Log::Warn("MultiPageToggleItem %s: no toggle set; the page is never announced", name().c_str());
    return;
  }
  // Holds a Ref rather than a bare pointer, so a call arriving after this item is gone does
  // nothing.
  _listenerId = toggle->AddValueChangedListener([self = Ref<MultiPageToggleItem>(this)](bool on) {
    if (MultiPageToggleItem* item = self.Get()) item->OnToggleChanged(on);
  });
}

void MultiPageToggleItem::OnDestroy() {
  Toggle* toggle = MultiPage_Toggle.Get();
  // An id of 0 means Start never registered, for instance because no toggle was set.
  if (toggle && _listenerId != 0) toggle->RemoveValueChangedListener(_listenerId);
}

void MultiPageToggleItem::OnToggleChanged(bool on) {
  // Switching off is ignored, so a change of tabs announces just the page being opened.
  if (!on) return;
  Log::Info("发送消息 ToggelPageEvent %d", Page);
  for (GameObject* o = gameObject(); o; o = o->parent()) {
    std::vector<PageEventHandler*> handlers;
    o->GetComponents(handlers);
    for (PageEventHandler* handler : handlers) handler->ToggelPageEvent(Page);
  }
}

void MultiPageToggleItem::SetToggleGroup(ToggleGroup* group) {
  if (Toggle* toggle = MultiPage_Toggle.Get()) toggle->SetGroup(group);
}

void MultiPageToggleItem::SetToggleIsOn(bool on) {
  if (Toggle* toggle = MultiPage_Toggle.Get()) toggle->SetIsOn(on);
}

}  // namespace suds
