#pragma once
// WidgetLook: the few drawing helpers the world labels and the HUD share (ImGui draw lists):
// colour conversion, outlined text, a fill ring and a sprite badge. Read WorldLabels.h or Hud.h
// for what is drawn where.
//
// We ship no picture files, so a sprite shows as a rounded badge in the image's colour with the
// last part of its path as words ("UI/DemandIcon/CleanShoes" -> "Clean Shoes"): the kind reads
// from the text, not from the colour alone.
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

}  // namespace suds
