#pragma once
// Worker: the scene component of a bench worker, a character placed at a work bench and hidden
// until hired. Read WorkerMgr.h first (who hires it), then machines/IroningMachine.h (the bench
// that drives its work animation).
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace suds {

class Animator;

class Worker : public Component {
  SUDS_COMPONENT(Worker)
 public:
  Ref<Animator> _animator;  // content, optional: the character's controller, bool "work"
  int32_t Id = 0;           // content: the id of the upgrade row that hires this worker
  bool Active = false;      // hired
  bool Working = false;     // the work animation plays

  void DeclareFields(FieldList& fields) override;
  // Hired: the object shows for the rest of the run.
  void Alive();
  // The bench calls this on every change of its state: true while it works.
  void Work(bool work);
};

}  // namespace suds
