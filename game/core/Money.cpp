/*
 * Lists a pile's credit value as a field named Amount.
 */
#include "core/Money.h"

#include "platform/Fields.h"

namespace suds {

void Money::DeclareFields(FieldList& fields) { fields("Amount", Amount); }

}  // namespace suds
