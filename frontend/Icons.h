#pragma once
// Icons: the game's pictures (sprite paths such as "UI/DemandIcon/CleanShoes") as GL textures for
// ImGui, and the paths of the pictures the HUD itself uses. Read WidgetLook.h for how they are
// drawn (DrawIcon); the pictures are PNGs rendered from SVG sources in content/icons/
// (tools/icons/render).
//
// [SECTION] Loading: every PNG under <content>/sprites is packed into ImGui's font atlas
//   (ReserveIconPack before the atlas is built, FillIconPack after, then UseIconPack), so icons and
//   text share one texture and the HUD draws in a command or two. The atlas has no mip levels (its glyphs are
//   oversampled across the line: mip levels would blur the text), so each picture is packed at its
//   size and halved down to 16 pixels, and a lookup gives the rectangle of the smallest copy at
//   least as large as it is drawn; a gutter of repeated edge pixels around each keeps filtering
//   from reading its neighbours. The pictures are decoded each time an atlas is built (their
//   pixels are let go once it holds them); the Window builds its first atlas while it opens, and
//   again when the scale changes or the icon source moves to another folder (IconAtlasOutOfDate). If
//   the pictures cannot be packed (a file that cannot be read, too many for a 4096-pixel texture)
//   one line is logged and each picture gets its own texture from the file Resources finds for the
//   path, as do paths outside the atlas. Textures exist only while a window's GL context enabled
//   them (Window::Open): without one (tests with no GL) every lookup is null and callers draw
//   their plain fallback. A path with no picture, or a file that cannot be read, is logged once and
//   stays null.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <imgui.h>

#include "data/Enums.h"

namespace suds {

class Resources;

// [in] resources: where sprite paths are looked up; null forgets it (lookups then find nothing).
void SetIconSource(Resources* resources);
// Allows (true) or forbids making textures; false deletes every texture made, so call it with the
// context still current.
void EnableIconTextures(bool on);
// A picture: the texture that holds it and its rectangle there.
struct IconImage {
  ImTextureID texture = nullptr;
  ImVec2 uv0{0, 0}, uv1{1, 1};
  explicit operator bool() const { return texture != nullptr; }
  // The rectangle's corner at (u, v) in 0..1 of the picture.
  ImVec2 Uv(float u, float v) const { return {uv0.x + (uv1.x - uv0.x) * u, uv0.y + (uv1.y - uv0.y) * v}; }
};
// The picture of `spritePath`, or one with a null texture (see Loading above). [in] drawnPixels:
// the width it is drawn at on screen, which picks the copy (0: the largest).
IconImage IconPicture(std::string_view spritePath, float drawnPixels = 0);

// The pictures of one content folder, decoded, and their places in one atlas. The three calls
// after it touch nothing but their arguments, so an atlas can be built before the window's
// ImGui starts, on another thread; UseIconPack then hands it to the lookups.
struct IconPack {
  struct Copy {  // a picture at one size
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
  };
  struct Decoded {
    std::string path;          // the game's path
    std::vector<Copy> copies;  // the file's size, then halved down to 16 pixels
  };
  struct Placed {  // a copy's place in the atlas
    ImVec2 uv0, uv1;
    int width = 0;  // pixels
  };
  std::filesystem::path dir;  // the content folder
  bool tried = false;         // `decoded` holds dir's pictures (none if one could not be read)
  std::vector<Decoded> decoded;
  std::vector<int> rects;  // claimed in the atlas, one per copy in `decoded` order; empty: none fit
  std::vector<std::pair<std::string, std::vector<Placed>>> placed;  // by FillIconPack
};
// Before atlas.Build(): decodes the pictures of `contentDir` into `pack` (once per folder) and
// claims their rectangles.
void ReserveIconPack(ImFontAtlas& atlas, IconPack& pack, const std::filesystem::path& contentDir);
// After atlas.Build(): copies the pictures into their rectangles.
void FillIconPack(ImFontAtlas& atlas, IconPack& pack);
// The lookups draw `pack`'s pictures from `atlas` from now on, and the decoded pixels are let go
// (the atlas has them). False (and nothing changes) while textures are not enabled or the icon
// source's folder is not the pack's.
bool UseIconPack(const ImFontAtlas& atlas, IconPack&& pack);

// The folder whose pictures the atlas should hold: the icon source's, or empty while textures are
// not enabled or there is no source.
std::filesystem::path IconSourceFolder();
// Before the atlas is built anew: the pack in use, to build it with; the lookups forget their
// places in the old atlas.
IconPack TakeIconPack();
// True when the atlas holds no pictures, or those of another folder, than the icon source's.
bool IconAtlasOutOfDate();

// The icon of what a hand or a bench holds: "UI/ItemIcon/<kind's name>". Empty for Empty and for
// a value that names no kind.
std::string ItemIconPath(CarryType type);

// The HUD's own pictures.
namespace hud_icon {
inline constexpr const char* kCoin = "UI/Hud/Coin";
inline constexpr const char* kPause = "UI/Hud/Pause";
inline constexpr const char* kGear = "UI/Hud/Gear";
inline constexpr const char* kSound = "UI/Hud/Sound";
inline constexpr const char* kMusic = "UI/Hud/Music";
inline constexpr const char* kVibrate = "UI/Hud/Vibrate";
inline constexpr const char* kHand = "UI/Hud/Hand";
inline constexpr const char* kArrow = "UI/Hud/Arrow";
inline constexpr const char* kReady = "UI/Hud/Ready";
inline constexpr const char* kBroken = "UI/Hud/Broken";
inline constexpr const char* kNeeds = "UI/Hud/Needs";
inline constexpr const char* kLoad = "UI/Hud/Load";
inline constexpr const char* kTake = "UI/Hud/Take";
inline constexpr const char* kUpgrade = "UI/Hud/Upgrade";
inline constexpr const char* kLock = "UI/Hud/Lock";
inline constexpr const char* kStaff = "UI/Hud/Staff";
inline constexpr const char* kHeart = "UI/Hud/Heart";
inline constexpr const char* kGift = "UI/Hud/Gift";
inline constexpr const char* kShop = "UI/Hud/Shop";
inline constexpr const char* kClose = "UI/Hud/Close";
inline constexpr const char* kWasher = "UI/Hud/Washer";
inline constexpr const char* kNote = "UI/Hud/Note";
// White shapes the overlay tints and stretches (WidgetLook.h): a disc, and a ring whose stroke is
// 0.28 of its radius.
inline constexpr const char* kDisc = "UI/Hud/Disc";
inline constexpr const char* kRing = "UI/Hud/Ring";
}  // namespace hud_icon

}  // namespace suds
