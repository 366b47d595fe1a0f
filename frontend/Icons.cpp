#include "frontend/Icons.h"

#include <GL/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace suds {

namespace {

constexpr int kAtlasWidth = 2048;      // a row of fourteen 128-pixel icons with their gutters
constexpr int kIconBudgetRows = 2048;  // half of the 4096 rows WebGL2 devices commonly allow: the
                                       // other half is the text's
constexpr int kGutter = 2;             // edge pixels repeated around each copy: bilinear
                                       // filtering reads one beyond the edge
constexpr int kSmallestCopy = 16;      // pixels on the long side

using AtlasRect = IconPack::Placed;
using Copy = IconPack::Copy;
using Decoded = IconPack::Decoded;

struct Picture {
  GLuint texture = 0;  // a texture of its own; 0 with no copies: looked for and not found
  std::vector<AtlasRect> copies;  // in the atlas, largest first
};

struct IconCache {
  Resources* source = nullptr;
  bool enabled = false;
  // The last content folder packed, and where in `atlas` its pictures went.
  IconPack pack;
  bool reserved = false;  // `pack` was reserved in the atlas in use (or it tried and none fit)
  const ImFontAtlas* atlas = nullptr;
  std::unordered_map<std::string, Picture> pictures;
};

IconCache& Cache() {
  static IconCache cache;
  return cache;
}

// Half the size, each pixel the mean of the 2x2 it covers (the last row or column repeated where
// a side is odd).
Copy Halve(const Copy& c) {
  Copy h{std::max(1, c.width / 2), std::max(1, c.height / 2), {}};
  h.rgba.resize(static_cast<size_t>(h.width) * h.height * 4);
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x)
      for (int k = 0; k < 4; ++k) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const int sx = std::min(2 * x + dx, c.width - 1), sy = std::min(2 * y + dy, c.height - 1);
            sum += c.rgba[(static_cast<size_t>(sy) * c.width + sx) * 4 + k];
          }
        h.rgba[(static_cast<size_t>(y) * h.width + x) * 4 + k] = static_cast<unsigned char>((sum + 2) / 4);
      }
  return h;
}

// Every picture under <content>/sprites, by game path ("UI/Hud/Coin"), with its smaller copies.
// False, with one line logged, if any of them cannot be read.
bool DecodeAll(const std::filesystem::path& root, std::vector<Decoded>& out) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    Decoded d;
    d.path = it->path().lexically_relative(root).replace_extension().generic_string();
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load(it->path().string().c_str(), &width, &height, &channels, 4);
    if (!rgba) {
      Log::Warn("icons not packed with the text, drawing them one texture each: %s cannot be read (%s)",
                it->path().string().c_str(), stbi_failure_reason());
      return false;
    }
    d.copies.push_back({width, height, std::vector<unsigned char>(rgba, rgba + static_cast<size_t>(width) * height * 4)});
    stbi_image_free(rgba);
    while (std::max(d.copies.back().width, d.copies.back().height) / 2 >= kSmallestCopy)
      d.copies.push_back(Halve(d.copies.back()));
    out.push_back(std::move(d));
  }
  if (ec) Log::Warn("icons not packed with the text, drawing them one texture each: %s", ec.message().c_str());
  return !ec;
}

// True when the copies, with their gutters and the atlas's padding, fit in the icons' share.
bool FitBudget(const std::vector<Decoded>& pics, int padding) {
  long long area = 0;
  for (const Decoded& d : pics)
    for (const Copy& c : d.copies) {
      const int w = c.width + 2 * kGutter + padding, h = c.height + 2 * kGutter + padding;
      if (w > kAtlasWidth || h > kIconBudgetRows) return false;
      area += static_cast<long long>(w) * h;
    }
  return area <= static_cast<long long>(kAtlasWidth) * kIconBudgetRows;
}

// Copies `pic` with its top left at (x, y) of an RGBA atlas `width` pixels wide, repeating its
// edge pixels into the gutter around it.
void Blit(unsigned char* atlas, int width, const Copy& pic, int x0, int y0) {
  for (int y = -kGutter; y < pic.height + kGutter; ++y)
    for (int x = -kGutter; x < pic.width + kGutter; ++x) {
      const int sx = std::clamp(x, 0, pic.width - 1), sy = std::clamp(y, 0, pic.height - 1);
      std::memcpy(atlas + (static_cast<size_t>(y0 + y) * width + (x0 + x)) * 4,
                  pic.rgba.data() + (static_cast<size_t>(sy) * pic.width + sx) * 4, 4);
    }
}

GLuint Upload(const unsigned char* rgba, int width, int height) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Icons are drawn from 24 to 96 pixels: mipmaps keep the small ones smooth (in the atlas, the
  // smaller copies do).
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

// A picture outside the atlas (none was packed, or a record whose file lies elsewhere).
Picture LoadOne(std::string_view path) {
  IconCache& c = Cache();
  const SpriteResource* sprite = c.source ? c.source->LoadSprite(path) : nullptr;
  if (!sprite || sprite->file.empty()) {
    Log::Warn("icon %.*s: no picture file", static_cast<int>(path.size()), path.data());
    return {};
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(sprite->file.string().c_str(), &width, &height, &channels, 4);
  if (!rgba) {
    Log::Warn("icon %s cannot be read: %s", sprite->file.string().c_str(), stbi_failure_reason());
    return {};
  }
  const GLuint tex = Upload(rgba, width, height);
  stbi_image_free(rgba);
  Picture p;
  p.texture = tex;
  return p;
}

void Forget(Picture& p) {
  if (p.texture) glDeleteTextures(1, &p.texture);
  p = {};
}

// Forgets the pictures drawn from the atlas, and all of them with `loose` (their own textures too).
void ForgetPictures(IconCache& c, bool loose) {
  for (auto it = c.pictures.begin(); it != c.pictures.end();) {
    if (!it->second.copies.empty() || loose) {
      Forget(it->second);
      it = c.pictures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void SetIconSource(Resources* resources) {
  IconCache& c = Cache();
  if (c.source == resources) return;
  c.source = resources;
  // Another content folder holds other pictures: they load again from it (the Window packs them
  // anew, IconAtlasOutOfDate).
  if (resources && c.reserved && resources->contentDir() != c.pack.dir) {
    ForgetPictures(c, true);
    return;
  }
  // Paths found missing in another content folder may exist in this one.
  for (auto it = c.pictures.begin(); it != c.pictures.end();)
    it = it->second.texture || !it->second.copies.empty() ? std::next(it) : c.pictures.erase(it);
}

void EnableIconTextures(bool on) {
  IconCache& c = Cache();
  if (!on) {
    ForgetPictures(c, true);  // the decoded pictures stay: the next window packs them again
    c.reserved = false;
    c.pack.rects.clear();
    c.atlas = nullptr;
  }
  c.enabled = on;
}

void ReserveIconPack(ImFontAtlas& atlas, IconPack& pack, const std::filesystem::path& contentDir) {
  if (!pack.tried || pack.dir != contentDir) {
    pack.decoded.clear();
    pack.tried = true;
    pack.dir = contentDir;
    if (!DecodeAll(contentDir / "sprites", pack.decoded)) pack.decoded.clear();
  }
  pack.rects.clear();
  pack.placed.clear();
  if (!FitBudget(pack.decoded, atlas.TexGlyphPadding)) {
    Log::Warn("icons not packed with the text, drawing them one texture each: %zu pictures do not fit %dx%d",
              pack.decoded.size(), kAtlasWidth, kIconBudgetRows);
    return;
  }
  if (pack.decoded.empty()) return;
  atlas.TexDesiredWidth = kAtlasWidth;
  for (const Decoded& d : pack.decoded)
    for (const Copy& copy : d.copies)
      pack.rects.push_back(atlas.AddCustomRectRegular(copy.width + 2 * kGutter, copy.height + 2 * kGutter));
}

void FillIconPack(ImFontAtlas& atlas, IconPack& pack) {
  pack.placed.clear();
  if (pack.rects.empty()) return;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels) return;
  const float sx = 1.0f / static_cast<float>(width), sy = 1.0f / static_cast<float>(height);
  size_t next = 0;
  for (const Decoded& d : pack.decoded) {
    std::vector<AtlasRect> copies;
    for (const Copy& copy : d.copies) {
      const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(pack.rects[next++]);
      if (!r->IsPacked()) continue;
      const int x = r->X + kGutter, y = r->Y + kGutter;
      Blit(pixels, width, copy, x, y);
      copies.push_back({{x * sx, y * sy}, {(x + copy.width) * sx, (y + copy.height) * sy}, copy.width});
    }
    if (!copies.empty()) pack.placed.emplace_back(d.path, std::move(copies));  // else a lookup loads it on its own
  }
}

bool UseIconPack(const ImFontAtlas& atlas, IconPack&& pack) {
  IconCache& c = Cache();
  if (!c.enabled || !c.source || !pack.tried || pack.dir != c.source->contentDir()) return false;
  ForgetPictures(c, false);
  c.pack = std::move(pack);
  c.reserved = true;
  c.atlas = nullptr;
  for (auto& [path, copies] : c.pack.placed) {
    Picture& p = c.pictures[path];
    Forget(p);
    p.copies = std::move(copies);
  }
  // The atlas holds the pixels now; building it again decodes the files again.
  c.pack.placed.clear();
  c.pack.decoded = {};
  c.pack.tried = false;
  if (!c.pack.rects.empty()) c.atlas = &atlas;
  return true;
}

std::filesystem::path IconSourceFolder() {
  const IconCache& c = Cache();
  return c.enabled && c.source ? c.source->contentDir() : std::filesystem::path();
}

IconPack TakeIconPack() {
  IconCache& c = Cache();
  ForgetPictures(c, false);
  c.atlas = nullptr;
  c.reserved = false;
  IconPack pack = std::move(c.pack);
  c.pack = {};
  return pack;
}

bool IconAtlasOutOfDate() {
  const IconCache& c = Cache();
  return c.enabled && c.source && (!c.reserved || c.pack.dir != c.source->contentDir());
}

IconImage IconPicture(std::string_view path, float drawnPixels) {
  IconCache& c = Cache();
  if (!c.enabled || !c.source || path.empty()) return {};
  auto it = c.pictures.find(std::string(path));
  if (it == c.pictures.end()) it = c.pictures.emplace(std::string(path), LoadOne(path)).first;
  const Picture& p = it->second;
  if (!p.copies.empty()) {
    if (!c.atlas || !c.atlas->TexID) return {};
    // The smallest copy at least as wide as drawn: shrunk by less than half, bilinear stays smooth.
    size_t k = 0;
    while (k + 1 < p.copies.size() && static_cast<float>(p.copies[k + 1].width) >= drawnPixels) ++k;
    return {c.atlas->TexID, p.copies[k].uv0, p.copies[k].uv1};
  }
  if (!p.texture) return {};
  return {reinterpret_cast<ImTextureID>(static_cast<intptr_t>(p.texture))};
}

std::string ItemIconPath(CarryType type) {
  if (type == CarryType::Empty) return {};
  const std::string_view name = EnumName(type);
  return name.empty() ? std::string() : "UI/ItemIcon/" + std::string(name);
}

}  // namespace suds
