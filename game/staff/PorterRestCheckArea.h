#pragma once
// PorterRestCheckArea: the trigger volume near a porter's rest spot. Read staff/Porter.h first.
#include <functional>
#include <utility>

#include "platform/Component.h"

namespace suds {

class Collider;

using OnPlayerEnterCheckArea = std::function<void()>;

// A trigger volume near a porter's rest spot: while the player stays in it, it calls back.
class PorterRestCheckArea : public Component {
  SUDS_COMPONENT(PorterRestCheckArea)
 public:
  void Init(OnPlayerEnterCheckArea callback) { _callback = std::move(callback); }
  void OnTriggerStay(Collider* other) override;

 private:
  OnPlayerEnterCheckArea _callback;
};

}  // namespace suds
