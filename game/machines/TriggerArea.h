#pragma once
// TriggerArea: a relay that forwards its trigger volume's enter, stay and leave events to handlers
// set at run time (the print machine sets only the stay handler). An empty slot does nothing.
#include <functional>

#include "platform/Component.h"

namespace suds {

class Collider;

using OnTrigerEnterFuc = std::function<void(Collider*)>;
using OnTrigerExitFuc = std::function<void(Collider*)>;

class TriggerArea : public Component {
  SUDS_COMPONENT(TriggerArea)
 public:
  // Replaces all three slots; any of them may be empty.
  void Init(OnTrigerEnterFuc enterFuc, OnTrigerEnterFuc stayFuc, OnTrigerExitFuc exitFuc);

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  OnTrigerEnterFuc _onTrigerEnterFuc;
  OnTrigerEnterFuc _onTrigerStayFuc;
  OnTrigerExitFuc _onTrigerExitFuc;
};

}  // namespace suds
