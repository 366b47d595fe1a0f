// Resources by path: each kind is found in its folder, a path naming nothing (or trying to leave
// the content folder) gives null, and records made in code are found first.
#include <gtest/gtest.h>

#include "LoaderTestContent.h"
#include "platform/Prefab.h"

namespace suds::loadertest {
namespace {

TEST(ResourcesTest, FindsEachKindByPathAndNullForTheRest) {
  ContentDir dir;
  dir.Prefab("Prefab/Money", R"({"name": "Money"})");
  dir.Write("sprites/UI/DemandIcon/CleanShoes.png", "png");
  dir.Write("audio/Audio/CostMoney.wav", "wav");
  Resources res(dir.root());
  res.SetClipDurationReader([](const std::filesystem::path&) { return std::optional<float>(0.25f); });

  const Resource* money = res.Load("Prefab/Money");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->kind, ResourceKind::Prefab);
  EXPECT_EQ(res.LoadPrefab("Prefab/Money"), money);  // cached
  ASSERT_NE(res.LoadSprite("UI/DemandIcon/CleanShoes"), nullptr);
  ASSERT_NE(res.LoadClip("Audio/CostMoney"), nullptr);
  EXPECT_FLOAT_EQ(res.LoadClip("Audio/CostMoney")->duration, 0.25f);
  // The wrong kind is null too: a sprite is no prefab.
  EXPECT_EQ(res.LoadPrefab("UI/DemandIcon/CleanShoes"), nullptr);
  EXPECT_EQ(res.LoadSprite("Prefab/Money"), nullptr);

  for (const char* path : {"Prefab/Nothing", "", "/etc/passwd", "../content/prefabs/Prefab/Money", "Prefab//Money",
                           "Prefab/./Money", "Prefab\\Money", "C:/x"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(res.Load(path), nullptr);
  }
}

TEST(ResourcesTest, RecordsAddedInCodeComeFirst) {
  ContentDir dir;
  Resources res(dir.root());
  auto clip = std::make_shared<AudioClipResource>();
  clip->path = "Audio/ButtonClick";
  clip->duration = 0.1f;
  res.Add(clip);
  EXPECT_EQ(res.LoadClip("Audio/ButtonClick"), clip.get());
  EXPECT_EQ(res.LoadSprite("Audio/ButtonClick"), nullptr);
}

TEST(ResourcesTest, InvalidJsonInAPrefabNamesLineAndColumn) {
  ContentDir dir;
  dir.Prefab("Prefab/Pipe", "{\n\"name\": \"Pipe\"\n\"children\": []}");
  Resources res(dir.root());
  EXPECT_EQ(res.LoadPrefab("Prefab/Pipe"), nullptr);
  ASSERT_EQ(res.PrefabProblems("Prefab/Pipe").size(), 1u);
  EXPECT_EQ(res.PrefabProblems("Prefab/Pipe")[0].rfind("content/prefabs/Prefab/Pipe.json: parse error at line 3, column 10:", 0), 0u)
      << res.PrefabProblems("Prefab/Pipe")[0];
}

// A file read on its own, again after each rewrite, is checked as its path's prefab would be
// and leaves the cache as it was.
TEST(ResourcesTest, ReadPrefabChecksAFileAndCachesNothing) {
  ContentDir dir;
  dir.Prefab("Prefab/Money", R"({"name": "Money"})");
  Resources res(dir.root());
  const Prefab* money = res.LoadPrefab("Prefab/Money");
  ASSERT_NE(money, nullptr);
  const std::filesystem::path file = dir.root() / "elsewhere.json";
  const struct {
    const char* text;
    const char* problem;  // null: read whole
  } cases[] = {
      {R"({"name": "Stack", "children": [{"prefab": "Prefab/Money"}]})", nullptr},
      {R"({"name": "Loop", "children": [{"prefab": "Prefab/Money"}, {"prefab": "Prefab/Stack"}]})", "includes itself"},
      {R"([1, 2])", "expected one object"},
      {R"({"name": )", "parse error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dir.Write("elsewhere.json", c.text);
    std::vector<std::string> problems{"an earlier problem"};
    std::shared_ptr<const Prefab> read = res.ReadPrefab("Prefab/Stack", file, problems);
    if (!c.problem) {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(problems.size(), 1u);
      EXPECT_EQ(read->rootName(), "Stack");
    } else {
      EXPECT_EQ(read, nullptr);
      ASSERT_GE(problems.size(), 2u);
      EXPECT_NE(problems[1].find(c.problem), std::string::npos) << problems[1];
    }
    EXPECT_EQ(res.LoadPrefab("Prefab/Money"), money);
    EXPECT_EQ(res.LoadPrefab("Prefab/Stack"), nullptr);  // never cached under its path
    EXPECT_TRUE(res.PrefabProblems("Prefab/Stack").empty());
  }
}

TEST(ResourcesTest, OnePerWorld) {
  World a, b;
  EXPECT_EQ(&Resources::Of(a), &Resources::Of(a));
  EXPECT_NE(&Resources::Of(a), &Resources::Of(b));
  EXPECT_TRUE(Resources::Of(a).registry().Has("Collider"));
}

}  // namespace
}  // namespace suds::loadertest
