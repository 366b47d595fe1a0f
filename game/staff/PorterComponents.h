#pragma once
// Registers the porters' component classes for prefabs and levels. Read staff/Porter.h first.
#include "platform/ComponentRegistry.h"

namespace suds {

void RegisterPorterComponents(ComponentRegistry& registry);

}  // namespace suds
