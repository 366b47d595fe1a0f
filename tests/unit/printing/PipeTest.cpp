// Colourant pipes laid by the player: dwells at outlets and inlets, the dragged pipe's line and
// its snapping, the saved connections and their restoring.
#include "unit/printing/PrintingScene.h"

namespace suds::test {
namespace {

// Each test starts with the player at kAway and nothing dragged. Dwells are bracketed by waits in
// simulated time: 0.2 s is too short and 0.35 s is enough for the short one, 0.8 s and 1.1 s do
// the same for the long one.
class Pipes : public PrintingScene {
 protected:
  Pipes() {
    // Outlet ids (1, 2) and inlet ids (7, 8) do not overlap, so a saved group with its two halves
    // swapped could not pass for a right one.
    blue = AddOuter(1, CarryColor::Blue, {0, 0, 0});
    red = AddOuter(2, CarryColor::Red, {4, 0, 0});
    inlet = AddEnter(7, {0, 0, 6});
    other = AddEnter(8, {-4, 0, 6});
    Frames(1);
  }
  // Null while no pipe is in the player's hands, which is how the tests tell a finished, snapped
  // or returned drag.
  ColourantPipe* Dragged() { return pipes().CurrPipe.Get(); }
  // Stands on `o` for `s` seconds; the player stays there.
  void Stand(GameObject* o, float s) {
    PlayerAt(o);
    Seconds(s);
  }
  // Leaves the player standing in the outlet with its pipe in hand. The ASSERT ends just this
  // helper on failure, not the calling test.
  void TakeFrom(ColourantOuter* outer) {
    Stand(outer->gameObject(), 0.4f);
    ASSERT_NE(Dragged(), nullptr);
  }

  ColourantOuter* blue = nullptr;
  ColourantOuter* red = nullptr;
  ColourantEnter* inlet = nullptr;
  ColourantEnter* other = nullptr;
};

TEST_F(Pipes, AnEmptyHandedPlayerTakesAPipeAfterTheShortDwellAndEveryFreeInletShowsItsMarker) {
  Stand(blue->gameObject(), 0.2f);
  EXPECT_EQ(Dragged(), nullptr) << "0.2 s is not yet enough";
  EXPECT_FALSE(TipShown(inlet));
  Seconds(0.15f);
  ASSERT_NE(Dragged(), nullptr);
  EXPECT_EQ(Dragged()->Outer(), blue);
  EXPECT_EQ(Dragged()->Enter(), nullptr);
  EXPECT_TRUE(Dragged()->Line()->enabled());
  EXPECT_TRUE(TipShown(inlet));
  EXPECT_TRUE(TipShown(other));
  EXPECT_TRUE(pipes().Pipes().empty()) << "a dragged pipe is not a connected one";
  EXPECT_TRUE(Saved().empty()) << "the dragged pipe is never saved";
}

TEST_F(Pipes, TheDraggedLineFollowsThePlayerAndSnapsPastItsLength) {
  TakeFrom(blue);
  ColourantPipe* pipe = Dragged();
  // The blue outlet is at the origin, so z is the line's length: 9.5 still holds and 10.5 snaps.
  // The player is moved in one jump and so does not touch the inlet at z = 6.
  PlayerTo({0, 0, 9.5f});
  Frames(2);
  ASSERT_EQ(Dragged(), pipe);
  EXPECT_EQ(pipe->Line()->GetPosition(0), blue->transform().position());
  EXPECT_EQ(pipe->Line()->GetPosition(1), glm::vec3(0, 0, 9.5f));
  PlayerTo({0, 0, 10.5f});
  Frames(2);
  EXPECT_EQ(Dragged(), nullptr);
  EXPECT_FALSE(TipShown(inlet));
  EXPECT_FALSE(TipShown(other));
}

TEST_F(Pipes, ConnectingAtAFreeInletFillsTheProgressThenRecordsTheConnection) {
  TakeFrom(red);
  // 0.15 s is 9 frames, part of the short dwell, so the image is partly filled and the pipe is
  // still dragged. The next 0.2 s bring the total to 0.35 s and complete it.
  Stand(inlet->gameObject(), 0.15f);
  EXPECT_TRUE(progress->gameObject()->activeSelf());
  EXPECT_GT(progress->fillAmount(), 0.2f);
  EXPECT_LT(progress->fillAmount(), 0.8f);
  ASSERT_NE(Dragged(), nullptr);
  Seconds(0.2f);
  EXPECT_EQ(Dragged(), nullptr);
  EXPECT_FALSE(progress->gameObject()->activeSelf());
  ASSERT_EQ(pipes().Pipes().size(), 1u);
  ColourantPipe* pipe = pipes().Pipes()[0];
  EXPECT_EQ(inlet->Pipe(), pipe);
  EXPECT_EQ(inlet->GetColor(), CarryColor::Red);
  EXPECT_EQ(pipe->Line()->GetPosition(1), inlet->transform().position());
  // The group is written outlet first, then inlet: red is 2, the inlet is 7.
  EXPECT_EQ(Saved(), (std::vector<ColourantGroup>{{2, 7}}));
  EXPECT_FALSE(TipShown(other));
}

TEST_F(Pipes, LeavingAnInletEarlyHidesTheProgressAndTheNextEntryStartsOver) {
  TakeFrom(blue);
  Stand(inlet->gameObject(), 0.2f);
  // Halfway between outlet and inlet, 3 units from the centre of each, so the player is in neither
  // volume and the line is far from snapping.
  PlayerTo({0, 0, 3});
  Frames(2);
  EXPECT_FALSE(progress->gameObject()->activeSelf());
  // Two stays of 0.2 s add up to 0.4 s, which would connect if the first still counted.
  Stand(inlet->gameObject(), 0.2f);
  EXPECT_NE(Dragged(), nullptr) << "the first 0.2 s do not count again";
  Seconds(0.15f);
  EXPECT_EQ(Dragged(), nullptr);
  EXPECT_TRUE(inlet->IsConnected());
}

TEST_F(Pipes, EmptyHandedAtAConnectedInletBreaksThePipeAfterTheLongDwell) {
  TakeFrom(blue);
  Stand(inlet->gameObject(), 0.4f);
  ASSERT_TRUE(inlet->IsConnected());
  // The player still stands in the inlet after connecting. Walking out and back gives the long
  // dwell an entry of its own.
  PlayerTo({0, 0, 3});
  Frames(2);
  Stand(inlet->gameObject(), 0.8f);
  EXPECT_TRUE(inlet->IsConnected()) << "breaking takes a full second";
  Seconds(0.3f);
  EXPECT_FALSE(inlet->IsConnected());
  EXPECT_EQ(inlet->GetColor(), CarryColor::Default);
  EXPECT_TRUE(Saved().empty());
  Frames(1);
  EXPECT_TRUE(pipes().Pipes().empty());
}

TEST_F(Pipes, EntriesWhereNoActionAppliesStartNoDwell) {
  Stand(inlet->gameObject(), 1.0f);  // empty-handed at a free inlet
  EXPECT_FALSE(progress->gameObject()->activeSelf());
  EXPECT_FALSE(inlet->IsConnected());
  Lay(blue, inlet);
  PlayerTo({0, 0, 3});
  Frames(2);
  TakeFrom(red);
  // 1.5 s outlasts both dwells, so neither connecting nor breaking can have been merely
  // unfinished.
  Stand(inlet->gameObject(), 1.5f);  // dragging onto a connected inlet
  EXPECT_FALSE(progress->gameObject()->activeSelf());
  EXPECT_NE(Dragged(), nullptr);
  EXPECT_EQ(inlet->GetColor(), CarryColor::Blue);
}

TEST_F(Pipes, TheLongDwellAtTheSameOutletPutsThePipeBackAndAtAnotherSwapsIt) {
  TakeFrom(blue);
  // The player carries the blue pipe to the red outlet. 0.5 s is past the short dwell yet changes
  // nothing; with 0.6 s more the hand holds a pipe from red.
  Stand(red->gameObject(), 0.5f);
  ASSERT_NE(Dragged(), nullptr);
  EXPECT_EQ(Dragged()->Outer(), blue) << "swapping takes the long dwell";
  Seconds(0.6f);
  ASSERT_NE(Dragged(), nullptr);
  EXPECT_EQ(Dragged()->Outer(), red);

  // Leaves the red outlet so that the next stay is a new entry. The point is about 3.6 units from
  // it, well within the line's length.
  PlayerTo({2, 0, 3});
  Frames(2);
  Stand(red->gameObject(), 1.1f);
  EXPECT_EQ(Dragged(), nullptr) << "the end went back to its own outlet";
  EXPECT_FALSE(TipShown(inlet));
  Frames(1);
  std::vector<ColourantPipe*> left;
  world.FindObjectsOfType(left, true);
  EXPECT_TRUE(left.empty()) << "dropped pipes are destroyed";
}

TEST_F(Pipes, RestoringDrawsEachSavedPipeAndKeepsGroupsThatNameNothing) {
  auto& saved = SaveData().Colourants;
  saved.Add({2, 7});
  saved.Add({9, 8});  // no outlet 9
  saved.Add({1, 7});  // inlet 7 again: a damaged record
  // The fixture's own start found an empty record, so Init runs again here. Only {2, 7} can be
  // drawn: the second group lacks its outlet, and the third finds inlet 7 taken by the first.
  pipes().Init();
  ASSERT_EQ(pipes().Pipes().size(), 1u);
  ColourantPipe* pipe = pipes().Pipes()[0];
  EXPECT_EQ(pipe->Outer(), red);
  EXPECT_EQ(inlet->Pipe(), pipe);
  EXPECT_EQ(pipe->Line()->GetPosition(0), red->transform().position());
  EXPECT_EQ(pipe->Line()->GetPosition(1), inlet->transform().position());
  EXPECT_FALSE(other->IsConnected());
  EXPECT_EQ(Saved().size(), 3u) << "restoring changes nothing in the record";
}

TEST_F(Pipes, BreakingOneInletRemovesOnlyItsPipeAndItsGroup) {
  Lay(blue, inlet);
  Lay(red, other);
  ASSERT_EQ(Saved(), (std::vector<ColourantGroup>{{1, 7}, {2, 8}}));
  pipes().BreakConnectedPipe(7);
  pipes().BreakConnectedPipe(99);  // no such inlet: nothing happens
  EXPECT_EQ(Saved(), (std::vector<ColourantGroup>{{2, 8}}));
  // No frame has run since the break, so the list of connected pipes must shrink within the call
  // itself.
  ASSERT_EQ(pipes().Pipes().size(), 1u);
  EXPECT_EQ(pipes().Pipes()[0]->Enter(), other);
}

}  // namespace
}  // namespace suds::test
