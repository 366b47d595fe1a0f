// UI widget state: the button click path, toggle groups, fill amounts, scrolling list entries and
// data-wired handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/UIControls.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "tests/unit/platform/WidgetTestData.h"

namespace suds {
namespace {

// Stands in for a panel component whose methods buttons are wired to by name.
class Panel : public Component {
  SUDS_COMPONENT(Panel)
 public:
  std::vector<std::string> calls;
  // Called with the method name that a button's or toggle's data gives. True means the name was
  // handled; other names return false and leave calls untouched.
  bool OnMessage(const std::string& method) override {
    if (method != "OnCloseBtnClick" && method != "OnUnlockToggleBtnClick") return false;
    calls.push_back(method);
    if (method == "OnCloseBtnClick") gameObject()->SetActive(false);  // closing hides the panel
    return true;
  }
};

// Shared scene: a canvas with a panel under it. The widgets wired by data are created as children
// of panelObject, so the path "../" leads them to the object that carries Panel.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    panelObject = world.CreateObject("UpgradePanel", canvasObject);
    panel = panelObject->AddComponent<Panel>();
  }
  World world;
  GameObject* canvasObject = nullptr;
  GameObject* panelObject = nullptr;
  Panel* panel = nullptr;
};

TEST_F(WidgetTest, AClickReachesTheHandlersOnlyWhenTheButtonIsInteractableAndShown) {
  struct Case {
    bool interactable, buttonActive, panelActive, enabled, expectClick;
  };
  // Each row after the first clears a single flag, so a refused click can be blamed on that flag
  // alone.
  const Case cases[] = {
      {true, true, true, true, true},    {false, true, true, true, false}, {true, false, true, true, false},
      {true, true, false, true, false},  {true, true, true, false, false},
  };
  for (const Case& c : cases) {
    GameObject* o = world.CreateObject("PayButton", panelObject);
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->AddClickListener([&clicks] { ++clicks; });
    button->interactable = c.interactable;
    button->SetEnabled(c.enabled);
    o->SetActive(c.buttonActive);
    panelObject->SetActive(c.panelActive);
    EXPECT_EQ(button->IsClickable(), c.expectClick);
    EXPECT_EQ(button->Click(), c.expectClick);
    EXPECT_EQ(clicks, c.expectClick ? 1 : 0) << c.interactable << c.buttonActive << c.panelActive << c.enabled;
    // The rows share the panel, so it is shown again. The old button is destroyed and a tick run
    // before clicks, which its listener holds by reference, goes out of scope.
    panelObject->SetActive(true);
    world.Destroy(o);
    world.Tick(1.0f / 60);
  }
}

TEST_F(WidgetTest, DataWiredHandlersRunFirstAndEveryListenerSeesTheClickThatHidesThePanel) {
  GameObject* o = world.CreateObject("CloseButton", panelObject);
  std::vector<std::string> problems;
  auto* button = test::AddWithData<Button>(o, R"({"onClick": [{"target": "../", "method": "OnCloseBtnClick"}]})",
                                           &problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  std::vector<std::string> order;
  int second = 0;
  // Declared and set to 0 before the listener is added, because the lambda captures it by
  // reference and reads the real id only when the click runs.
  int first = 0;
  first = button->AddClickListener([&] {
    order.push_back("first");
    button->RemoveClickListener(first);  // a handler unwiring itself
    // The second listener is still to run when it is removed here. The test expects it to be
    // called for this click all the same, so removals count from the next click on.
    button->RemoveClickListener(second);
  });
  second = button->AddClickListener([&] { order.push_back("second"); });

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(panel->calls, std::vector<std::string>{"OnCloseBtnClick"});
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(panelObject->activeSelf());
  EXPECT_FALSE(button->Click()) << "the panel is hidden now";
  panelObject->SetActive(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(order.size(), 2u) << "both listeners were removed";
}

TEST_F(WidgetTest, AHandlerWiredToNothingIsLoggedAndTheOthersStillRun) {
  // Exists while the button's data is read, so the path can be resolved, and is destroyed before
  // the click; the wiring is then left with a target that is gone.
  GameObject* target = world.CreateObject("Gone");
  GameObject* o = world.CreateObject("Button", panelObject);
  auto* button = test::AddWithData<Button>(
      o, R"({"onClick": [{"target": "Gone", "method": "OnCloseBtnClick"}, {"method": "NoSuchMethod"},
                          {"target": "../", "method": "OnUnlockToggleBtnClick"}]})");
  world.Destroy(target);
  world.Tick(1.0f / 60);
  // Capture starts after the set-up, so the counts below cover just what the click logs: one line
  // for each of the two broken entries, while the third still reaches the panel.
  LogCapture log;
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(log.Count("is gone"), 1);
  EXPECT_EQ(log.Count("handles \"NoSuchMethod\""), 1);
  EXPECT_EQ(panel->calls, std::vector<std::string>{"OnUnlockToggleBtnClick"});
}

class ToggleGroupTest : public WidgetTest {
 protected:
  void Build(bool allowSwitchOff) {
    group = panelObject->AddComponent<ToggleGroup>();
    group->allowSwitchOff = allowSwitchOff;
    for (const char* name : {"Unlock", "Upgrade", "Staff"}) {
      auto* t = world.CreateObject(name, panelObject)->AddComponent<Toggle>();
      t->SetGroup(group);
      // Records the toggle's name with + or -, so changes shows who was told and in what order.
      // The captured name points to a string literal, which outlives the listener.
      t->AddValueChangedListener([this, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
      toggles.push_back(t);
    }
    world.Tick(1.0f / 60);  // the group's first frame
  }
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

TEST_F(ToggleGroupTest, OneToggleOfAGroupIsOnAndAClickMovesIt) {
  Build(false);
  EXPECT_TRUE(toggles[0]->isOn()) << "a group with none on starts with its first";
  EXPECT_EQ(group->ActiveToggle(), toggles[0]);

  // Drops whatever was recorded during the first frame, so that the list holds the click alone:
  // the old toggle's off comes before the new one's on.
  changes.clear();
  EXPECT_TRUE(toggles[1]->Click());
  EXPECT_EQ(changes, (std::vector<std::string>{"Unlock-", "Upgrade+"}));
  EXPECT_FALSE(toggles[0]->isOn());

  changes.clear();
  EXPECT_FALSE(toggles[1]->Click()) << "the one toggle that is on cannot be switched off";
  // The setter is held to the same rule as a click: it leaves the toggle on and tells no listener.
  toggles[1]->SetIsOn(false);
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_TRUE(changes.empty());

  toggles[2]->gameObject()->SetActive(false);  // a hidden member leaves the group
  toggles[2]->SetIsOn(true);
  EXPECT_TRUE(toggles[1]->isOn());
  toggles[2]->SetIsOn(false);
  toggles[2]->gameObject()->SetActive(true);
  EXPECT_EQ(group->Toggles().size(), 3u);

  toggles[0]->interactable = false;
  EXPECT_FALSE(toggles[0]->Click());
  EXPECT_FALSE(toggles[0]->isOn());
}

TEST_F(ToggleGroupTest, AGroupThatAllowsSwitchingOffCanHaveNoneOn) {
  Build(true);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_TRUE(toggles[2]->Click());
  EXPECT_TRUE(toggles[2]->Click());
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"Staff+", "Staff-"}));
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ToggleGroupTest, AGroupedToggleFromDataJoinsItsGroup) {
  // The group is added before either toggle's data is read, since both name it by path. No tick
  // follows, so the outcome comes from joining and not from a first frame.
  group = panelObject->AddComponent<ToggleGroup>();
  GameObject* a = world.CreateObject("A", panelObject);
  GameObject* b = world.CreateObject("B", panelObject);
  auto* ta = test::AddWithData<Toggle>(a, R"({"isOn": true, "group": "../"})");
  std::vector<std::string> problems;
  auto* tb = test::AddWithData<Toggle>(
      b, R"({"isOn": true, "group": "../", "onValueChanged": [{"target": "../", "method": "OnUnlockToggleBtnClick"}]})",
      &problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  EXPECT_FALSE(ta->isOn()) << "the toggle that joined last, on, wins";
  EXPECT_TRUE(tb->isOn());
  // Turning A on pushes B off, and that calls B's handler from data. One call in total means that
  // B coming up on did not call it.
  ta->SetIsOn(true);
  EXPECT_FALSE(tb->isOn());
  EXPECT_EQ(panel->calls, std::vector<std::string>{"OnUnlockToggleBtnClick"});
}

TEST_F(WidgetTest, FillAmountsStayWithinZeroToOne) {
  auto* image = world.CreateObject("Progress", panelObject)->AddComponent<Image>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in, out;
  };
  // 0/0 is what a free machine's pad computes for its progress.
  for (const Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1}, Case{-0.2f, 0}, Case{nan, 0}, Case{inf, 1}, Case{-inf, 0}}) {
    // NaN needs a case of its own: it compares false with both bounds, so a plain clamp would pass
    // it through, while 0 is required here.
    image->SetFillAmount(c.in);
    EXPECT_EQ(image->fillAmount(), c.out) << c.in;
  }
  auto* placed = test::AddWithData<Image>(world.CreateObject("Ring", panelObject),
                                          R"({"sprite": "UI/Ring", "fillAmount": 3, "color": "#FF000080"})");
  EXPECT_EQ(placed->fillAmount(), 1.0f);
  EXPECT_EQ(placed->sprite(), "UI/Ring");
  // The last two hex digits are alpha: 80 is 128, so alpha is 128 / 255, about 0.502.
  EXPECT_EQ(placed->color(), (Color{1, 0, 0, 128.0f / 255}));
}

TEST_F(WidgetTest, ColoursInDataAreCheckedForShapeAndRange) {
  struct Case {
    const char* json;
    bool ok;
  };
  // Accepted: three or four numbers from 0 to 1, or # with six hex digits. Rejected: 2 as a
  // component, two numbers, five digits, letters that are not hex, and a bare number.
  const Case cases[] = {{R"({"color": [0, 0.5, 1]})", true},     {R"({"color": [0, 0.5, 1, 0.2]})", true},
                        {R"({"color": "#00ff7f"})", true},        {R"({"color": [0, 2, 1]})", false},
                        {R"({"color": [0, 1]})", false},          {R"({"color": "#12345"})", false},
                        {R"({"color": "#zz0000"})", false},       {R"({"color": 7})", false}};
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    test::AddWithData<Text>(world.CreateObject("Label", panelObject), c.json, &problems);
    EXPECT_EQ(problems.empty(), c.ok) << c.json;
  }
}

TEST_F(WidgetTest, AScrollingListsEntriesAreItsContentsChildrenInOrder) {
  GameObject* list = world.CreateObject("UpgradeCellRect", panelObject);
  GameObject* content = world.CreateObject("Content", list);
  auto* rect = list->AddComponent<ScrollRect>();
  {
    LogCapture log;
    EXPECT_TRUE(rect->Entries().empty());
    // Asked twice on purpose: the missing content is reported once, not at every call.
    EXPECT_TRUE(rect->Entries().empty());
    EXPECT_EQ(log.Count("has no content object"), 1);
  }
  rect->content = content;
  for (const char* name : {"Item1", "Item2", "Filler"}) world.CreateObject(name, content);
  content->children()[1]->SetActive(false);  // a bought item is hidden, not removed
  std::vector<std::string> names;
  for (GameObject* entry : rect->Entries()) names.push_back(entry->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Item1", "Item2", "Filler"}));
  rect->SetNormalizedPosition(2);
  EXPECT_EQ(rect->normalizedPosition(), 1.0f);
}

}  // namespace
}  // namespace suds
