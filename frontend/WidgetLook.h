#pragma once
// WidgetLook: the few drawing helpers the world labels and the HUD share (ImGui draw lists):
// colour conversion, outlined text, a fill ring, icons (Icons.h) and the white bubble that holds
// them. Read WorldLabels.h or Hud.h for what is drawn where.
//
// A sprite whose picture is not loaded (no GL context, a missing file) falls back to a rounded
// badge in the image's colour with the last part of its path as words
// ("UI/DemandIcon/CleanShoes" -> "Clean Shoes"): the kind still reads, from the text.
#include <string>
#include <string_view>

#include <imgui.h>

#include "platform/UIWidgets.h"

namespace suds {

ImU32 ToImColor(Color c, float alphaScale = 1.0f);
// "UI/DemandIcon/CleanShoes" -> "Clean Shoes"; empty for an empty path.
std::string SpriteCaption(std::string_view spritePath);
// True for images drawn as a progress ring rather than a badge.
bool IsProgressImage(const Image& image);

// Text centred on `centre`, dark-outlined so it reads on any floor. [in] size: pixels.
void DrawOutlinedText(ImDrawList* dl, ImVec2 centre, float size, ImU32 color, const std::string& text);
// A ring filled clockwise from the top by `fill` (0..1) over a faint full circle.
void DrawFillRing(ImDrawList* dl, ImVec2 centre, float radius, float fill, ImU32 color);
// A rounded badge with the sprite's caption; returns its size.
ImVec2 DrawSpriteBadge(ImDrawList* dl, ImVec2 topLeft, float textSize, const Image& image);

// The picture of `sprite` in a square of `size` pixels centred on `centre`; without a texture, a
// badge with its caption. [in] alpha: 0..1.
void DrawIcon(ImDrawList* dl, ImVec2 centre, float size, std::string_view sprite, float alpha = 1.0f);
// The same picture laid flat on the floor: `corners` are the projected corners of its square.
void DrawIconQuad(ImDrawList* dl, const ImVec2 corners[4], std::string_view sprite, float alpha = 1.0f);
// [SECTION] Shapes from pictures. A crowd of bubbles drawn as ImGui's anti-aliased rounded
// outlines costs hundreds of thin triangles each, and a software rasteriser pays per triangle;
// these draw the same shapes as a few quads of a white picture (hud_icon::kDisc, kRing) tinted,
// and as ImGui's shapes where the picture is not loaded.
// A pill (its ends rounded by half its height) from `min` to `max`.
void DrawPill(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color);
void DrawDisc(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color);
// A circle's outline, its stroke 0.28 of its radius (at least `minStroke` pixels) and centred on it.
void DrawRing(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color, float minStroke = 1.0f);
// A white rounded bubble with a soft shadow, from `min` to `max`; `tail` adds a point below it.
void DrawBubble(ImDrawList* dl, ImVec2 min, ImVec2 max, bool tail);
// Text in the game's number style (bold, dark outline) with its top-left at `at`; returns its size.
ImVec2 DrawNumber(ImDrawList* dl, ImVec2 at, float size, ImU32 color, const std::string& text);
ImVec2 TextExtent(float size, const std::string& text);

}  // namespace suds
