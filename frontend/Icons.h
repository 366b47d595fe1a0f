#pragma once
// Icons: the game's pictures (sprite paths such as "UI/DemandIcon/CleanShoes") as GL textures for
// ImGui, and the paths of the pictures the HUD itself uses. Read WidgetLook.h for how they are
// drawn (DrawIcon); the pictures are PNGs rendered from SVG sources in content/icons/
// (tools/icons/render).
//
// [SECTION] Loading: every PNG under <content>/sprites is packed into ImGui's font atlas
//   (ReserveIconRects before the atlas is built, FillIconRects after), so icons and text share one
//   texture and the HUD draws in a command or two. The atlas has no mip levels (its glyphs are
//   oversampled across the line: mip levels would blur the text), so each picture is packed at its
//   size and halved down to 16 pixels, and a lookup gives the rectangle of the smallest copy at
//   least as large as it is drawn; a gutter of repeated edge pixels around each keeps filtering
//   from reading its neighbours. The pictures are decoded once per content folder; the Window
//   builds its atlas again when the icon source moves to another folder (IconAtlasOutOfDate). If
//   the pictures cannot be packed (a file that cannot be read, too many for a 4096-pixel texture)
//   one line is logged and each picture gets its own texture from the file Resources finds for the
//   path, as do paths outside the atlas. Textures exist only while a window's GL context enabled
//   them (Window::Open): without one (tests with no GL) every lookup is null and callers draw
//   their plain fallback. A path with no picture, or a file that cannot be read, is logged once and
//   stays null.
#include <string>
#include <string_view>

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

// Before atlas.Build(): claims a rectangle of `atlas` for every picture of the icon source's
// content folder (none while textures are not enabled or there is no source).
void ReserveIconRects(ImFontAtlas& atlas);
// After atlas.Build() and before its pixels are uploaded: copies the pictures into the rectangles
// ReserveIconRects claimed; from then on they are drawn from the atlas's texture.
void FillIconRects(ImFontAtlas& atlas);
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
}  // namespace hud_icon

}  // namespace suds
