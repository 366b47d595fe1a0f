#pragma once
// Lets the nine shared enumerations be placed fields: content JSON names their values
// ("CleanClothes", "Drymachine"). Include it in any component that declares an enum field.
#include <optional>
#include <string_view>

#include "data/Enums.h"
#include "platform/Fields.h"

namespace suds {

#define SUDS_ENUM_FIELD(E)                                                                      \
  template <>                                                                                   \
  struct EnumTraits<E> {                                                                        \
    static std::optional<E> FromName(std::string_view name) { return EnumFromName<E>(name); } \
  };
SUDS_ENUM_FIELD(CarryType)
SUDS_ENUM_FIELD(WorkerType)
SUDS_ENUM_FIELD(BuyType)
SUDS_ENUM_FIELD(MachineType)
SUDS_ENUM_FIELD(MachineLockState)
SUDS_ENUM_FIELD(MachineState)
SUDS_ENUM_FIELD(PorterState)
SUDS_ENUM_FIELD(ShopperType)
SUDS_ENUM_FIELD(CarryColor)
#undef SUDS_ENUM_FIELD

}  // namespace suds
