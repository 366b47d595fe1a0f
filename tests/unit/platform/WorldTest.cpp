// The frame: hook order, physics steps, time scale, destruction and weak references.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/World.h"

namespace suds {
namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
  SUDS_COMPONENT(Recorder)
 public:
  explicit Recorder(std::string id, int order = 0) : _id(std::move(id)), _order(order) {}
  int ExecutionOrder() const override { return _order; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { g_log.push_back(_id + "." + hook); }

 private:
  std::string _id;
  int _order;
};

Routine NoteAfterUpdate() {
  co_await NextFrame();
  g_log.push_back("routine");
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
};

TEST_F(WorldTest, HooksRunInFrameOrderAndExecutionOrderWithinAHook) {
  {
    World::BuildScope build(world);
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>("late", 100);
    o->AddComponent<Recorder>("early", 0);
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));

  g_log.clear();
  world.Tick(0.02f);  // exactly one physics step
  EXPECT_EQ(g_log, (std::vector<std::string>{"early.Start", "late.Start", "early.FixedUpdate", "late.FixedUpdate",
                                             "early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"}));

  // Routines resume after Update and tweens run before LateUpdate.
  GameObject* tweened = world.CreateObject("t");
  auto* owner = world.Find("o")->GetComponent<Recorder>();
  owner->StartCoroutine(NoteAfterUpdate());
  world.tweens().Move(tweened, {1, 0, 0}, 0.0f, [] { g_log.push_back("tween"); });
  g_log.clear();
  world.Tick(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"early.Update", "late.Update", "routine", "tween", "early.LateUpdate",
                                             "late.LateUpdate"}));

  g_log.clear();
  world.Destroy(world.Find("o"));
  world.Tick(0.0f);
  // Within one object, components are torn down in the order they were added.
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.OnDisable", "late.OnDestroy", "early.OnDisable", "early.OnDestroy"}));
}

TEST_F(WorldTest, InactiveObjectsGetNoHooksUntilActivated) {
  GameObject* parent = world.CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = world.CreateObject("child", parent);
  child->AddComponent<Recorder>("c");
  world.Tick(0.02f);
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  world.Tick(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

struct StepCase {
  float dt;
  float scale;
  int frames;
  std::vector<int> steps;
};

TEST_F(WorldTest, PhysicsStepsPerFrame) {
  const StepCase cases[] = {
      {1.0f / 60, 1, 6, {0, 1, 1, 1, 1, 1}},  // 0.0167 s frames: five steps in six frames
      {1.0f / 30, 1, 3, {1, 2, 2}},
      {0.25f, 1, 2, {12, 13}},                // 0.25 = 12.5 steps
      {0.25f, 0, 2, {0, 0}},                  // paused
      {1.0f / 60, 2, 3, {1, 2, 2}},           // twice as fast
  };
  for (const auto& c : cases) {
    World w;
    w.time().timeScale = c.scale;
    std::vector<int> got;
    for (int i = 0; i < c.frames; ++i) {
      w.Tick(c.dt);
      got.push_back(w.lastPhysicsSteps());
    }
    EXPECT_EQ(got, c.steps) << "dt " << c.dt << " scale " << c.scale;
    EXPECT_NEAR(w.time().time, c.dt * c.scale * c.frames, 1e-6);
  }
}

TEST_F(WorldTest, TimeScaleZeroFreezesRoutinesAndTweensButFramesRun) {
  GameObject* o = world.CreateObject("o");
  auto* r = o->AddComponent<Recorder>("r");
  bool fired = false;
  world.tweens().Move(o, {5, 0, 0}, 1.0f, [&] { fired = true; });
  world.time().timeScale = 0;
  g_log.clear();
  for (int i = 0; i < 120; ++i) world.Tick(1.0f / 60);
  EXPECT_FALSE(fired);
  EXPECT_EQ(o->transform().position().x, 0.0f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.Update"), 120);  // frames still run
  world.time().timeScale = 2;
  for (int i = 0; i < 31; ++i) world.Tick(1.0f / 60);  // 31 frames at 2x = 1.03 s of game time
  EXPECT_TRUE(fired);
  (void)r;
}

TEST_F(WorldTest, ReferencesReadNullOnceTheDestroyTakesEffect) {
  GameObject* o = world.CreateObject("o");
  GameObject* child = world.CreateObject("child", o);
  auto* comp = child->AddComponent<Recorder>("c");
  Ref<GameObject> ro = o, rc = child;
  Ref<Recorder> rcomp = comp;
  world.Destroy(o);
  EXPECT_TRUE(ro);  // still there until the end of the frame
  EXPECT_TRUE(o->destroyed());
  EXPECT_EQ(world.Find("o"), nullptr);
  world.Tick(0.0f);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rcomp);
  EXPECT_EQ(world.objectCount(), 0u);
}

// Whether a component is live is kept on the component for the hook loops; it must follow its
// object through every change the object can go through.
TEST_F(WorldTest, LivenessFollowsTheObjectThroughEveryChange) {
  GameObject* root = world.CreateObject("root");
  GameObject* mid = world.CreateObject("mid", root);
  GameObject* leaf = world.CreateObject("leaf", mid);
  GameObject* off = world.CreateObject("off");
  off->SetActive(false);
  Ref<Recorder> parts[] = {mid->AddComponent<Recorder>("mid"), leaf->AddComponent<Recorder>("leaf"),
                           off->AddComponent<Recorder>("off")};
  world.Tick(0.0f);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"root off", [&] { root->SetActive(false); }},
      {"root on", [&] { root->SetActive(true); }},
      {"mid off", [&] { mid->SetActive(false); }},
      {"leaf under the inactive root", [&] { leaf->SetParent(off); }},
      {"that root on", [&] { off->SetActive(true); }},
      {"leaf back under inactive mid", [&] { leaf->SetParent(mid); }},
      {"mid on", [&] { mid->SetActive(true); }},
      {"leaf disabled", [&] { parts[1]->SetEnabled(false); }},
      {"leaf enabled", [&] { parts[1]->SetEnabled(true); }},
      {"a component added to a live object", [&] { leaf->AddComponent<Recorder>("late"); }},
      {"mid destroyed, this frame", [&] { world.Destroy(mid); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    std::vector<std::string> expected;
    for (const Ref<Recorder>& ref : parts) {
      Recorder* c = ref.Get();
      if (!c) continue;
      const GameObject* o = c->gameObject();
      const bool live = c->enabled() && o->activeInHierarchy() && !o->destroyed();
      EXPECT_EQ(c->isActiveAndEnabled(), live) << o->name();
    }
    for (const Ref<Recorder>& ref : parts)
      if (Recorder* c = ref.Get(); c && c->isActiveAndEnabled()) expected.push_back(c->gameObject()->name());
    g_log.clear();
    world.Tick(0.0f);
    std::vector<std::string> updated;
    for (const std::string& line : g_log)
      if (line.ends_with(".Update") && !line.starts_with("late")) updated.push_back(line.substr(0, line.find('.')));
    EXPECT_EQ(updated, expected);
  }
}

TEST_F(WorldTest, SingletonsAreOnePerWorld) {
  struct Mgr {
    int value = 0;
  };
  world.Singleton<Mgr>().value = 7;
  EXPECT_EQ(world.Singleton<Mgr>().value, 7);
  World other;
  EXPECT_EQ(other.Singleton<Mgr>().value, 0);
  EXPECT_EQ(&World::Current(), &other);
  world.MakeCurrent();
  EXPECT_EQ(World::Current().Singleton<Mgr>().value, 7);

  // One kept across worlds is theirs only before they made their own.
  auto kept = std::make_shared<Mgr>();
  kept->value = 3;
  World sharing;
  EXPECT_TRUE(sharing.ShareSingleton(kept));
  EXPECT_EQ(&sharing.Singleton<Mgr>(), kept.get());
  EXPECT_FALSE(sharing.ShareSingleton(std::make_shared<Mgr>()));
  EXPECT_FALSE(world.ShareSingleton(kept));
  EXPECT_EQ(world.Singleton<Mgr>().value, 7);
}

// A class that overrides no per-frame hook is never visited for them; one that does gets them,
// also as a subclass without a declaration of its own, and a component handed over untyped
// gets every hook.
class Quiet : public Component {
  SUDS_COMPONENT(Quiet)
 public:
  void Start() override { g_log.push_back("quiet.Start"); }
};
class LoudQuiet : public Quiet {
 public:
  void Update() override { g_log.push_back("loud.Update"); }
};

TEST_F(WorldTest, PerFrameHooksReachTheirOverridersInExecutionOrder) {
  GameObject* o = world.CreateObject("o");
  o->AddComponent<Quiet>();
  o->AddComponent<LoudQuiet>();
  o->AddComponent<Recorder>("late", 5);
  o->AddComponent(std::unique_ptr<Component>(new Recorder("untyped", -5)));
  EXPECT_EQ(o->GetComponent<Quiet>()->overriddenHooks(), 0u);
  EXPECT_EQ(o->components()[1]->overriddenHooks(), unsigned{kHookUpdate});
  EXPECT_EQ(o->components()[3]->overriddenHooks(), unsigned{kAllHooks});
  g_log.clear();
  world.Tick(0.0f);
  world.Tick(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"quiet.Start", "quiet.Start", "late.Start", "untyped.Start",
                                             "untyped.Update", "loud.Update", "late.Update", "untyped.LateUpdate",
                                             "late.LateUpdate", "untyped.Update", "loud.Update", "late.Update",
                                             "untyped.LateUpdate", "late.LateUpdate"}));
}

// Lookup by class: inactive objects count, objects destroyed this frame do not, and each world
// has its own.
TEST_F(WorldTest, FirstOfClassFindsTheLiveOneOfItsWorld) {
  EXPECT_EQ(world.FirstOfClass<Quiet>(), nullptr);
  GameObject* first = world.CreateObject("first");
  first->SetActive(false);
  auto* a = first->AddComponent<Quiet>();
  auto* b = world.CreateObject("second")->AddComponent<Quiet>();
  world.CreateObject("sub")->AddComponent<LoudQuiet>();  // a subclass is not its base class
  EXPECT_EQ(world.FirstOfClass<Quiet>(), a);
  auto all = [&](bool includeInactive) {
    std::vector<Quiet*> seen;
    world.ForEachOfClass<Quiet>([&](Quiet& q) { seen.push_back(&q); }, includeInactive);
    return seen;
  };
  EXPECT_EQ(all(true), (std::vector<Quiet*>{a, b}));
  EXPECT_EQ(all(false), (std::vector<Quiet*>{b}));
  world.Destroy(first);
  EXPECT_EQ(world.FirstOfClass<Quiet>(), b);
  World other;
  EXPECT_EQ(other.FirstOfClass<Quiet>(), nullptr);
  world.MakeCurrent();
  world.Tick(0.0f);
  EXPECT_EQ(world.FirstOfClass<Quiet>(), b);
}

// Freeing many of one class at once (a world closing): hooks that run during the frees find only
// the live ones, and a recycled one is listed once when it comes back.
class Census : public Component {
  SUDS_COMPONENT(Census)
 public:
  void OnDestroy() override {
    int live = 0;
    world().ForEachOfClass<Census>([&](Census&) { ++live; }, true);
    g_log.push_back(std::to_string(live));
  }
};

TEST_F(WorldTest, ClassListsDropEveryFreedOneInOneFlush) {
  GameObject* holder = world.CreateObject("holder");
  holder->SetActive(false);
  GameObject* parent = world.CreateObject("parent");
  for (int i = 0; i < 4; ++i) world.CreateObject("c", parent)->AddComponent<Census>();
  GameObject* spare = world.CreateObject("spare");
  auto* kept = spare->AddComponent<Census>();
  g_log.clear();
  world.Destroy(parent);
  world.Recycle(spare, holder);
  world.Tick(0.0f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(world.FirstOfClass<Census>(), nullptr);
  ASSERT_TRUE(world.Revive(spare, nullptr));
  std::vector<Census*> listed;
  world.ForEachOfClass<Census>([&](Census& c) { listed.push_back(&c); }, true);
  EXPECT_EQ(listed, (std::vector<Census*>{kept}));
}

// Lookup of a base class: its own and its subclasses' components, each class in creation order,
// with the same activity and destruction rules; other classes stay out.
TEST_F(WorldTest, ForEachDerivedTakesSubclassesToo) {
  auto* a = world.CreateObject("a")->AddComponent<Quiet>();
  GameObject* off = world.CreateObject("off");
  off->SetActive(false);
  auto* b = off->AddComponent<LoudQuiet>();
  auto* c = world.CreateObject("c")->AddComponent<LoudQuiet>();
  auto* d = world.CreateObject("d")->AddComponent<Quiet>();
  world.CreateObject("other")->AddComponent<Recorder>("other");
  auto all = [&](bool includeInactive) {
    std::vector<Quiet*> seen;
    world.ForEachDerived<Quiet>([&](Quiet& q) { seen.push_back(&q); }, includeInactive);
    return seen;
  };
  EXPECT_EQ(all(true), (std::vector<Quiet*>{a, d, b, c}));
  EXPECT_EQ(all(false), (std::vector<Quiet*>{a, d, c}));
  std::vector<LoudQuiet*> loud;
  world.ForEachDerived<LoudQuiet>([&](LoudQuiet& q) { loud.push_back(&q); }, true);
  EXPECT_EQ(loud, (std::vector<LoudQuiet*>{b, c}));
  world.Destroy(c->gameObject());
  EXPECT_EQ(all(true), (std::vector<Quiet*>{a, d, b}));
}

TEST_F(WorldTest, FindByNamePathAndTag) {
  GameObject* shop = world.CreateObject("Shop");
  GameObject* washer = world.CreateObject("Washer1", shop);
  GameObject* area = world.CreateObject("LoadArea", washer);
  area->SetTag("Area");
  area->SetActive(false);
  EXPECT_EQ(world.FindPath("Shop/Washer1/LoadArea"), area);
  EXPECT_EQ(washer->Find("../Washer1/LoadArea"), area);
  EXPECT_EQ(world.Find("LoadArea"), area);
  EXPECT_EQ(world.FindWithTag("Area"), nullptr);  // only active objects carry a findable tag
  area->SetActive(true);
  EXPECT_EQ(world.FindWithTag("Area"), area);
  EXPECT_EQ(world.FindPath("Shop/Nothing"), nullptr);
}

}  // namespace
}  // namespace suds

namespace suds {
namespace {

// A component singleton reached from its own OnDestroy is still itself, not a fresh copy.
class Keeper : public Component {
  SUDS_COMPONENT(Keeper)
 public:
  static int made;
  static Keeper* seenInDestroy;
  Keeper() { ++made; }
  void OnDestroy() override { seenInDestroy = &world().ComponentSingleton<Keeper>(); }
};
int Keeper::made = 0;
Keeper* Keeper::seenInDestroy = nullptr;

TEST(ComponentSingleton, FoundPlacedMadeOnceAndStableWhileDestroyed) {
  World world;
  Keeper* placed = world.CreateObject("placed")->AddComponent<Keeper>();
  Keeper::made = 1;
  EXPECT_EQ(&world.ComponentSingleton<Keeper>(), placed);
  world.Destroy(placed->gameObject());
  world.Tick(0);
  EXPECT_EQ(Keeper::seenInDestroy, placed);
  EXPECT_EQ(Keeper::made, 1);
  Keeper& fresh = world.ComponentSingleton<Keeper>();  // none is left: one is made
  EXPECT_EQ(fresh.name(), "Keeper");
  EXPECT_EQ(Keeper::made, 2);
}

}  // namespace
}  // namespace suds
