// The whole-shop rules of the content check, each proven on a copy of the shipped content broken
// in one place: the report names the file and the row or object path of what is wrong.
#include <fstream>
#include <iterator>
#include <string>

#include "ShopFixture.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

struct Breakage {
  const char* name;
  const char* file;    // under the content folder
  const char* anchor;  // the edit applies to the first `from` after this text ("" for the file's start)
  const char* from;
  const char* to;
  const char* reported;  // a line of the report
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

class ShopContentCheck : public ShopFixture, public ::testing::WithParamInterface<Breakage> {
 protected:
  // Edits the file as plain text, not as parsed JSON. If the shipped content changes so that the
  // anchor or the text to replace is gone, the test fails here instead of checking an unbroken
  // copy. The assertions only leave this method, so the caller has to check for fatal failures
  // itself.
  void Break(const Breakage& b) {
    const fs::path file = _contentDir / b.file;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t after = text.find(b.anchor);
    ASSERT_NE(after, std::string::npos) << b.anchor;
    // The search starts at the anchor, so an object's name selects which of several equal texts is
    // changed: after "name": "BagPile", only the next [12.5, 0, 1.5] moves.
    const size_t at = text.find(b.from, after);
    ASSERT_NE(at, std::string::npos) << b.from;
    text.replace(at, std::string(b.from).size(), b.to);
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // check reads the folder.
    std::ofstream(file, std::ios::trunc) << text;
  }
};

// CopyContent has to come first, because Break writes to whatever folder _contentDir names. The
// check reads files only, so no game is started. The expected line is searched for within the
// whole report, and further findings caused by the same edit don't fail the case.
TEST_P(ShopContentCheck, ABrokenCopyIsReportedWhereItIsBroken) {
  const Breakage& b = GetParam();
  CopyContent();
  ASSERT_NO_FATAL_FAILURE(Break(b));
  const std::string report = CheckShopContent(_contentDir).Text();
  EXPECT_NE(report.find(b.reported), std::string::npos) << report;
}

constexpr const char* kLevel = "levels/shop.json";

// The first four cases expect errors that name a row of Customers.csv although the edit is in the
// level or a prefab: the report points at the demand that can no longer be met. The last four
// expect warnings that name the object's path in the level. An empty replacement deletes the text,
// and the queue point's text includes its trailing comma so that the JSON stays well formed.
INSTANTIATE_TEST_SUITE_P(
    OnePlaceBroken, ShopContentCheck,
    ::testing::Values(
        Breakage{"ASourceOfAnotherKindLeavesShoesUnmade", kLevel, "", "\"ClothesCreator.Id\": 202",
                 "\"ClothesCreator.Id\": 202, \"ClothesCreator._CreatType\": \"DirtyBag\"",
                 "error: content/tables/Customers.csv: Id 201: CleanShoes is made by no chain of machines"},
        Breakage{"NoRedOutletLeavesRedPrintUnmade", kLevel, "", "\"ColourantOuter.Color\": \"Red\"",
                 "\"ColourantOuter.Color\": \"Blue\"",
                 "error: content/tables/Customers.csv: Id 302: RedPrintCloth is made by no chain of machines"},
        Breakage{"ACounterWithoutTheKindsArea", "prefabs/Prefab/Machines/ReceptionB.json", "", "\"Type\": \"CleanBag\"",
                 "\"Type\": \"SewingClothes\"",
                 "error: content/tables/Customers.csv: Id 205: no counter of area 2 has a carry area for CleanBag"},
        Breakage{"AQueuePointNotPlaced", kLevel, "", "\"CustomerQueuePos_Bag\": \"Shop/Points/Queue_Bag\",", "",
                 "error: content/tables/Customers.csv: Id 205: needs the queue point CustomerQueuePos_Bag"},
        Breakage{"ABatchMachineWithoutRepairSpot", kLevel, "\"name\": \"PackageMachineA\"",
                 "\"DryMachine.malfunctionCell\": \"./RepairSpot\"", "\"DryMachine.Id\": 108",
                 "warning: content/levels/shop.json: Shop/Machines/PackageMachineA: a batch machine without a repair spot"},
        Breakage{"ASourceOffTheFloor", kLevel, "\"name\": \"BagPile\"", "[12.5, 0, 1.5]", "[24, 0, 30]",
                 "warning: content/levels/shop.json: Shop/Machines/BagPile/PickupArea: cannot be walked to"},
        Breakage{"AQueueHeadInsideTheCounter", kLevel, "\"name\": \"Queue_Bag\"", "[15.4, 0, 7.2]", "[18, 0, 6]",
                 "warning: content/levels/shop.json: Shop/Points/Queue_Bag: slot 0: lies inside a wall or machine body"},
        Breakage{"AnAreaWhoseDoorStaysShut", kLevel, "\"name\": \"Expansion2\"", "\"kind\": \"Deactivate\"",
                 "\"kind\": \"Activate\"",
                 "warning: content/levels/shop.json: Shop/Machines/ReceptionB/CarryArea_Shoes: cannot be walked to"}),
    [](const ::testing::TestParamInfo<Breakage>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace suds
