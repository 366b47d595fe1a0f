#pragma once
// ContentCheck: what `suds check-content` and the start-up report about the shipped content.
// Read this first; the level loader (platform/Level*) adds its own problems (bad JSON, unknown
// fields, broken references), which arrive here as errors.
//
// [SECTION] Severity
//   Error    the level cannot run as placed: the game refuses to start and prints the report
//   Warning  the game starts and skips the item (logged once); the check still fails, so a
//            designer sees it before shipping
//
// [SECTION] What the table <-> level check looks at
//   every direct child of the machine root carries a machine           Error
//   placed machine ids are unique                                      Error
//   every placed machine has a row in Machines.csv                     Error
//   every placed machine can be offered some day: each non-zero UnlockId
//   names a placed machine that can itself be offered (no unknown id,
//   no prerequisite that is only a row, no cycle)                      Error
//   every machine row has a placed machine                             Warning
//   upgrade rows name existing upgrade and machine ids as prerequisites Error
// The whole shop's rules (demands made, queue points, repair spots, reachability) are in
// ContentCheckShop.h; they run once this check finds no error.
#include <string>
#include <vector>

#include "data/TableBuild.h"

namespace suds {

class GameObject;
class MachineCell;

enum class ContentSeverity { Error, Warning };

struct ContentProblem {
  ContentSeverity severity = ContentSeverity::Error;
  std::string where;  // "content/tables/Machines.csv: Id 105" or "content/levels/shop.json: Shop/Machines/Washer3"
  std::string what;
  // One line for reports and logs: "<where>: <what>" (or the bare text when where is empty).
  std::string Line() const;
};

struct ContentReport {
  std::vector<ContentProblem> problems;

  void Error(std::string where, std::string what);
  void Warning(std::string where, std::string what);
  bool HasErrors() const;
  bool Empty() const { return problems.empty(); }
  // Every problem, one per line, errors first.
  std::string Text() const;
};

// Names the files the report points at.
struct ContentFiles {
  std::string machinesTable = "content/tables/Machines.csv";
  std::string upgradesTable = "content/tables/Upgrades.csv";
  std::string customersTable = "content/tables/Customers.csv";
  std::string level = "content/levels/shop.json";
};

// The path of `object` from its root, "Shop/Machines/Washer1".
std::string ObjectPath(const GameObject* object);

// Compares the tables with the machines placed under `machineRoot` (the game manager's
// _MachineRoot). A null root is itself reported.
void CheckTablesAgainstLevel(const GameTables& tables, const GameObject* machineRoot, const ContentFiles& files,
                             ContentReport& report);

}  // namespace suds
