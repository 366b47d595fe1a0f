// The shop's models: every shipped .glb loads with its faces wound outward in our frame (the
// renderer culls back faces, so a face turned by the glTF mirror would be a hole), every model
// the content names exists, a file that is not a model is left out without harming the rest,
// and a character's pose puts its hands where the game hangs the carried stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <glm/glm.hpp>

#include "frontend/CharacterPose.h"
#include "frontend/ModelLibrary.h"
#include "platform/Animator.h"
#include "platform/World.h"
#include "common/TempDir.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(SUDS_TEST_DIR) / ".." / "content";

std::string ReadAll(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ModelLibraryTest, ShippedModelsLoadWithEveryFaceOutward) {
  ModelLibrary lib;
  int files = 0;
  for (const auto& e : fs::directory_iterator(kContent / "models")) files += e.path().extension() == ".glb";
  ASSERT_GT(files, 30);
  ASSERT_EQ(lib.LoadFolder(kContent / "models"), files);
  for (const auto& [name, model] : lib.models()) {
    int faces = 0, inward = 0;
    for (const ModelNode& node : model.nodes) {
      ASSERT_EQ(node.count % 3, 0u) << name;
      for (uint32_t t = node.first; t < node.first + node.count; t += 3) {
        const ModelVertex &a = lib.vertices()[t], &b = lib.vertices()[t + 1], &c = lib.vertices()[t + 2];
        const glm::vec3 n = glm::cross(b.p - a.p, c.p - a.p);
        if (glm::length(n) < 1e-9f) continue;
        ++faces;
        inward += glm::dot(n, a.n) <= 0.0f;
      }
    }
    EXPECT_GT(faces, 0) << name;
    EXPECT_EQ(inward, 0) << name;
    EXPECT_LT(model.lo.y, model.hi.y) << name;
  }
  // Facing is kept through the mirror: the washer's door (its chrome ring) is on its -z side.
  const Model* washer = lib.Find("Washer");
  ASSERT_NE(washer, nullptr);
  EXPECT_LT(washer->lo.z, -0.8f);
  EXPECT_GT(washer->hi.z, 0.6f);
}

TEST(ModelLibraryTest, EveryModelTheContentNamesExists) {
  ModelLibrary lib;
  lib.LoadFolder(kContent / "models");
  const std::regex named("\"model\"\\s*:\\s*\"([^\"]+)\"");
  std::set<std::string> missing;
  int references = 0;
  for (const auto& e : fs::recursive_directory_iterator(kContent)) {
    if (e.path().extension() != ".json") continue;
    const std::string text = ReadAll(e.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it) {
      ++references;
      if (!lib.Find((*it)[1].str())) missing.insert((*it)[1].str() + " (" + e.path().filename().string() + ")");
    }
  }
  EXPECT_GT(references, 40);
  for (const std::string& m : missing) ADD_FAILURE() << "no model file for " << m;
}

// A glTF binary holding just `json` (no binary chunk).
std::string Glb(std::string json) {
  while (json.size() % 4) json += ' ';
  const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  return "glTF" + u32(2) + u32(static_cast<uint32_t>(20 + json.size())) + u32(static_cast<uint32_t>(json.size())) +
         "JSON" + json;
}

TEST(ModelLibraryTest, FilesThatAreNotModelsAreLeftOut) {
  const fs::path dir = test::FreshTempDir("suds_models");
  const std::string washer = ReadAll(kContent / "models" / "Washer.glb");
  ASSERT_GT(washer.size(), 100u);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"Empty", ""},
      {"Text", "not a model at all"},
      {"Truncated", washer.substr(0, washer.size() / 2)},
      {"HeaderOnly", washer.substr(0, 12)},
      {"NoMeshes", Glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"n"}]})")},
      {"PositionsOutOfRange",
       Glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
           R"("meshes":[{"primitives":[{"attributes":{"POSITION":5}}]}]})")},
      {"NodeLoop", Glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"children":[0]}]})")},
  };
  ModelLibrary lib;
  ASSERT_TRUE(lib.LoadFile(kContent / "models" / "Washer.glb", "Washer"));
  const size_t vertices = lib.vertices().size();
  for (const auto& c : cases) {
    const fs::path f = dir / (std::string(c.name) + ".glb");
    std::ofstream(f, std::ios::binary) << c.bytes;
    EXPECT_FALSE(lib.LoadFile(f, c.name)) << c.name;
    EXPECT_EQ(lib.Find(c.name), nullptr) << c.name;
  }
  EXPECT_EQ(lib.vertices().size(), vertices);  // nothing half-read was kept
  EXPECT_NE(lib.Find("Washer"), nullptr);
  // A folder with them all still loads the good one.
  fs::copy_file(kContent / "models" / "Washer.glb", dir / "Good.glb");
  ModelLibrary folder;
  EXPECT_EQ(folder.LoadFolder(dir), 1);
  EXPECT_NE(folder.Find("Good"), nullptr);
  fs::remove_all(dir);
}

// Lowest point of a posed node, in the model's frame.
glm::vec3 Lowest(const ModelLibrary& lib, const Model& m, const CharacterPose& pose, const char* node) {
  std::vector<glm::mat4> world(m.nodes.size());
  glm::vec3 low(0, 1e9f, 0);
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const ModelNode& n = m.nodes[i];
    world[i] = (n.parent < 0 ? glm::mat4(1.0f) : world[static_cast<size_t>(n.parent)]) * n.local *
               pose.PartMotion(n.name.c_str());
    if (n.name != node) continue;
    for (uint32_t k = 0; k < n.count; ++k) {
      const glm::vec3 p = glm::vec3(world[i] * glm::vec4(lib.vertices()[n.first + k].p, 1));
      if (p.y < low.y) low = p;
    }
  }
  return low;
}

TEST(CharacterPoseTest, HoldingPutsTheHandsUnderTheStackInFront) {
  ModelLibrary lib;
  ASSERT_TRUE(lib.LoadFile(kContent / "models" / "Player.glb", "Player"));
  const Model& player = *lib.Find("Player");
  ASSERT_TRUE(player.posable);
  World world;
  GameObject* o = world.CreateObject("Model");
  Animator* a = o->AddComponent<Animator>();

  const glm::vec3 hanging = Lowest(lib, player, CharacterPose::From(a, 0.0f, 0.0f), "ArmR");
  EXPECT_LT(hanging.y, 0.9f);  // arms hang beside the body
  EXPECT_LT(std::abs(hanging.z), 0.2f);

  a->SetBool("Holding", true);
  for (const char* arm : {"ArmL", "ArmR"}) {
    // Forearms reach out in front (+z, where the prefab's Hands point is), at about its height.
    const CharacterPose held = CharacterPose::From(a, 0.3f, 0.5f);
    const glm::vec3 low = Lowest(lib, player, held, arm);
    EXPECT_GT(low.z, 0.3f) << arm;
    EXPECT_GT(low.y, 0.85f) << arm;
    EXPECT_LT(low.y, 1.35f) << arm;
  }

  // Walking swings the legs opposite ways: one foot forward while the other is back.
  a->SetBool("Holding", false);
  a->SetBool("Walk", true);
  const CharacterPose stride = CharacterPose::From(a, 1.0f / 6.0f, 0.0f);  // a quarter cycle in
  const float left = Lowest(lib, player, stride, "LegL").z, right = Lowest(lib, player, stride, "LegR").z;
  EXPECT_LT(left * right, 0.0f);
  EXPECT_GT(std::abs(left - right), 0.3f);
}

}  // namespace
}  // namespace suds
