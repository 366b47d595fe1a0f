/*
 * Compares the table rows with the machines placed in the level and gathers the mismatches in a
 * report. The placed machines are first indexed by id, and both the machine and the upgrade checks
 * look ids up in that index. Machines go through a further step that works out which of them can
 * be unlocked at some point, so that a blocked one is reported with a reason. Problems are stored
 * in the order found and grouped by severity only when the text is made.
 */
#include "shop/ContentCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "machines/MachineCell.h"
#include "platform/GameObject.h"
#include "platform/PrintableText.h"

namespace suds {

// Printable: a message may quote a file's bytes, and raw invalid ones never reach a report.
std::string ContentProblem::Line() const { return PrintableText(where.empty() ? what : where + ": " + what); }

void ContentReport::Error(std::string where, std::string what) {
  problems.push_back({ContentSeverity::Error, std::move(where), std::move(what)});
}
void ContentReport::Warning(std::string where, std::string what) {
  problems.push_back({ContentSeverity::Warning, std::move(where), std::move(what)});
}
bool ContentReport::HasErrors() const {
  return std::any_of(problems.begin(), problems.end(),
                     [](const ContentProblem& p) { return p.severity == ContentSeverity::Error; });
}

std::string ContentReport::Text() const {
  std::string out;
  for (ContentSeverity s : {ContentSeverity::Error, ContentSeverity::Warning})
    for (const ContentProblem& p : problems)
      if (p.severity == s) out += (s == ContentSeverity::Error ? "error: " : "warning: ") + p.Line() + "\n";
  return out;
}

std::string ObjectPath(const GameObject* object) {
  std::string path;
  // Climbs to the root and puts each parent's name in front, so Washer1 becomes Machines/Washer1
  // and then Shop/Machines/Washer1. A null object gives an empty path.
  for (const GameObject* o = object; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

namespace {

std::string RowWhere(const std::string& file, int32_t id) { return file + ": Id " + std::to_string(id); }

struct Placed {
  const MachineCell* cell;
  std::string path;
};

// The machines under the root, by id; duplicates and machine-less children are reported.
std::map<int32_t, Placed> CollectPlaced(const GameObject* root, const ContentFiles& files, ContentReport& report) {
  std::map<int32_t, Placed> placed;
  for (const GameObject* child : root->children()) {
    const std::string where = files.level + ": " + ObjectPath(child);
    const MachineCell* cell = child->GetComponent<MachineCell>();
    if (!cell) {
      report.Error(where, "a child of the machine root carries no machine");
      continue;
    }
    // An existing entry is left alone, so the first machine with an id stays in the map and the
    // message for a later one can name the first one's path.
    auto [at, fresh] = placed.try_emplace(cell->Id, Placed{cell, ObjectPath(child)});
    if (!fresh)
      report.Error(where, "machine Id " + std::to_string(cell->Id) + " is already placed at " + at->second.path);
  }
  return placed;
}

// Ids that can be offered some day: a fixpoint over the placed machines' prerequisites.
std::set<int32_t> Reachable(const std::map<int32_t, const MachineDataCell*>& rows,
                            const std::map<int32_t, Placed>& placed) {
  std::set<int32_t> reachable;
  // Passes repeat until one adds nothing. If machine 1 needs 2 and 2 needs 0, the first pass skips
  // 1 and adds 2, the second adds 1, and the third ends the loop. Two machines that need each
  // other are never added.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [id, row] : rows) {
      if (reachable.count(id) || !placed.count(id)) continue;
      const bool ready = std::all_of(row->UnlockId.begin(), row->UnlockId.end(),
                                     [&](int32_t need) { return need == 0 || reachable.count(need); });
      // The insert stands before the || so that it runs even when grew is already true.
      if (ready) grew = reachable.insert(id).second || grew;
    }
  }
  return reachable;
}

// Explains the first prerequisite that blocks the row. A missing row is tested before a missing
// machine, so the cycle message is left for an id that has both and is still not reachable.
std::string WhyNeverOffered(const MachineDataCell& row, const std::map<int32_t, const MachineDataCell*>& rows,
                            const std::map<int32_t, Placed>& placed, const std::set<int32_t>& reachable) {
  for (int32_t need : row.UnlockId) {
    if (need == 0 || reachable.count(need)) continue;
    if (!rows.count(need)) return "UnlockId " + std::to_string(need) + " names no row: this machine is never offered";
    if (!placed.count(need))
      return "UnlockId " + std::to_string(need) + " has no placed machine: this machine is never offered";
    return "UnlockId " + std::to_string(need) + " is never offered itself (a cycle): this machine is never offered";
  }
  return "this machine is never offered";
}

void CheckMachines(const GameTables& tables, const std::map<int32_t, Placed>& placed, const ContentFiles& files,
                   ContentReport& report) {
  std::map<int32_t, const MachineDataCell*> rows;
  // If an id occurs twice, the first row counts. The map points into dataArray, which must stay
  // unchanged while the map is in use.
  for (const MachineDataCell& row : tables.Machines.dataArray) rows.try_emplace(row.Id, &row);

  for (const auto& [id, p] : placed)
    if (!rows.count(id))
      report.Error(files.level + ": " + p.path,
                   "machine Id " + std::to_string(id) + " has no row in " + files.machinesTable);

  const std::set<int32_t> reachable = Reachable(rows, placed);
  for (const auto& [id, row] : rows) {
    if (!placed.count(id)) {
      report.Warning(RowWhere(files.machinesTable, id), "no placed machine has this id");
      // Reachable() passes over unplaced ids, so without this skip the row would also be reported
      // as never offered.
      continue;
    }
    if (!reachable.count(id)) report.Error(RowWhere(files.machinesTable, id), WhyNeverOffered(*row, rows, placed, reachable));
  }
}

void CheckUpgrades(const GameTables& tables, const std::map<int32_t, Placed>& placed, const ContentFiles& files,
                   ContentReport& report) {
  // The ids are gathered first so that a row may name an upgrade listed further down.
  std::set<int32_t> upgradeIds;
  for (const UpgradeDataCell& row : tables.Upgrades.dataArray) upgradeIds.insert(row.Id);
  for (const UpgradeDataCell& row : tables.Upgrades.dataArray) {
    const std::string where = RowWhere(files.upgradesTable, row.Id);
    for (int32_t need : row.UnlockUpgradeId)
      if (need != 0 && !upgradeIds.count(need))
        report.Error(where, "UnlockUpgradeId " + std::to_string(need) + " names no upgrade row: never offered");
    for (int32_t need : row.UnlockMachineId)
      if (need != 0 && !placed.count(need))
        report.Error(where, "UnlockMachineId " + std::to_string(need) + " names no placed machine: never offered");
  }
}

}  // namespace

void CheckTablesAgainstLevel(const GameTables& tables, const GameObject* machineRoot, const ContentFiles& files,
                             ContentReport& report) {
  if (!machineRoot) {
    report.Error(files.level, "the game manager has no machine root (_MachineRoot)");
    // The return is needed because CollectPlaced() reads the root's children without testing for
    // null.
    return;
  }
  const std::map<int32_t, Placed> placed = CollectPlaced(machineRoot, files, report);
  CheckMachines(tables, placed, files, report);
  CheckUpgrades(tables, placed, files, report);
}

}  // namespace suds
