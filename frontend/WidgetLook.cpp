/*
 * Appends text, icons, rings and bubbles to an ImGui draw list, where later calls cover earlier
 * ones. Shapes try a tinted picture from the icon atlas first and fall back to ImGui's own
 * geometry; a missing icon becomes a badge captioned from its path. The larger widgets are layered
 * from the smaller: a bubble is a shadow, a tail and a pill, and a fill ring is an arc over a
 * plain ring. Measuring and drawing text use ImGui's current font, so a UI frame must be under
 * way.
 */
#include "frontend/WidgetLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "frontend/Icons.h"
#include "frontend/OutlineFont.h"

namespace suds {

namespace {
constexpr float kRingStroke = 0.28f;  // the ring picture's stroke, of its radius
}  // namespace

ImU32 ToImColor(Color c, float alphaScale) {
  // Clamps before scaling and rounds to nearest: 0.5 gives 128, and anything above 1 gives 255.
  // Alpha is multiplied by its scale before the clamp, so a large scale saturates instead of
  // spilling into another channel.
  const auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

std::string SpriteCaption(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string out;
  for (size_t i = 0; i < last.size(); ++i) {
    const char ch = last[i];
    if (ch == '_') {
      out += ' ';
      continue;
    }
    // A space goes in only where a capital follows a small letter, so a run of capitals stays
    // together: "HUDIcon" is unchanged. The casts matter because the character tests are undefined
    // for negative char values.
    if (i > 0 && std::isupper(static_cast<unsigned char>(ch)) && std::islower(static_cast<unsigned char>(last[i - 1])))
      out += ' ';
    out += ch;
  }
  return out;
}

bool IsProgressImage(const Image& image) {
  const std::string& s = image.sprite();
  // The match is case-sensitive and covers the whole path, folders included. An image with no
  // sprite also counts as a ring.
  return s.find("Progress") != std::string::npos || s.find("Ring") != std::string::npos || s.empty();
}

void DrawOutlinedText(ImDrawList* dl, ImVec2 centre, float size, ImU32 color, const std::string& text) {
  if (text.empty()) return;
  ImFont* font = ImGui::GetFont();
  const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
  const ImVec2 at{centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f};
  // The outline takes the text's own alpha, so both fade together.
  const ImU32 outline = IM_COL32(20, 24, 28, (color >> IM_COL32_A_SHIFT) & 0xFF);
  if (ImFont* thick = OutlineFont()) {
    // The thickened copy lies exactly under the letters: one draw makes the whole outline.
    dl->AddText(thick, size, at, outline, text.c_str());
  } else {
    // Without the thickened font, four diagonal copies make the outline. They shift by 1/18 of the
    // size, 2 pixels for 36-pixel text, and by at least one pixel so that small text keeps its
    // edge.
    const float o = std::max(1.0f, size / 18.0f);
    for (int dx = -1; dx <= 1; dx += 2)
      for (int dy = -1; dy <= 1; dy += 2)
        dl->AddText(font, size, {at.x + o * static_cast<float>(dx), at.y + o * static_cast<float>(dy)}, outline,
                    text.c_str());
  }
  dl->AddText(font, size, at, color, text.c_str());
}

void DrawFillRing(ImDrawList* dl, ImVec2 centre, float radius, float fill, ImU32 color) {
  constexpr float kPi = std::numbers::pi_v<float>;
  constexpr float kMinStroke = 3.0f;  // pixels
  const float thickness = std::max(kMinStroke, radius * kRingStroke);
  DrawRing(dl, centre, radius, IM_COL32(20, 24, 28, 110), kMinStroke);
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  // Screen y grows downward, so minus a quarter turn is the top and growing angles run clockwise.
  const float start = -kPi * 0.5f;
  // Segments follow the arc's length: 40 for a full ring, 10 for a quarter, and no fewer than 8 so
  // that a short arc still looks round.
  dl->PathArcTo(centre, radius, start, start + 2 * kPi * fill, std::max(8, static_cast<int>(40 * fill)));
  dl->PathStroke(color, 0, thickness);
}

ImVec2 DrawSpriteBadge(ImDrawList* dl, ImVec2 topLeft, float textSize, const Image& image) {
  const std::string caption = SpriteCaption(image.sprite());
  ImFont* font = ImGui::GetFont();
  const ImVec2 extent = font->CalcTextSizeA(textSize, 1e9f, 0.0f, caption.c_str());
  // The padding grows with the text and doubles as the corner radius: 20-pixel text gets 7 pixels
  // on each side, making the badge 14 larger both ways.
  const float pad = textSize * 0.35f;
  const ImVec2 size{extent.x + 2 * pad, extent.y + 2 * pad};
  dl->AddRectFilled(topLeft, {topLeft.x + size.x, topLeft.y + size.y}, ToImColor(image.color()), pad);
  dl->AddRect(topLeft, {topLeft.x + size.x, topLeft.y + size.y}, IM_COL32(20, 24, 28, 200), pad, 0, 2.0f);
  DrawOutlinedText(dl, {topLeft.x + size.x * 0.5f, topLeft.y + size.y * 0.5f}, textSize, IM_COL32_WHITE, caption);
  return size;
}

void DrawIcon(ImDrawList* dl, ImVec2 centre, float size, std::string_view sprite, float alpha) {
  const float h = size * 0.5f;
  if (const IconImage icon = IconPicture(sprite, size)) {
    dl->AddImage(icon.texture, {centre.x - h, centre.y - h}, {centre.x + h, centre.y + h}, icon.uv0, icon.uv1,
                 IM_COL32(255, 255, 255, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255)));
    return;
  }
  // This image only carries the sprite name and a grey-blue colour to DrawSpriteBadge, which takes
  // both from an Image.
  Image fallback;
  fallback.SetSprite(std::string(sprite));
  fallback.SetColor({0.55f, 0.62f, 0.70f, alpha});
  // Size 40 gives 12 here and a caption of 9.6 pixels; the floor of 8 keeps small icons' captions
  // from shrinking below 6.4.
  const float text = std::max(8.0f, size * 0.3f);
  const ImVec2 extent = TextExtent(text * 0.8f, SpriteCaption(sprite));
  DrawSpriteBadge(dl, {centre.x - extent.x * 0.5f - text * 0.35f, centre.y - h * 0.5f}, text * 0.8f, fallback);
}

void DrawIconQuad(ImDrawList* dl, const ImVec2 corners[4], std::string_view sprite, float alpha) {
  const ImU32 tint = IM_COL32(255, 255, 255, static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255));
  // Projection makes the four edges unequal, so the longest one decides the picture size asked
  // for.
  float drawn = 0;  // its longest edge on screen
  for (int i = 0; i < 4; ++i)
    drawn = std::max(drawn, std::hypot(corners[(i + 1) % 4].x - corners[i].x, corners[(i + 1) % 4].y - corners[i].y));
  if (const IconImage icon = IconPicture(sprite, drawn)) {
    // Corners must go round the square in order, starting with the picture's top left, then top
    // right, bottom right and bottom left; another order turns, mirrors or twists it.
    dl->AddImageQuad(icon.texture, corners[0], corners[1], corners[2], corners[3], icon.Uv(0, 0), icon.Uv(1, 0),
                     icon.Uv(1, 1), icon.Uv(0, 1), tint);
    return;
  }
  dl->AddQuadFilled(corners[0], corners[1], corners[2], corners[3], IM_COL32(255, 255, 255, 90));
}

namespace {

// The rows of the pill from `min` to `max` that lie below `fromV` (0..1 of its height); false
// when there is no picture to draw it with.
bool DrawPillRows(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color, float fromV) {
  const float h = max.y - min.y, w = max.x - min.x;
  // An empty pill counts as drawn, so callers skip their fallback. The negated tests also catch
  // NaN sizes.
  if (!(h > 0) || !(w > 0)) return true;
  // One narrower than it is high is a rounded box: no pill has that shape.
  const IconImage disc = w >= h ? IconPicture(hud_icon::kDisc, h) : IconImage{};
  if (!disc) return false;
  // The disc's left half, its middle column stretched, its right half.
  const float x[4] = {min.x, min.x + 0.5f * h, max.x - 0.5f * h, max.x};
  // Both inner edges sample the disc's centre column, so stretching the middle leaves the round
  // ends undistorted. A pill 100 wide and 40 high is cut at 0, 20, 80 and 100; when width equals
  // height the middle slice is empty and is skipped.
  const float u[4] = {0.0f, 0.5f, 0.5f, 1.0f};
  // The cut moves the top edge and the texture row together, so the remaining rows keep their
  // shape. At 0.5 a 40-pixel pill starts 20 pixels down, at the disc's middle row.
  const float top = min.y + fromV * h;
  for (int i = 0; i < 3; ++i)
    if (x[i + 1] > x[i])
      dl->AddImage(disc.texture, {x[i], top}, {x[i + 1], max.y}, disc.Uv(u[i], fromV), disc.Uv(u[i + 1], 1), color);
  return true;
}

}  // namespace

void DrawPill(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color) {
  // The radius is half the shorter side, so a box narrower than it is high still gets fully
  // rounded ends.
  if (!DrawPillRows(dl, min, max, color, 0.0f)) dl->AddRectFilled(min, max, color, 0.5f * std::min(max.y - min.y, max.x - min.x));
}

void DrawDisc(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color) {
  if (const IconImage disc = IconPicture(hud_icon::kDisc, 2 * radius))
    dl->AddImage(disc.texture, {centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius}, disc.uv0,
                 disc.uv1, color);
  else
    dl->AddCircleFilled(centre, radius, color, 32);
}

void DrawRing(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color, float minStroke) {
  // The square is larger than the circle so that the stroke's centre lands on the radius: radius
  // 28 needs a half-size of 32.
  const float h = radius * 64.0f / 56.0f;  // the picture's stroke is centred 56 of its 64 pixels out
  // The picture's stroke has a fixed proportion and cannot be thickened alone. With radius 10 and
  // a minimum of 3 it would be 2.8 pixels, so ImGui's circle is used instead.
  const IconImage ring = radius * kRingStroke >= minStroke ? IconPicture(hud_icon::kRing, 2 * h) : IconImage{};
  if (ring)
    dl->AddImage(ring.texture, {centre.x - h, centre.y - h}, {centre.x + h, centre.y + h}, ring.uv0, ring.uv1, color);
  else
    dl->AddCircle(centre, radius, color, 40, std::max(minStroke, radius * kRingStroke));
}

void DrawBubble(ImDrawList* dl, ImVec2 min, ImVec2 max, bool tail) {
  const float r = (max.y - min.y) * 0.5f;
  // A bubble 50 pixels high drops its shadow by 3 pixels; small ones keep at least 2 so that the
  // shadow shows.
  const float lift = std::max(2.0f, r * 0.12f);
  // The white bubble hides the shadow's upper half (there it is the wider of the two): only the
  // lower half is drawn, a third less to fill for a crowd of bubbles.
  const ImVec2 shadowMin{min.x, min.y + lift}, shadowMax{max.x, max.y + lift};
  const ImU32 shadow = IM_COL32(20, 24, 28, 70);
  // The fallback fills the whole shadow; the bubble drawn last covers its upper part.
  if (!DrawPillRows(dl, shadowMin, shadowMax, shadow, 0.5f)) dl->AddRectFilled(shadowMin, shadowMax, shadow, r);
  if (tail) {
    // The tail starts one pixel inside the bubble so that no gap shows at the join. It reaches
    // below `max`, by 10 pixels for a bubble 40 high, so layouts must leave room for it.
    const float cx = (min.x + max.x) * 0.5f;
    dl->AddTriangleFilled({cx - r * 0.4f, max.y - 1}, {cx + r * 0.4f, max.y - 1}, {cx, max.y + r * 0.5f},
                          IM_COL32_WHITE);
  }
  DrawPill(dl, min, max, IM_COL32_WHITE);
}

ImVec2 TextExtent(float size, const std::string& text) {
  // The huge width limit and zero wrap width keep the text from being clipped or wrapped, so only
  // its own line breaks add height.
  return ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
}

ImVec2 DrawNumber(ImDrawList* dl, ImVec2 at, float size, ImU32 color, const std::string& text) {
  const ImVec2 extent = TextExtent(size, text);
  // DrawOutlinedText places text by its centre, so half the extent is added to the top-left. The
  // returned extent leaves out the outline, which reaches slightly past it.
  DrawOutlinedText(dl, {at.x + extent.x * 0.5f, at.y + extent.y * 0.5f}, size, color, text);
  return extent;
}

}  // namespace suds
