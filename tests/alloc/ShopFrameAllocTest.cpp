// The shipped shop in a late state, played by the autoplay player: after two game minutes in which
// customers, VIPs and donors come and go and the stacks fill, three more minutes are watched.
// Nothing is built from a template in them (items, customers, VIPs and donors are all revived
// spares) and the save writer allocates nothing. The game's tick (the player's planning is not
// counted) still allocates a little: the count is recorded as game_allocs_per_frame, and what
// remains is named in bench/shop_tick_bench.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Autoplay.h"
#include "core/ItemLedger.h"
#include "core/ObjectPools.h"
#include "platform/Log.h"
#include "platform/World.h"
// The counters of the counting operator new (defined in SteadyFrameAllocTest.cpp).
#define SUDS_COUNTING_STATE_ONLY
#include "../../bench/CountingAllocator.h"
#include "../../bench/LateShop.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

TEST(ShopFrameAllocTest, SteadyPlayBuildsNothingAndTheSaveWriterAllocatesNothing) {
  Log::SetMinLevel(LogLevel::Error);  // a warning line is the log's allocation, not the frame's
  const fs::path dir = fs::temp_directory_path() / ("suds_shop_frame_alloc_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(bench::WriteLateSave(dir));
  {
    Game game(bench::LateShopOptions(dir));
    ASSERT_TRUE(game.Start());
    Autoplay bot(game);
    bot.RunSeconds(120);
    World& world = World::Current();
    const ItemLedger before = ItemLedger::Of(world);
    const int built = TemplateCopies::Instance().BuiltCount();

    long planned = 0;
    bench::allocations = 0;
    bench::otherAllocations = 0;
    bench::counting = true;
    for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
      const long atStart = bench::allocations.load();
      bot.Decide();
      planned += bench::allocations.load() - atStart;
      bot.Tick();
    }
    bench::counting = false;
    const long gameAllocations = bench::allocations.load() - planned;
    ::testing::Test::RecordProperty("game_allocs_per_frame", std::to_string(gameAllocations / (3.0 * 60 * 60)));
    std::printf("game allocations over three minutes: %ld\n", gameAllocations);
    EXPECT_EQ(bench::otherAllocations.load(), 0) << "by the save writer";

    // The minutes counted were real play: items left the shop and came back as new ones.
    const ItemLedger& after = ItemLedger::Of(world);
    EXPECT_GT(after.Left(ItemExit::VIPDeparture) + after.Left(ItemExit::Donation),
              before.Left(ItemExit::VIPDeparture) + before.Left(ItemExit::Donation));
    EXPECT_EQ(after.Strays(), 0);
    EXPECT_EQ(TemplateCopies::Instance().BuiltCount(), built) << "nothing was built from a template";
    game.Shutdown();
  }
  fs::remove_all(dir);
  Log::SetMinLevel(LogLevel::Info);
}

}  // namespace
}  // namespace suds
