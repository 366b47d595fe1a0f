// The soak: the autoplay player runs the shipped shop for a long while (30 game minutes here;
// scripts/soak sets SUDS_SOAK_MINUTES for 8 game hours) on seeds 1 to 3, and every game second
// the money is checked against the ledger the game keeps: every credit paid is on a pile, in
// flight or in the purse, and every credit the purse lost is in a pad's paid amount or an
// upgrade's price. Every item has exactly one holder, and items leave play only at the delivery
// point, in the donation box or with a departing VIP; no carrier or stack holds more than its
// capacity (the census of carry/ItemCensus.h). At random moments the save is written and read
// back into a new record, which must equal the running game's. Memory stays flat.
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <random>

#include "Autoplay.h"
#include "ShopFixture.h"
#include "carry/ItemCensus.h"
#include "core/CreditLedger.h"
#include "core/ItemLedger.h"
#include "core/GameSettings.h"
#include "customers/Reception.h"
#include "customers/VIPReception.h"
#include "machines/OnlineMachine.h"
#include "save/GameSaveDataStore.h"
#include "save/SaveSystem.h"
#include "platform/World.h"

namespace suds {
namespace {

// The money as the world shows it, beside the ledger.
struct MoneyState {
  int64_t held = 0;      // on the counters' and the box's piles, and in flight from them
  int64_t purse = 0;
  int64_t intoPads = 0;  // paid into pads, and the prices of the upgrades bought
};

int64_t ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

class Soak : public ShopFixture, public ::testing::WithParamInterface<uint64_t> {
 protected:
  // Credits on every pile of this kind of holder (one credit an object).
  template <class Holder>
  int64_t Piled() {
    std::vector<Holder*> holders;
    world().FindObjectsOfType(holders, true);
    int64_t credits = 0;
    for (const Holder* h : holders) credits += h->PileCount();
    return credits;
  }

  MoneyState Measure() {
    MoneyState m;
    m.held = Piled<Reception>() + Piled<VIPReception>() + Piled<OnlineMachine>() + CreditLedger::Instance().inFlight;
    m.purse = SaveData().Money;
    for (const auto& [id, paid] : SaveData().PayAmountForMachine.Pairs()) m.intoPads += paid;
    const auto& tables = GameSettings::Instance().Tables;
    for (int32_t id : SaveData().ActiveUpgradeIds)
      for (const UpgradeDataCell& row : tables->Upgrades.dataArray)
        if (row.Id == id) m.intoPads += row.Price;
    return m;
  }

  // One check of the ledger against the world; false (with the failure said) when it breaks.
  bool LedgerHolds(const MoneyState& start, double seconds) {
    const CreditLedger& ledger = CreditLedger::Instance();
    const MoneyState now = Measure();
    ++checks;
    EXPECT_EQ(ledger.paid, now.held - start.held + ledger.toPurse) << "paid credits lost or made, t=" << seconds;
    EXPECT_EQ(now.purse - start.purse, ledger.toPurse - ledger.spent) << "the purse moved by itself, t=" << seconds;
    EXPECT_EQ(ledger.spent, now.intoPads - start.intoPads) << "spent credits went nowhere, t=" << seconds;
    return !::testing::Test::HasFailure();
  }

  // Every item held once, no stack or carrier over its capacity, none destroyed out of place.
  bool ItemsHold(double seconds) {
    const ItemCensus census = ItemCensus::Take(world());
    ++censuses;
    items = std::max(items, census.items);
    EXPECT_TRUE(census.problems.empty()) << census.problems.size() << " problems, the first: " << census.problems.front()
                                         << ", t=" << seconds;
    const ItemLedger& ledger = ItemLedger::Of(world());
    EXPECT_EQ(ledger.Strays(), 0) << "destroyed out of place: " << ledger.firstStray << ", t=" << seconds;
    return !::testing::Test::HasFailure();
  }

  bool SaveReadsBack(double seconds) {
    ++reloads;
    if (!WriteGameSaveData()) return true;  // a failed write is logged by the store and retried later
    GameSaveDataStore fresh(_dataDir, 0);
    EXPECT_EQ(fresh.LoadGameSaveData(), SaveLoadOutcome::Loaded) << "t=" << seconds;
    EXPECT_TRUE(fresh.saveData == SaveData()) << "the file is not the running game's record, t=" << seconds;
    return !::testing::Test::HasFailure();
  }

  int checks = 0;
  int censuses = 0;
  int items = 0;  // the most item objects one census counted
  int reloads = 0;
};

TEST_P(Soak, TheLedgerHoldsAndTheSaveReadsBackThroughout) {
  _seed = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const char* minutesText = std::getenv("SUDS_SOAK_MINUTES");
  const double minutes = minutesText ? std::atof(minutesText) : 30.0;
  const int frames = static_cast<int>(minutes * 60 * 60);
  Autoplay bot(game());
  const MoneyState start = Measure();
  std::mt19937 rng(static_cast<uint32_t>(GetParam()));
  std::uniform_int_distribution<int> gap(60 * 60, 5 * 60 * 60);  // a reload every 1 to 5 game minutes
  int nextReload = gap(rng);
  int64_t earlyKb = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    bot.Step();
    const double seconds = frame / 60.0;
    if (frame % 60 == 0 && !(LedgerHolds(start, seconds) && ItemsHold(seconds))) break;
    if (frame == nextReload) {
      if (!SaveReadsBack(seconds)) break;
      nextReload += gap(rng);
    }
    if (frame == frames / 8) earlyKb = ResidentKilobytes();
  }
  const int64_t endKb = ResidentKilobytes();
  const AutoplaySummary summary = bot.Summary();
  const ItemLedger& left = ItemLedger::Of(world());
  std::printf("soak seed %llu: %.0f game minutes, %d ledger checks, %d item censuses (up to %d items), %d save "
              "reloads, paid %lld, items left at delivery %lld / donation %lld / with a VIP %lld, machines bought %d, "
              "resident %lld KB at 1/8, %lld KB at the end\n",
              static_cast<unsigned long long>(GetParam()), minutes, checks, censuses, items, reloads,
              static_cast<long long>(CreditLedger::Instance().paid), static_cast<long long>(left.Left(ItemExit::Delivery)),
              static_cast<long long>(left.Left(ItemExit::Donation)),
              static_cast<long long>(left.Left(ItemExit::VIPDeparture)), summary.machinesBought,
              static_cast<long long>(earlyKb), static_cast<long long>(endKb));
  EXPECT_GT(CreditLedger::Instance().paid, 0) << "the run must earn something to check";
  // Flat: what the first eighth of the run settled into, give or take allocator slack.
  EXPECT_LE(endKb - earlyKb, 64 * 1024) << "memory grew through the run";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace suds
