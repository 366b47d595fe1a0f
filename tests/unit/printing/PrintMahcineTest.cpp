// The print machine: production while a pipe feeds it, the full pile, breaking and reconnecting,
// and carriers taking from its output area.
#include "unit/printing/PrintingScene.h"

namespace suds::test {
namespace {

// One printer at the origin with room for five cloths, its inlet at (0, 0, -2) and its output area
// at (2, 0, 0). Moving a carrier to {2, 0, 0} therefore puts it in the output area.
class Printing : public PrintingScene {
 protected:
  Printing() {
    blue = AddOuter(1, CarryColor::Blue, {-6, 0, 0});
    red = AddOuter(2, CarryColor::Red, {-8, 0, 0});
    green = AddOuter(3, CarryColor::Green, {-10, 0, 0});
    printer = AddPrinter(303, 5, {0, 0, 0}, 5);
    Frames(1);  // the machine binds its inlet
  }
  ColourantEnter* inlet() { return EnterOf(printer); }
  // The empty-handed player breaks the pipe off at the inlet, then walks away.
  void BreakAtInlet() {
    // Needs a player who drags no pipe. The 1.1 s cover the long dwell, and the machine keeps
    // printing until that dwell ends, so the pile can grow during this call.
    PlayerTo(inlet()->transform().position());
    Seconds(1.1f);
    PlayerTo(kAway);
    Frames(2);
  }
  TestCarrier* AddPorter(int capacity) {
    GameObject* o = world.CreateObject("Porter");
    o->SetTag("AIPlayer");
    // Starts far from the volumes, so that its first frame passes before it can touch the output
    // area.
    o->transform().localPosition = kAway;
    AddBody(o);
    TestCarrier* porter = o->AddComponent<TestCarrier>();
    porter->_CothesRoot = world.CreateObject("Hands", o);
    porter->capacity = capacity;
    Frames(1);  // its first frame makes its pile
    return porter;
  }
  // Kinds from the bottom of the pile to its top.
  std::vector<CarryType> Pile() const {
    std::vector<CarryType> kinds;
    for (CarryItem* c : printer->OutCells.Items()) kinds.push_back(c->Type);
    return kinds;
  }

  ColourantOuter* blue = nullptr;
  ColourantOuter* red = nullptr;
  ColourantOuter* green = nullptr;
  TestPrinter* printer = nullptr;
};

TEST_F(Printing, ABluePipeMakesBlueClothEveryIntervalUpToTheFullPile) {
  EXPECT_EQ(printer->State, MachineState::Idle);
  Lay(blue, inlet());
  // No frame runs between laying the pipe and this check: the connection itself must set the
  // machine working.
  EXPECT_EQ(printer->State, MachineState::Working);
  EXPECT_EQ(printer->GetOutcomeType(), CarryType::BluePrintCloth);
  Seconds(kPrintSec * 0.9f);
  EXPECT_EQ(printer->GetOutCount(), 0);
  // 0.9 s and 2.0 s make 2.9 s, so two whole intervals have passed and the third has not.
  Seconds(kPrintSec * 2.0f);
  ASSERT_EQ(printer->GetOutCount(), 2);
  CarryItem* second = printer->OutCells.At(1);
  EXPECT_EQ(second->Color, CarryColor::Blue);
  // Item i lies at i times the thickness, so index 1 is one cloth above the root.
  EXPECT_FLOAT_EQ(second->transform().localPosition.y, second->Thickness);
  EXPECT_EQ(second->gameObject()->parent()->name(), "OutCells");

  // By now 8.9 s have passed, enough for eight cloths, but the pile stops at its maximum of five.
  Seconds(kPrintSec * 6);
  EXPECT_EQ(printer->GetOutCount(), 5);
  EXPECT_TRUE(printer->CheckOutFull());
  EXPECT_EQ(printer->State, MachineState::Working) << "a full pile waits, still working";
  EXPECT_TRUE(printer->IsProducing());

  TestCarrier* porter = AddPorter(2);
  porter->transform().localPosition = {2, 0, 0};
  Frames(3);
  EXPECT_EQ(porter->CarryCount(), 2);
  EXPECT_EQ(printer->GetOutCount(), 3);
  // The porter is full with two, so it takes nothing more and a rise above 3 can be seen.
  Seconds(kPrintSec * 1.05f);
  EXPECT_GT(printer->GetOutCount(), 3) << "room again: printing goes on";
}

TEST_F(Printing, APorterWithRoomForThreeTakesThreeOfFiveInOneStep) {
  Lay(blue, inlet());
  Seconds(kPrintSec * 5.5f);
  ASSERT_EQ(printer->GetOutCount(), 5);
  TestCarrier* porter = AddPorter(3);
  porter->transform().localPosition = {2, 0, 0};
  Frames(3);  // entering, then the first step standing in it
  EXPECT_EQ(porter->CarryCount(), 3);
  EXPECT_EQ(printer->GetOutCount(), 2);
  EXPECT_EQ(porter->GetCarryType(), CarryType::BluePrintCloth);
}

TEST_F(Printing, BreakingThePipeStopsPrintingAndLeavesThePileForEmptyHands) {
  Lay(blue, inlet());
  Seconds(kPrintSec * 2.5f);
  ASSERT_EQ(printer->GetOutCount(), 2);
  BreakAtInlet();
  ASSERT_FALSE(inlet()->IsConnected());
  // Read after the break, not before: two cloths were there at 2.5 s, and the long dwell leaves
  // time for another.
  const int pile = printer->GetOutCount();
  EXPECT_EQ(printer->State, MachineState::Idle);
  EXPECT_EQ(printer->GetOutcomeType(), CarryType::Empty);
  EXPECT_TRUE(printer->CheckOutCount());
  Seconds(kPrintSec * 3);
  EXPECT_EQ(printer->GetOutCount(), pile) << "no pipe, no print";

  // One that holds something takes none; the player with empty hands takes them.
  TestCarrier* holding = AddPorter(10);
  // With one item in hand and a capacity of ten, lack of room cannot be why it takes nothing.
  holding->GetCarry(GameMgr::Instance().GetCarryItem(nullptr, CarryType::CleanClothes)->GetComponent<CarryItem>());
  holding->transform().localPosition = {2, 0, 0};
  Frames(3);
  EXPECT_EQ(printer->GetOutCount(), pile);
  // Takes the porter out of the scene, leaving the player as the one carrier at the pile.
  holding->gameObject()->SetActive(false);
  PlayerTo({2, 0, 0});
  Frames(3);
  EXPECT_EQ(printer->GetOutCount(), 0);
  EXPECT_EQ(player->CarryCount(), pile);
}

TEST_F(Printing, ReconnectingWithRedStacksRedOnTopOfTheRemainingBlue) {
  Lay(blue, inlet());
  Seconds(kPrintSec * 2.5f);
  BreakAtInlet();
  ASSERT_EQ(printer->State, MachineState::Idle);
  Lay(red, inlet());
  EXPECT_EQ(printer->GetOutcomeType(), CarryType::RedPrintCloth);
  Seconds(kPrintSec * 1.05f);
  const std::vector<CarryType> pile = Pile();
  // At least two blue cloths and one red. The exact number depends on what was printed while the
  // pipe was being broken off.
  ASSERT_GE(pile.size(), 3u);
  EXPECT_EQ(pile.front(), CarryType::BluePrintCloth);
  EXPECT_EQ(pile.back(), CarryType::RedPrintCloth);
  EXPECT_EQ(printer->OutCells.Top()->Color, CarryColor::Red);
}

TEST_F(Printing, AnotherColourWorksAndMakesNothing) {
  Lay(green, inlet());
  // Connection and product are separate: any connected pipe sets the state here, while green has
  // no cloth, so the outcome stays Empty.
  EXPECT_EQ(printer->State, MachineState::Working);
  EXPECT_EQ(printer->GetOutcomeType(), CarryType::Empty);
  Seconds(kPrintSec * 3);
  EXPECT_EQ(printer->GetOutCount(), 0);
}

TEST_F(Printing, APipeRestoredBeforeTheMachineStartsSetsItWorking) {
  // Added after the fixture's frame, so this machine has not yet bound its inlet when Init
  // connects inlet 6 to the red outlet.
  TestPrinter* late = AddPrinter(304, 6, {0, 0, 10});
  SaveData().Colourants.Add({2, 6});
  pipes().Init();
  ASSERT_TRUE(EnterOf(late)->IsConnected());
  EXPECT_EQ(late->State, MachineState::Idle);
  Frames(1);  // its first frame binds the inlet, which calls back at once
  EXPECT_EQ(late->State, MachineState::Working);
  EXPECT_EQ(late->GetOutcomeType(), CarryType::RedPrintCloth);
  Seconds(kPrintSec * 1.1f);
  EXPECT_EQ(late->GetOutCount(), 1);
}

}  // namespace
}  // namespace suds::test
