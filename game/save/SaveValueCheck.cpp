/*
 * Mends a decoded save record in place and collects a text of what changed. Each repair appends
 * its own note to one shared string, so an empty result means that no repair was made.
 */
#include "save/SaveValueCheck.h"

#include <unordered_set>
#include <vector>

namespace suds {
namespace {

void Note(std::string& report, const std::string& what) {
  if (!report.empty()) report += "; ";
  report += what;
}

void NotNegative(int32_t& value, const char* name, std::string& report) {
  if (value >= 0) return;
  Note(report, std::string(name) + " " + std::to_string(value) + " -> 0");
  value = 0;
}

// Rebuilt only when an id repeats, so a sound list keeps its bookkeeping (and its bytes).
void KeepFirstOfEach(SaveList<int32_t>& list, const char* name, std::string& report) {
  // The set tells whether an id was met before, while the vector keeps the order: 3, 5, 3 leaves
  // 3, 5 and reports 1 repeated id.
  std::unordered_set<int32_t> seen;
  std::vector<int32_t> unique;
  for (int32_t id : list)
    if (seen.insert(id).second) unique.push_back(id);
  if (static_cast<int32_t>(unique.size()) == list.Count()) return;
  Note(report, std::string(name) + " " + std::to_string(list.Count() - static_cast<int32_t>(unique.size())) +
                   " repeated ids dropped");
  SaveList<int32_t> rebuilt;
  for (int32_t id : unique) rebuilt.Add(id);
  list = std::move(rebuilt);
}

}  // namespace

std::string ClampImpossibleValues(GameSaveData& data, int64_t nowUtc) {
  std::string report;
  NotNegative(data.Money, "Money", report);
  NotNegative(data.DonationCredit, "DonationCredit", report);
  const int64_t stamp = data.OnlineMahcineTimeStamp;
  // Both numbers are at least 0 when the subtraction runs, so it cannot overflow. With the clock
  // at 1000000, a stamp of 1086400 stays, being exactly a day ahead, and 1086401 is reset.
  if (stamp < 0 || (nowUtc >= 0 && stamp - nowUtc > kMaxStampAheadSeconds)) {
    Note(report, "OnlineMahcineTimeStamp " + std::to_string(stamp) + " -> " + std::to_string(nowUtc));
    data.OnlineMahcineTimeStamp = nowUtc;
  }
  int negativePays = 0;
  for (const auto& [id, paid] : data.PayAmountForMachine.Pairs()) {
    if (paid >= 0) continue;
    data.PayAmountForMachine.Set(id, 0);
    ++negativePays;
  }
  if (negativePays > 0) Note(report, "PayAmountForMachine " + std::to_string(negativePays) + " negative amounts -> 0");
  KeepFirstOfEach(data.ActiveMachineIds, "ActiveMachineIds", report);
  KeepFirstOfEach(data.ActiveUpgradeIds, "ActiveUpgradeIds", report);
  return report;
}

}  // namespace suds
