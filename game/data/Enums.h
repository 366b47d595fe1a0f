#pragma once
// Enums: the nine shared enumerations and their name <-> value helpers.
//
// Read first: every enumeration is a 32-bit signed integer. A number that names no declared
// value (a table cell holding 15 for a machine type, a save file from a newer build) is kept
// unchanged, never rejected: the helpers below report it, callers decide. Content JSON names
// values by their names; EnumFromName/EnumToString translate.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace suds {

enum class CarryType : int32_t {
  Empty = 0,
  CleanClothes = 1,
  IroningClothes = 2,
  SewingClothes = 3,
  PackageClothes = 4,
  PrintClothes = 5,
  CleanShoes = 6,
  DryShoes = 7,
  CleanBag = 8,
  CleanSheets = 9,
  CleanCarpet = 10,
  DirtyClothes = 101,
  Cloth = 102,
  DirtyShoes = 103,
  WetShoes = 104,
  DirtyBag = 105,
  DirtySheet = 106,
  DirtyCarpet = 107,
  Abluent = 201,
  BluePrintCloth = 1001,
  RedPrintCloth = 1002,
};

enum class WorkerType : int32_t {
  Player = 0,
  Porter = 1,
  Manager = 2,
  IronWorker = 21,
  Tailor = 22,
  ShoesCleaner = 23,
  BagCleaner = 25,
};

// No value 0: an unparsable table cell leaves a row that neither hires nor upgrades.
enum class BuyType : int32_t {
  UnLockWorker = 1,
  Upgrade = 2,
};

enum class MachineType : int32_t {
  Null = 0,
  Reception = 1,
  ClothesBasket = 2,
  Drymachine = 3,
  IroningMachine = 4,
  PrintMachine = 5,
  SewingMachine = 6,
  Expansion = 7,
  UpgradeDesk = 8,
  PackageMachine = 9,
  CleanShonesMachine = 10,
  DryShonesMachine = 11,
  CleanSheetsMachine = 12,
  CleanBagMachine = 13,
  CarpetMachine = 14,
  OnlineMachine = 20,
  VIPReception = 21,
  DonateMachine = 22,
  ColourantCreator = 23,
};

enum class MachineLockState : int32_t { Disabled = 0, Locked = 1, Active = 2 };
enum class MachineState : int32_t { Idle = 0, Working = 1, Malfunction = 2 };
enum class PorterState : int32_t { Idle = 0, Work = 1, Rest = 2 };
enum class ShopperType : int32_t { Normal = 0, VIP = 1, Minivan = 2, Donator = 3 };
enum class CarryColor : int32_t { Default = 0, Blue = 1, Green = 2, Red = 3, Yellow = 4 };

// One declared value and its name.
template <typename E>
struct EnumEntry {
  std::string_view name;
  E value;
};

// Every declared value of E in declaration order. Defined for the nine enumerations above.
template <typename E>
std::span<const EnumEntry<E>> EnumEntries();

template <> std::span<const EnumEntry<CarryType>> EnumEntries<CarryType>();
template <> std::span<const EnumEntry<WorkerType>> EnumEntries<WorkerType>();
template <> std::span<const EnumEntry<BuyType>> EnumEntries<BuyType>();
template <> std::span<const EnumEntry<MachineType>> EnumEntries<MachineType>();
template <> std::span<const EnumEntry<MachineLockState>> EnumEntries<MachineLockState>();
template <> std::span<const EnumEntry<MachineState>> EnumEntries<MachineState>();
template <> std::span<const EnumEntry<PorterState>> EnumEntries<PorterState>();
template <> std::span<const EnumEntry<ShopperType>> EnumEntries<ShopperType>();
template <> std::span<const EnumEntry<CarryColor>> EnumEntries<CarryColor>();

// The declared name of value, or an empty view when value names nothing.
template <typename E>
std::string_view EnumName(E value) {
  for (const auto& entry : EnumEntries<E>())
    if (entry.value == value) return entry.name;
  return {};
}

// The declared name, or the plain number for a value that names nothing (for logs and labels).
template <typename E>
std::string EnumToString(E value) {
  std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<int32_t>(value));
}

// The value with exactly this name (case matters), or nullopt.
template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumEntries<E>())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// True when value is one of E's declared values.
template <typename E>
bool EnumIsDeclared(E value) {
  return !EnumName(value).empty();
}

}  // namespace suds
