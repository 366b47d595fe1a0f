// Every picture the game names exists as a real icon: each item kind, each wish a customer can
// have, each upgrade row and kind of worker, and the HUD's own. An icon is a square RGBA PNG of at
// least 64 pixels with an SVG source beside it in content/icons/, so no placeholder or orphan
// slips in when a kind is added.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "customers/Customer.h"
#include "data/Enums.h"
#include "frontend/Icons.h"
#include "platform/Resources.h"

namespace suds {
namespace {

namespace fs = std::filesystem;

// Empty when `path` is a good icon; else what is wrong with it.
std::string IconProblem(Resources& resources, const std::string& path) {
  const SpriteResource* sprite = resources.LoadSprite(path);
  if (!sprite) return "no picture file";
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(sprite->file.string().c_str(), &w, &h, &channels)) return "not a readable picture";
  if (w != h || w < 64) return "not a square of at least 64 pixels: " + std::to_string(w) + "x" + std::to_string(h);
  if (channels != 4) return "no transparency";
  if (!fs::exists(resources.contentDir() / "icons" / (path + ".svg"))) return "no SVG source";
  return {};
}

std::vector<std::string> NamedIcons(const fs::path& content) {
  std::vector<std::string> paths;
  for (const auto& e : EnumEntries<CarryType>()) {
    if (const std::string item = ItemIconPath(e.value); !item.empty()) paths.push_back(item);
    if (const char* wish = DemandIconPath(e.value)) paths.push_back(wish);
  }
  for (const auto& e : EnumEntries<WorkerType>())
    if (e.value != WorkerType::Player) paths.push_back("UI/UpgradeIcon/" + std::string(e.name));
  // The upgrade table's icon column.
  std::ifstream table(content / "tables" / "Upgrades.csv");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line))
    if (const size_t at = line.find("UI/UpgradeIcon/"); at != std::string::npos)
      paths.push_back(line.substr(at, line.find(',', at) - at));
  for (const char* hud : {hud_icon::kCoin, hud_icon::kPause, hud_icon::kHand, hud_icon::kArrow, hud_icon::kReady,
                          hud_icon::kBroken, hud_icon::kNeeds, hud_icon::kGift, hud_icon::kClose, hud_icon::kSound,
                          hud_icon::kMusic, hud_icon::kVibrate})
    paths.push_back(hud);
  return paths;
}

TEST(IconTest, EveryNamedPictureIsARealIcon) {
  Resources resources;
  for (const std::string& path : NamedIcons(resources.contentDir()))
    EXPECT_EQ(IconProblem(resources, path), "") << path;
}

TEST(IconTest, EveryShippedPictureHasItsSourceAndEverySourceItsPicture) {
  Resources resources;
  const fs::path sprites = resources.contentDir() / "sprites", icons = resources.contentDir() / "icons";
  std::set<std::string> pictures, sources;
  for (const auto& e : fs::recursive_directory_iterator(sprites))
    if (e.path().extension() == ".png") pictures.insert(fs::relative(e.path(), sprites).replace_extension().string());
  for (const auto& e : fs::recursive_directory_iterator(icons))
    if (e.path().extension() == ".svg") sources.insert(fs::relative(e.path(), icons).replace_extension().string());
  EXPECT_EQ(pictures, sources);
  for (const std::string& path : pictures) EXPECT_EQ(IconProblem(resources, path), "") << path;
}

TEST(IconTest, ItemIconPathNamesTheKindAndNothingForEmptyOrUnknown) {
  EXPECT_EQ(ItemIconPath(CarryType::WetShoes), "UI/ItemIcon/WetShoes");
  EXPECT_EQ(ItemIconPath(CarryType::Empty), "");
  EXPECT_EQ(ItemIconPath(static_cast<CarryType>(4242)), "");
}

}  // namespace
}  // namespace suds
