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

TEST(ResourcesTest, OnePerWorld) {
  World a, b;
  EXPECT_EQ(&Resources::Of(a), &Resources::Of(a));
  EXPECT_NE(&Resources::Of(a), &Resources::Of(b));
  EXPECT_TRUE(Resources::Of(a).registry().Has("Collider"));
}

}  // namespace
}  // namespace suds::loadertest
