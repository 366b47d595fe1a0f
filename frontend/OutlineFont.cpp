/*
 * Turns one font of a built atlas into its own outline by spreading each glyph's alpha outwards
 * and widening its quad and texture rectangle to match. The padding must be set before the atlas
 * is built, because the spread writes into the gaps between glyphs, and the baking must follow the
 * build. The result is a single file-wide pointer into the atlas's fonts, handed out until it is
 * forgotten or another bake begins.
 */
#include "frontend/OutlineFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace suds {

namespace {

ImFont* gOutline = nullptr;

int ClampRadius(int radius) { return std::clamp(radius, 1, 4); }

// Max filter of one glyph's rectangle grown by (rx, ry), over an elliptical window, so the
// anti-aliased edge of the letter becomes the anti-aliased edge of its outline.
void Dilate(unsigned char* pixels, int width, int height, int x0, int y0, int x1, int y1, int rx, int ry) {
  // The window is clipped to the atlas and copied before any write. Filtering in place would read
  // texels that are already thickened and spread them again.
  const int gx0 = std::max(x0 - rx, 0), gy0 = std::max(y0 - ry, 0);
  const int gx1 = std::min(x1 + rx, width), gy1 = std::min(y1 + ry, height);
  if (gx0 >= gx1 || gy0 >= gy1) return;
  const int w = gx1 - gx0;
  std::vector<unsigned char> src(static_cast<size_t>(w * (gy1 - gy0)));
  for (int y = gy0; y < gy1; ++y) std::copy_n(pixels + y * width + gx0, w, src.begin() + (y - gy0) * w);
  const auto at = [&](int x, int y) -> unsigned char {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return 0;  // only the glyph's own texels spread
    return src[static_cast<size_t>((y - gy0) * w + (x - gx0))];
  };
  for (int y = gy0; y < gy1; ++y)
    for (int x = gx0; x < gx1; ++x) {
      unsigned char best = 0;
      for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
          // Dividing by radius + 1 keeps the window's tips inside the ellipse. With rx = ry = 4
          // the offset (4, 0) gives 0.64 and counts, while the corner (4, 4) gives 1.28 and is
          // left out.
          const float ex = static_cast<float>(dx) / static_cast<float>(rx + 1);
          const float ey = static_cast<float>(dy) / static_cast<float>(ry + 1);
          if (ex * ex + ey * ey < 1.0f) best = std::max(best, at(x + dx, y + dy));
        }
      pixels[y * width + x] = best;
    }
}

}  // namespace

// Radius 2 gives 13 texels: two neighbours can each grow by 6 at threefold oversampling, with one
// left between them.
void PrepareOutlineAtlas(ImFontAtlas& atlas, int radius) {
  // Oversampled fonts spread further in texels; the gap must keep neighbours apart.
  atlas.TexGlyphPadding = 2 * ClampRadius(radius) * 3 + 1;
}

void BakeOutlineFont(ImFontAtlas& atlas, ImFont* font, int radius) {
  // Cleared first, so each early return below leaves no outline font rather than a stale one.
  gOutline = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  if (!font || !font->ConfigData) return;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels || width <= 0 || height <= 0) return;
  const int d = ClampRadius(radius);
  const int rx = d * std::clamp(font->ConfigData->OversampleH, 1, 3);
  const int ry = d * std::clamp(font->ConfigData->OversampleV, 1, 3);
  if (2 * std::max(rx, ry) + 1 > atlas.TexGlyphPadding) return;  // the atlas was not prepared
  const float du = static_cast<float>(rx) / static_cast<float>(width);
  const float dv = static_cast<float>(ry) / static_cast<float>(height);
  for (ImFontGlyph& g : font->Glyphs) {
    if (!g.Visible) continue;
    const int x0 = static_cast<int>(std::lround(g.U0 * static_cast<float>(width)));
    const int y0 = static_cast<int>(std::lround(g.V0 * static_cast<float>(height)));
    const int x1 = static_cast<int>(std::lround(g.U1 * static_cast<float>(width)));
    const int y1 = static_cast<int>(std::lround(g.V1 * static_cast<float>(height)));
    Dilate(pixels, width, height, x0, y0, x1, y1, rx, ry);
    const float grow = static_cast<float>(d);
    // The quad grows by d pixels and the texture rectangle by rx and ry texels, which are the same
    // band measured in two units. Growing only one would stretch or shrink the letter. The advance
    // is left alone, so outlined text keeps the spacing of the letters drawn over it.
    g.X0 -= grow;
    g.Y0 -= grow;
    g.X1 += grow;
    g.Y1 += grow;
    g.U0 -= du;
    g.V0 -= dv;
    g.U1 += du;
    g.V1 += dv;
  }
  gOutline = font;
}

ImFont* OutlineFont() { return gOutline; }
void ForgetOutlineFont() { gOutline = nullptr; }

}  // namespace suds
