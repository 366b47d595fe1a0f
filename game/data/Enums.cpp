/*
 * Holds the name tables behind the enum helpers in the header. EnumName and EnumFromName walk the
 * span that EnumEntries returns for their type, and EnumToString and EnumIsDeclared build on
 * EnumName. A new enumerator must be added here as well as in the header: without an entry it
 * still compiles, but it prints as a number and cannot be found by name.
 */
#include "data/Enums.h"

namespace suds {

// Name and value come from the same token, so they cannot drift apart: SUDS_ENTRY(E, Porter) gives
// "Porter" and E::Porter. A name the enum lacks does not compile.
#define SUDS_ENTRY(E, v) EnumEntry<E>{#v, E::v}

template <>
std::span<const EnumEntry<CarryType>> EnumEntries<CarryType>() {
  using E = CarryType;
  // Static, because the returned span only points at the array and must outlive the call.
  static constexpr EnumEntry<E> kEntries[] = {
      SUDS_ENTRY(E, Empty),          SUDS_ENTRY(E, CleanClothes),   SUDS_ENTRY(E, IroningClothes),
      SUDS_ENTRY(E, SewingClothes),  SUDS_ENTRY(E, PackageClothes), SUDS_ENTRY(E, PrintClothes),
      SUDS_ENTRY(E, CleanShoes),     SUDS_ENTRY(E, DryShoes),       SUDS_ENTRY(E, CleanBag),
      SUDS_ENTRY(E, CleanSheets),    SUDS_ENTRY(E, CleanCarpet),    SUDS_ENTRY(E, DirtyClothes),
      SUDS_ENTRY(E, Cloth),          SUDS_ENTRY(E, DirtyShoes),     SUDS_ENTRY(E, WetShoes),
      SUDS_ENTRY(E, DirtyBag),       SUDS_ENTRY(E, DirtySheet),     SUDS_ENTRY(E, DirtyCarpet),
      SUDS_ENTRY(E, Abluent),        SUDS_ENTRY(E, BluePrintCloth), SUDS_ENTRY(E, RedPrintCloth),
  };
  // The span takes its length from the array, so a new entry needs no count updated.
  return kEntries;
}

template <>
std::span<const EnumEntry<WorkerType>> EnumEntries<WorkerType>() {
  using E = WorkerType;
  // Position is not value: the fourth entry, IronWorker, is 21. Look entries up by value, never by
  // index.
  static constexpr EnumEntry<E> kEntries[] = {
      SUDS_ENTRY(E, Player),     SUDS_ENTRY(E, Porter), SUDS_ENTRY(E, Manager),
      SUDS_ENTRY(E, IronWorker), SUDS_ENTRY(E, Tailor), SUDS_ENTRY(E, ShoesCleaner),
      SUDS_ENTRY(E, BagCleaner),
  };
  return kEntries;
}

template <>
std::span<const EnumEntry<BuyType>> EnumEntries<BuyType>() {
  using E = BuyType;
  // With no entry for 0, a BuyType of 0 is undeclared and EnumToString gives "0".
  static constexpr EnumEntry<E> kEntries[] = {SUDS_ENTRY(E, UnLockWorker), SUDS_ENTRY(E, Upgrade)};
  return kEntries;
}

template <>
std::span<const EnumEntry<MachineType>> EnumEntries<MachineType>() {
  using E = MachineType;
  // Null is an ordinary entry, so EnumIsDeclared accepts it, while 15 to 19 have no entry. The
  // spellings are what EnumFromName matches, so renaming an enumerator also changes the name
  // content has to use.
  static constexpr EnumEntry<E> kEntries[] = {
      SUDS_ENTRY(E, Null),           SUDS_ENTRY(E, Reception),          SUDS_ENTRY(E, ClothesBasket),
      SUDS_ENTRY(E, Drymachine),     SUDS_ENTRY(E, IroningMachine),     SUDS_ENTRY(E, PrintMachine),
      SUDS_ENTRY(E, SewingMachine),  SUDS_ENTRY(E, Expansion),          SUDS_ENTRY(E, UpgradeDesk),
      SUDS_ENTRY(E, PackageMachine), SUDS_ENTRY(E, CleanShonesMachine), SUDS_ENTRY(E, DryShonesMachine),
      SUDS_ENTRY(E, CleanSheetsMachine), SUDS_ENTRY(E, CleanBagMachine), SUDS_ENTRY(E, CarpetMachine),
      SUDS_ENTRY(E, OnlineMachine),  SUDS_ENTRY(E, VIPReception),       SUDS_ENTRY(E, DonateMachine),
      SUDS_ENTRY(E, ColourantCreator),
  };
  return kEntries;
}

template <>
std::span<const EnumEntry<MachineLockState>> EnumEntries<MachineLockState>() {
  using E = MachineLockState;
  static constexpr EnumEntry<E> kEntries[] = {SUDS_ENTRY(E, Disabled), SUDS_ENTRY(E, Locked),
                                              SUDS_ENTRY(E, Active)};
  return kEntries;
}

template <>
std::span<const EnumEntry<MachineState>> EnumEntries<MachineState>() {
  using E = MachineState;
  static constexpr EnumEntry<E> kEntries[] = {SUDS_ENTRY(E, Idle), SUDS_ENTRY(E, Working),
                                              SUDS_ENTRY(E, Malfunction)};
  return kEntries;
}

template <>
std::span<const EnumEntry<PorterState>> EnumEntries<PorterState>() {
  using E = PorterState;
  // Idle also names a MachineState; the lookup is per type, so the two do not clash.
  static constexpr EnumEntry<E> kEntries[] = {SUDS_ENTRY(E, Idle), SUDS_ENTRY(E, Work), SUDS_ENTRY(E, Rest)};
  return kEntries;
}

template <>
std::span<const EnumEntry<ShopperType>> EnumEntries<ShopperType>() {
  using E = ShopperType;
  // Matching is exact: "VIP" is found, "Vip" is not.
  static constexpr EnumEntry<E> kEntries[] = {SUDS_ENTRY(E, Normal), SUDS_ENTRY(E, VIP), SUDS_ENTRY(E, Minivan),
                                              SUDS_ENTRY(E, Donator)};
  return kEntries;
}

template <>
std::span<const EnumEntry<CarryColor>> EnumEntries<CarryColor>() {
  using E = CarryColor;
  static constexpr EnumEntry<E> kEntries[] = {SUDS_ENTRY(E, Default), SUDS_ENTRY(E, Blue), SUDS_ENTRY(E, Green),
                                              SUDS_ENTRY(E, Red), SUDS_ENTRY(E, Yellow)};
  return kEntries;
}

#undef SUDS_ENTRY

}  // namespace suds
