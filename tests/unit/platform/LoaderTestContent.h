#pragma once
// Test helpers for the prefab, level and resource tests: a content folder written from inline
// JSON, and small components whose fields cover every kind a placed object uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Fields.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace suds::loadertest {

enum class Colour { Red, Blue };

}  // namespace suds::loadertest

namespace suds {
template <>
struct EnumTraits<loadertest::Colour> {
  static std::optional<loadertest::Colour> FromName(std::string_view name) {
    if (name == "Red") return loadertest::Colour::Red;
    if (name == "Blue") return loadertest::Colour::Blue;
    return std::nullopt;
  }
};
}  // namespace suds

namespace suds::loadertest {

// Points at other objects; notes at Awake what its references held, to show they were set first.
class Link : public Component {
  SUDS_COMPONENT(Link)
 public:
  Ref<GameObject> target;
  Ref<Link> peer;
  std::vector<Ref<GameObject>> list;
  int count = 0;
  Colour colour = Colour::Red;
  int awakes = 0;
  bool targetSetAtAwake = false;

  void DeclareFields(FieldList& f) override {
    f("target", target)("peer", peer)("list", list)("count", count)("colour", colour);
  }
  void Awake() override {
    ++awakes;
    targetSetAtAwake = target.Get() != nullptr;
  }
};

// A folder of content files, removed with the test.
class ContentDir {
 public:
  ContentDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _root = std::filesystem::path(::testing::TempDir()) / "suds-loader" /
            (std::string(info->test_suite_name()) + "." + info->name()) / "content";
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
  }
  ~ContentDir() { std::filesystem::remove_all(_root.parent_path()); }
  const std::filesystem::path& root() const { return _root; }

  void Write(const std::string& relative, const std::string& text) const {
    const auto file = _root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void Prefab(const std::string& path, const std::string& json) const { Write("prefabs/" + path + ".json", json); }
  void Level(const std::string& name, const std::string& json) const { Write("levels/" + name + ".json", json); }

 private:
  std::filesystem::path _root;
};

inline void RegisterTestTypes(ComponentRegistry& r) { r.Add<Link>(); }

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

}  // namespace suds::loadertest
