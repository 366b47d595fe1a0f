// The production chains of areas 2 to 4 in the shipped shop, played through the pointer: each
// carries items from its source through its machines to a paying customer. Wet shoes from the
// heap go through the dryer; bags through the bag bench; blue print cloth, once a pipe is laid,
// through the sewing bench; sheets and carpets through their machines to the minivan, which comes
// alone from its start, waits at its counter and drives off along +z once served.
#include <functional>
#include <optional>
#include <string>

#include "ShopFixture.h"
#include "customers/Customer.h"
#include "customers/Reception.h"
#include "customers/ShopperMgr.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "save/SaveSystem.h"
#include "shop/GameMgr.h"

namespace suds {
namespace {

constexpr const char* kMachines = "Shop/Machines/";

class ShopChains : public ShopFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartGame()); }

  // Opens every machine up to `id`, closes the tips they popped and waits out the shows.
  void OpenUpTo(int id) {
    ASSERT_NO_FATAL_FAILURE(ActivateWithPrerequisites(id));
    Idle(1);
    CloseTipPanels();
    Idle(6);
  }
  std::string Path(const std::string& rest) { return kMachines + rest; }
  // Walks into the volume at `path` and stands there `seconds`.
  void StandIn(const std::string& path, float seconds, const std::function<void()>& eachFrame = {}) {
    ASSERT_TRUE(WalkPath(PositionOf(Path(path)), 0.2f, 40, eachFrame)) << path;
    Idle(seconds, eachFrame);
  }
  // Stands at a source until the player holds `count` items (or `seconds` pass).
  void FillAt(const std::string& pickup, int count, float seconds = 4, const std::function<void()>& eachFrame = {}) {
    ASSERT_TRUE(WalkPath(PositionOf(Path(pickup)), 0.2f, 40, eachFrame)) << pickup;
    for (float t = 0; t < seconds && player()->CarryCount() < count; t += 1.0f / 60) {
      Frame();
      if (eachFrame) eachFrame();
    }
  }
  MachineCell* Machine(const std::string& name) { return Object(Path(name))->GetComponent<MachineCell>(); }
  Reception* Counter(const std::string& name) { return Object(Path(name))->GetComponent<Reception>(); }
  // Waits until the counter has been paid at least `credits`; then the player collects the pile.
  void ExpectPaidAndCollected(Reception* counter, const std::string& name, long long credits, float seconds = 120) {
    for (float t = 0; t < seconds && counter->CreditsPaidIn() < credits; t += 1.0f / 60) Frame();
    ASSERT_GE(counter->CreditsPaidIn(), credits) << "a customer took the items and paid";
    const int purse = SaveData().Money;
    StandIn(name + "/MoneyVolume", 3);
    EXPECT_GE(SaveData().Money, purse + credits) << "the player collects the payment";
  }
};

TEST_F(ShopChains, WetShoesFromTheHeapGoThroughTheDryerToAPayingCustomer) {
  ASSERT_NO_FATAL_FAILURE(OpenUpTo(205));
  MachineCell* dryer = Machine("ShoeDryer");
  // The heap hands out dirty and wet shoes alike once a dryer works; the dryer takes the wet ones.
  for (int trip = 0; trip < 6 && dryer->State != MachineState::Working; ++trip) {
    ASSERT_NO_FATAL_FAILURE(FillAt("ShoeHeap/PickupArea", 6));
    ASSERT_NO_FATAL_FAILURE(StandIn("ShoeDryer/WashingArea", 0.5f));
  }
  ASSERT_EQ(dryer->State, MachineState::Working) << "a full load of wet shoes";
  ASSERT_NO_FATAL_FAILURE(StandIn("ShoeBench/PutArea", 0.5f));  // the dirty ones go to the bench
  Drag({0, -1}, 10);  // step off the bench: the player would start working it
  Idle(GameMgr::Config().PlayerDryShoesSec + 1);
  ASSERT_NO_FATAL_FAILURE(StandIn("ShoeDryer/ClothesArea", 0.5f));
  ASSERT_EQ(player()->GetCarryType(), CarryType::DryShoes);
  EXPECT_EQ(player()->CarryCount(), dryer->Maxput);
  ASSERT_NO_FATAL_FAILURE(StandIn("ReceptionB/CarryArea_DryShoes", 0.5f));
  Reception* counter = Counter("ReceptionB");
  EXPECT_GT(counter->GetItemCount(CarryType::DryShoes), 0);
  ExpectPaidAndCollected(counter, "ReceptionB", 2LL * GameMgr::GetCarryPrice(CarryType::DryShoes));
}

TEST_F(ShopChains, BagsFromThePileAreCleanedAtTheBenchForAPayingCustomer) {
  ASSERT_NO_FATAL_FAILURE(OpenUpTo(207));
  ASSERT_NO_FATAL_FAILURE(FillAt("BagPile/PickupArea", 6));
  ASSERT_EQ(player()->GetCarryType(), CarryType::DirtyBag);
  ASSERT_NO_FATAL_FAILURE(StandIn("BagBench/PutArea", 0.5f));  // hands the bags over, then works
  Idle(6 * GameMgr::Config().PlayerCleanBagSec + 2);
  ASSERT_NO_FATAL_FAILURE(StandIn("BagBench/OutArea", 0.5f));
  ASSERT_EQ(player()->GetCarryType(), CarryType::CleanBag);
  EXPECT_EQ(player()->CarryCount(), 6);
  ASSERT_NO_FATAL_FAILURE(StandIn("ReceptionB/CarryArea_Bag", 0.5f));
  ExpectPaidAndCollected(Counter("ReceptionB"), "ReceptionB", 3LL * GameMgr::GetCarryPrice(CarryType::CleanBag));
}

TEST_F(ShopChains, BluePrintFromALaidPipeIsSewnForAPayingCustomer) {
  ASSERT_NO_FATAL_FAILURE(OpenUpTo(305));
  // The pipe: take an end at the blue outlet, connect it at the print machine's inlet.
  ASSERT_NO_FATAL_FAILURE(StandIn("BlueColourant/Outlet", 1));
  ASSERT_NO_FATAL_FAILURE(StandIn("PrintMachine/Inlet", 1));
  MachineCell* print = Machine("PrintMachine");
  ASSERT_EQ(print->State, MachineState::Working) << "the pipe feeds the print machine";
  Idle(6 * GameMgr::Config().PlayerPrintSec + 1);
  ASSERT_NO_FATAL_FAILURE(StandIn("PrintMachine/OutArea", 0.5f));
  ASSERT_EQ(player()->GetCarryType(), CarryType::BluePrintCloth);
  ASSERT_GE(player()->CarryCount(), 6);
  ASSERT_NO_FATAL_FAILURE(StandIn("SewingBench/PutArea", 0.5f));
  Idle(6 * GameMgr::Config().PlayerSewingSec + 2);
  ASSERT_NO_FATAL_FAILURE(StandIn("SewingBench/OutArea", 0.5f));
  ASSERT_EQ(player()->GetCarryType(), CarryType::SewingClothes);
  ASSERT_NO_FATAL_FAILURE(StandIn("ReceptionC/CarryArea_Sew", 0.5f));
  ExpectPaidAndCollected(Counter("ReceptionC"), "ReceptionC", 3LL * GameMgr::GetCarryPrice(CarryType::SewingClothes));
}

// The minivan: one at a time, from its start to the counter; served with sheets or carpets as it
// asks, through the pointer, it pays and drives off along +z, and the next one comes.
TEST_F(ShopChains, TheMinivanComesAloneIsServedSheetsOrCarpetsAndDrivesOff) {
  ASSERT_NO_FATAL_FAILURE(OpenUpTo(406));
  const glm::vec3 start = PositionOf("Shop/Points/MinivanStart");
  const glm::vec3 head = PositionOf("Shop/Points/Queue_Minivan");
  Reception* counter = Counter("MinivanCounter");
  ShopperMgr& shoppers = ShopperMgr::Instance();
  bool servedSheets = false, servedCarpet = false;
  // Where each minivan was first seen, watched every frame from the first one served on.
  Ref<Customer> seen;
  glm::vec3 seenAt{0.0f};
  const auto spot = [&] {
    for (CarryType kind : {CarryType::CleanSheets, CarryType::CleanCarpet}) {
      Customer* c = shoppers.GetCurrCustomer(kind);
      if (c && c != seen.Get()) {
        seen = c;
        seenAt = c->transform().position();
      }
    }
  };
  for (int van = 0; van < 4 && !(servedSheets && servedCarpet); ++van) {
    Customer* minivan = nullptr;
    for (float t = 0; t < 30 && !minivan; t += 1.0f / 60) {
      Frame();
      spot();
      for (CarryType kind : {CarryType::CleanSheets, CarryType::CleanCarpet})
        if (!minivan) minivan = shoppers.GetCurrCustomer(kind);
    }
    ASSERT_NE(minivan, nullptr) << "a minivan comes";
    EXPECT_TRUE(shoppers.MinivanActive());
    EXPECT_EQ(shoppers.GetCustomerCountByCarryDemand(CarryType::CleanSheets) +
                  shoppers.GetCustomerCountByCarryDemand(CarryType::CleanCarpet),
              1)
        << "one minivan at a time";
    // The first came while the area opened; the later ones are watched from their first frame.
    if (van > 0) {
      ASSERT_EQ(seen.Get(), minivan);
      EXPECT_LT(glm::length(seenAt - start), 0.5f) << "it comes from its start";
    }
    const CarryType kind = minivan->GetDemandType();
    const bool sheets = kind == CarryType::CleanSheets;
    const std::string source = sheets ? "SheetHeap/PickupArea" : "CarpetHeap/PickupArea";
    const std::string machine = sheets ? "SheetMachine" : "CarpetMachine";
    const std::string area = sheets ? "MinivanCounter/CarryArea_Sheets" : "MinivanCounter/CarryArea_Carpet";
    const long long paidBefore = counter->CreditsPaidIn();
    Ref<Customer> vanRef = minivan;
    std::optional<glm::vec3> paidAt;  // where the minivan stood when it paid
    bool drove = false;               // it went on along +z after that
    const auto watch = [&] {
      spot();
      if (!vanRef) return;
      const glm::vec3 at = vanRef->transform().position();
      if (!paidAt && counter->CreditsPaidIn() > paidBefore) paidAt = at;
      drove = drove || (paidAt && at.z > paidAt->z + 1.0f);
    };
    MachineCell* washer = Machine(machine);
    // Sheets and carpets are carried one at a time: load a batch item by item, wait, bring each.
    for (int batch = 0; batch < 4 && !paidAt; ++batch) {
      for (int i = 0; i < washer->Maxput; ++i) {
        ASSERT_NO_FATAL_FAILURE(FillAt(source, 1, 4, watch));
        ASSERT_NO_FATAL_FAILURE(StandIn(machine + "/WashingArea", 0.5f, watch));
      }
      ASSERT_EQ(washer->State, MachineState::Working) << machine;
      Idle((sheets ? GameMgr::Config().PlayerCleanSheetSec : GameMgr::Config().PlayerCarpetSec) + 1, watch);
      for (int i = 0; i < washer->Maxput; ++i) {
        ASSERT_NO_FATAL_FAILURE(StandIn(machine + "/ClothesArea", 0.5f, watch));
        ASSERT_EQ(player()->CarryCount(), 1) << "one at a time";
        ASSERT_NO_FATAL_FAILURE(StandIn(area, 0.5f, watch));
      }
      Idle(2, watch);
    }
    ASSERT_TRUE(paidAt.has_value()) << "the minivan paid for its " << EnumToString(kind);
    EXPECT_LT(glm::length(glm::vec2(head.x - paidAt->x, head.z - paidAt->z)), 1.5f) << "at its counter";
    for (float t = 0; t < 20 && vanRef; t += 1.0f / 60) {
      Frame();
      watch();
    }
    EXPECT_TRUE(drove) << "it drives off along +z";
    EXPECT_EQ(vanRef.Get(), nullptr) << "and is gone";
    (sheets ? servedSheets : servedCarpet) = true;
  }
  EXPECT_TRUE(servedSheets && servedCarpet) << "minivans ask for sheets and for carpets";
}

}  // namespace
}  // namespace suds
