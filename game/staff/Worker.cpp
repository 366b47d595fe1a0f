/*
 * Shows a bench worker once hired and passes the bench's state to its animator, if there is one;
 * Working is kept either way.
 */
#include "staff/Worker.h"

#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace suds {

void Worker::DeclareFields(FieldList& fields) { fields("_animator", _animator)("Id", Id); }

void Worker::Alive() {
  gameObject()->SetActive(true);
  Active = true;
}

void Worker::Work(bool work) {
  if (Animator* anim = _animator.Get()) anim->SetBool("work", work);
  Working = work;
}

}  // namespace suds
