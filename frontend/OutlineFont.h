#pragma once
// OutlineFont: a second copy of the UI font whose glyphs are thickened in the font atlas, so a
// world label's dark outline is one text draw under the letters instead of several offset
// copies (on a software rasteriser every copy costs triangles). Read WidgetLook.h first;
// Window::BuildFont makes it, DrawOutlinedText uses it.
#include <imgui.h>

namespace suds {

// Sets the atlas padding the thickening needs. Call on a cleared atlas before adding fonts.
// [in] radius: outline width in pixels at the font's size [Limits: 1..4].
void PrepareOutlineAtlas(ImFontAtlas& atlas, int radius);
// After atlas.Build() and before the texture is uploaded: thickens `font`'s glyphs by `radius`
// pixels and widens their quads to match, then makes it the font OutlineFont() returns.
void BakeOutlineFont(ImFontAtlas& atlas, ImFont* font, int radius);
// The thickened font, or null when none is baked (callers then fall back to offset copies).
ImFont* OutlineFont();
void ForgetOutlineFont();

}  // namespace suds
