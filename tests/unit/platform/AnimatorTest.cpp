// Animator: clips that show and hide a machine's parts and call animation events, bool and
// trigger semantics, the abrupt parameters that skip a transition, and bad prefab data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "tests/unit/platform/WidgetTestData.h"

namespace suds {
namespace {

// Stands in for the machine component: answers "OnActive" and can hide its own object.
class EventSink : public Component {
  SUDS_COMPONENT(EventSink)
 public:
  // Game times at which OnActive arrived, so a test can check the number of calls as well as the
  // delay.
  std::vector<double> onActiveTimes;
  // Returns true for the two method names it handles and false for others. HideSelf switches off
  // the object in the middle of a running clip, which the test with the missing target relies on.
  bool OnMessage(const std::string& method) override {
    if (method == "OnActive") {
      onActiveTimes.push_back(world().time().time);
      return true;
    }
    if (method == "HideSelf") {
      gameObject()->SetActive(false);
      return true;
    }
    return false;
  }
};

// The look of a machine as its prefab would define it.
constexpr const char* kMachineAnimator = R"({
  "parameters": [{"name": "Working", "kind": "Bool"}],
  "clips": [
    {"parameter": "showMoney", "when": "Fired", "actions": [
      {"kind": "Activate", "target": "BuyArea"},
      {"kind": "Play", "target": "BuyArea", "clip": "ScaleIn", "duration": 0.3}]},
    {"parameter": "abruptShowMoney", "when": "True", "cancels": ["showMoney"], "actions": [
      {"kind": "Activate", "target": "BuyArea"}]},
    {"parameter": "appear", "when": "Fired", "actions": [
      {"kind": "Deactivate", "target": "BuyArea"},
      {"kind": "Activate", "target": "Model"},
      {"kind": "Activate", "target": "Areas/LoadArea"},
      {"kind": "Play", "target": "Model", "clip": "ScaleIn", "duration": 0.5},
      {"kind": "Call", "method": "OnActive", "delay": 0.5}]},
    {"parameter": "abruptApear", "when": "Fired", "cancels": ["appear"], "actions": [
      {"kind": "Deactivate", "target": "BuyArea"},
      {"kind": "Activate", "target": "Model"},
      {"kind": "Activate", "target": "Areas/LoadArea"}]},
    {"parameter": "work", "when": "True", "actions": [{"kind": "Play", "target": "Model", "clip": "Wobble", "duration": 0}]},
    {"parameter": "work", "when": "False", "actions": [{"kind": "Play", "target": "Model", "clip": "None"}]}
  ]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The children are made before the animator gets its data, because a clip target that names no
  // child is reported as a problem. Areas is shown again and only LoadArea under it stays hidden,
  // so each part a clip activates starts hidden.
  void SetUp() override {
    machine = world.CreateObject("Washer1");
    for (const char* part : {"Model", "BuyArea", "Areas"}) world.CreateObject(part, machine)->SetActive(false);
    world.CreateObject("LoadArea", machine->Find("Areas"));
    machine->Find("Areas")->SetActive(true);
    machine->Find("Areas/LoadArea")->SetActive(false);
    sink = machine->AddComponent<EventSink>();
    std::vector<std::string> problems;
    anim = test::AddWithData<Animator>(machine, kMachineAnimator, &problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    world.Tick(1.0f / 60);
  }
  // Rounds to whole frames of 1/60 s: 0.35 s is 21 frames and 0.45 s is 27.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Tick(1.0f / 60);
  }
  // Reads the part's own flag, so a hidden parent makes no difference.
  bool Shown(const char* path) const { return machine->Find(path)->activeSelf(); }

  World world;
  GameObject* machine = nullptr;
  EventSink* sink = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ClipsActivateAndDeactivateChildrenAndCallTheNamedMethodAfterItsDelay) {
  // The clip runs inside SetTrigger: the area is shown and its scale-in stands at 0 before a frame
  // has passed.
  anim->SetTrigger("showMoney");
  EXPECT_TRUE(Shown("BuyArea"));
  EXPECT_FALSE(Shown("Model"));
  ASSERT_EQ(anim->visuals().size(), 1u);
  EXPECT_EQ(anim->visuals()[0].clip, AnimatorVisualClip::ScaleIn);
  EXPECT_EQ(machine->Find("BuyArea")->transform().localScale, glm::vec3(0.0f));
  Run(0.35f);
  EXPECT_TRUE(anim->visuals().empty());
  EXPECT_EQ(machine->Find("BuyArea")->transform().localScale, glm::vec3(1.0f));

  const double firedAt = world.time().time;
  anim->SetTrigger("appear");
  EXPECT_FALSE(Shown("BuyArea"));
  EXPECT_TRUE(Shown("Model"));
  EXPECT_TRUE(Shown("Areas/LoadArea"));
  EXPECT_TRUE(sink->onActiveTimes.empty()) << "the event waits for its delay";
  // 27 frames end at 0.45 s, before the delay of 0.5 s; six more reach 0.55 s. The extra second at
  // the end shows that the event does not repeat.
  Run(0.45f);
  EXPECT_TRUE(sink->onActiveTimes.empty());
  Run(0.1f);
  ASSERT_EQ(sink->onActiveTimes.size(), 1u);
  EXPECT_NEAR(sink->onActiveTimes[0] - firedAt, 0.5, 1.0 / 60 + 1e-9);
  Run(1.0f);
  EXPECT_EQ(sink->onActiveTimes.size(), 1u);
}

TEST_F(AnimatorTest, CallWithoutDelayRunsInsideTheSetCallInActionOrder) {
  anim->clips.push_back({"ping", AnimatorChange::Fired,
                         {{AnimatorActionKind::Call, "", AnimatorVisualClip::None, 0, "OnActive", 0},
                          {AnimatorActionKind::Activate, "Model", AnimatorVisualClip::None, 0, "", 0}},
                         {}});
  // No frame runs between this call and the checks, so both actions must have finished inside it.
  anim->SetTrigger("ping");
  EXPECT_EQ(sink->onActiveTimes.size(), 1u);
  EXPECT_TRUE(Shown("Model"));
}

TEST_F(AnimatorTest, AbruptTriggerJumpsToTheFinalLookAndDropsTheTransitionsEvent) {
  // Start-up order of a machine that is already bought: "appear", then "abruptApear".
  anim->SetTrigger("appear");
  // The abruptApear clip lists appear under cancels, which removes its running scale-in and the
  // OnActive call still waiting for 0.5 s. The fired counts of both triggers stay, since
  // cancelling does not undo a trigger.
  anim->SetTrigger("abruptApear");
  EXPECT_TRUE(Shown("Model"));
  EXPECT_EQ(machine->Find("Model")->transform().localScale, glm::vec3(1.0f));
  EXPECT_TRUE(anim->visuals().empty());
  EXPECT_EQ(anim->pendingActions(), 0u);
  Run(1.0f);
  EXPECT_TRUE(sink->onActiveTimes.empty()) << "a machine bought earlier must not fly the camera at start-up";
  EXPECT_EQ(anim->FiredCount("appear"), 1);
  EXPECT_EQ(anim->FiredCount("abruptApear"), 1);
}

TEST_F(AnimatorTest, ABoolSetToItsCurrentValueChangesNothing) {
  anim->SetBool("abruptShowMoney", true);
  EXPECT_TRUE(Shown("BuyArea"));
  const double changedAt = anim->FindParameter("abruptShowMoney")->changedAt;
  // Hiding the area by hand makes a second run of the clip visible, and the frames that follow
  // give a rewritten changedAt a different value.
  machine->Find("BuyArea")->SetActive(false);
  Run(0.1f);
  anim->SetBool("abruptShowMoney", true);
  EXPECT_FALSE(Shown("BuyArea")) << "the clip must not run again";
  EXPECT_EQ(anim->FindParameter("abruptShowMoney")->changedAt, changedAt);

  anim->SetBool("work", true);
  anim->SetBool("work", true);
  ASSERT_EQ(anim->visuals().size(), 1u);
  EXPECT_EQ(anim->visuals()[0].clip, AnimatorVisualClip::Wobble);
  Run(2.0f);
  EXPECT_EQ(anim->visuals().size(), 1u) << "a wobble without duration runs until stopped";
  // The change to false runs the second work clip, which plays None on Model and so ends the
  // wobble.
  anim->SetBool("work", false);
  EXPECT_TRUE(anim->visuals().empty());
  EXPECT_FALSE(anim->GetBool("work"));
}

// A trigger with a clip is already cleared when SetTrigger returns. One without a clip stays set
// until ResetTrigger, and the fired count keeps 1 in both cases.
TEST_F(AnimatorTest, TriggersAreConsumedByTheirClipAndOtherwiseStaySetUntilReset) {
  anim->SetTrigger("showMoney");
  EXPECT_FALSE(anim->GetTrigger("showMoney"));
  EXPECT_EQ(anim->FiredCount("showMoney"), 1);

  anim->SetTrigger("break");  // no clip: the frontend shows it as motion
  EXPECT_TRUE(anim->GetTrigger("break"));
  anim->ResetTrigger("break");
  EXPECT_FALSE(anim->GetTrigger("break"));
  EXPECT_EQ(anim->FiredCount("break"), 1);

  LogCapture log;
  anim->SetBool("showMoney", true);  // a trigger used as a bool is refused
  EXPECT_EQ(log.Count("is a trigger, not a bool"), 1);
  EXPECT_FALSE(anim->GetBool("showMoney"));
}

TEST_F(AnimatorTest, EveryParameterIsReadableIncludingOnesNoClipNames) {
  anim->SetBool("Walk", true);
  anim->SetBool("Holding", false);
  std::vector<std::string> names;
  for (const AnimatorParameter& p : anim->parameters()) names.push_back(p.name);
  // Working comes from the parameter list and the next five from the clips. Walk and Holding exist
  // only because SetBool named them, Holding even with the value false.
  for (const char* expected : {"Working", "showMoney", "abruptShowMoney", "appear", "abruptApear", "work", "Walk",
                               "Holding"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  EXPECT_TRUE(anim->GetBool("Walk"));
  // appear was not fired here and is missing from the parameter list, so its kind can only come
  // from the Fired condition of its clip.
  EXPECT_EQ(anim->FindParameter("appear")->kind, AnimatorParameterKind::Trigger);
  EXPECT_EQ(anim->FindParameter("nothing"), nullptr);
  EXPECT_FALSE(anim->GetBool("nothing"));
}

TEST_F(AnimatorTest, DelayedActionsAreDroppedWhenTheObjectIsDeactivated) {
  anim->SetTrigger("appear");
  // The object goes inactive with OnActive 0.5 s away. Running a full second after it is shown
  // again proves that the call was dropped and not merely paused.
  machine->SetActive(false);
  Run(0.2f);
  machine->SetActive(true);
  Run(1.0f);
  EXPECT_TRUE(sink->onActiveTimes.empty());
  EXPECT_EQ(machine->Find("Model")->transform().localScale, glm::vec3(1.0f)) << "the cut scale-in restores its rest look";
}

TEST_F(AnimatorTest, AMissingTargetOrAMethodThatHidesTheObjectDoesNotStopTheGame) {
  // The actions run in order: the missing child is logged and skipped, Model is shown, HideSelf
  // switches the object off, and so the BuyArea action is not reached.
  anim->clips.push_back({"broken", AnimatorChange::Fired,
                         {{AnimatorActionKind::Activate, "NoSuchChild", AnimatorVisualClip::None, 0, "", 0},
                          {AnimatorActionKind::Activate, "Model", AnimatorVisualClip::None, 0, "", 0},
                          {AnimatorActionKind::Call, "", AnimatorVisualClip::None, 0, "HideSelf", 0},
                          {AnimatorActionKind::Activate, "BuyArea", AnimatorVisualClip::None, 0, "", 0}},
                         {}});
  LogCapture log;
  anim->SetTrigger("broken");
  EXPECT_EQ(log.Count("no child \"NoSuchChild\""), 1);
  EXPECT_TRUE(Shown("Model"));
  EXPECT_FALSE(machine->activeSelf());
  EXPECT_FALSE(Shown("BuyArea")) << "the rest of a clip is dropped once its animator is switched off";
  anim->SetTrigger("showMoney");  // inactive: stored, no clip
  EXPECT_EQ(anim->FiredCount("showMoney"), 1);
  EXPECT_FALSE(Shown("BuyArea"));
}

TEST(AnimatorDataTest, BadClipDataIsReportedAndNeverCrashes) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // Each entry has one fault and must give exactly one problem. So the parts left out, such as the
  // when of the Call entry, the target of the delay entry or the actions of the colour entry, must
  // not be reported themselves. The path ./Nope is looked up from the animator's own object, whose
  // one child is Model.
  const Case cases[] = {
      {R"({"clips": [{"parameter": "a", "when": "Fired", "actions": [{"kind": "Jump"}]}]})", "unknown value \"Jump\""},
      {R"({"clips": [{"parameter": "a", "actions": [{"kind": "Call"}]}]})", "a Call needs a method"},
      {R"({"clips": [{"parameter": "a", "actions": [{"kind": "Activate", "target": "Nope"}]}]})",
       "refers to nothing: \"./Nope\""},
      {R"({"clips": [{"parameter": "a", "actions": [{"kind": "Activate", "delay": -1}]}]})", "delay must be"},
      {R"({"clips": [{"parameter": "a", "when": "Sometimes"}]})", "unknown value \"Sometimes\""},
      {R"({"clips": [{"when": "True"}]})", "a clip needs a parameter"},
      {R"({"clips": [{"parameter": "a", "colour": 3}]})", "unknown key \"colour\""},
      {R"({"parameters": [{"name": "x", "kind": "Float"}]})", "unknown value \"Float\""},
      {R"({"clips": {"parameter": "a"}})", "expected a list"},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* o = world.CreateObject("Machine");
    world.CreateObject("Model", o);
    std::vector<std::string> problems;
    test::AddWithData<Animator>(o, c.json, &problems);
    // The assert stops the test before problems[0] is read from an empty list.
    ASSERT_EQ(problems.size(), 1u) << c.json;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

}  // namespace
}  // namespace suds
