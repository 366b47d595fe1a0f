/*
 * Gives access to the current world's own set of money totals.
 */
#include "core/CreditLedger.h"

#include "platform/World.h"

namespace suds {

CreditLedger& CreditLedger::Instance() { return World::Current().Singleton<CreditLedger>(); }

}  // namespace suds
