#pragma once
// AutoplayRecord: what an autoplay run bought and when, for `--summary` and scripts/balance.
//
//   AutoplayRecord record;       // after game.Start(): what is active now is no purchase
//   record.Watch(seconds);       // after every frame
//   std::string json = record.Json(seconds);
//
// It reads only the save record and the tables: a machine whose id joins the active list with a
// price is a purchase, so is every upgrade row that joins the bought list. An area opens when its
// first machine becomes active.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/Enums.h"

namespace suds {

struct AutoplayEvent {
  double seconds = 0;
  std::string kind;  // "machine", "expansion", "hire" or "upgrade"
  int32_t id = 0;
  int price = 0;
};

struct AutoplaySummary {
  double seconds = 0;
  int money = 0;
  int lowestMoney = 0;
  int activeMachines = 0;
  int totalMachines = 0;
  int machinesBought = 0;   // paid-for machines activated during this run
  int upgradesBought = 0;
  int totalUpgrades = 0;
  int customersServed = 0;
  std::optional<double> firstPurchaseSeconds;
  std::optional<double> allBoughtSeconds;  // every machine and every upgrade row active
  std::map<int, double> areaOpenSeconds;   // area -> game second its first machine became active
  std::vector<AutoplayEvent> events;
  std::vector<std::pair<double, int>> moneySamples;  // every 10 game seconds
  std::set<int> strandedKinds;  // demand kinds customers waited for while nothing active made them
};

class AutoplayRecord {
 public:
  static constexpr double kSampleSeconds = 10;
  // Customers of a kind that no active machine has made for this long wait in vain: a new machine
  // or a pipe laid again takes a little while, forever does not.
  static constexpr double kStrandedSeconds = 120;

  AutoplayRecord();
  void Watch(double seconds);
  AutoplaySummary Summary(double seconds) const;
  std::string Json(double seconds) const;

 private:
  void NoteMachines(double seconds);
  void NoteUpgrades(double seconds);
  void NoteAreas(double seconds);
  void Sample(double seconds);

  int _machinesSeen = 0;
  int _upgradesSeen = 0;
  int _upgradesAtStart = 0;
  int _bought = 0;
  int _lowest = 0;
  std::optional<double> _allBought;
  std::map<int, double> _areaOpen;
  std::vector<AutoplayEvent> _events;
  std::vector<std::pair<double, int>> _money;
  std::set<int> _stranded;
  std::map<int, double> _unmadeSince;  // kind -> since when customers wait and nothing makes it
  double _nextSample = 0;
};

}  // namespace suds
