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

constexpr int kAtlasWidth = 2048;   // a row of sixteen 128-pixel icons with their gutters
constexpr int kAtlasMaxSide = 4096; // the smallest limit WebGL2 devices commonly give
constexpr int kGutter = 8;          // edge pixels repeated around each icon, so mip levels up to
constexpr int kMaxMipLevel = 3;     // 1/8 scale do not bleed into the neighbours

struct Picture {
  GLuint texture = 0;  // 0: looked for and not found
  ImVec2 uv0{0, 0}, uv1{1, 1};
};

struct IconCache {
  Resources* source = nullptr;
  bool enabled = false;
  bool atlasTried = false;
  GLuint atlas = 0;
  std::filesystem::path atlasDir;  // the content folder the atlas was made from
  std::unordered_map<std::string, Picture> pictures;
};

IconCache& Cache() {
  static IconCache cache;
  return cache;
}

GLuint Upload(const unsigned char* rgba, int width, int height, int maxLevel) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Icons are drawn from 24 to 96 pixels: mipmaps keep the small ones smooth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

struct Decoded {
  std::string path;  // the game's path
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
};

// Every picture under <content>/sprites, by game path ("UI/Hud/Coin"). False, with one line
// logged, if any of them cannot be read.
bool DecodeAll(const std::filesystem::path& root, std::vector<Decoded>& out) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    Decoded d;
    d.path = it->path().lexically_relative(root).replace_extension().generic_string();
    int channels = 0;
    d.rgba.reset(stbi_load(it->path().string().c_str(), &d.width, &d.height, &channels, 4));
    if (!d.rgba) {
      Log::Warn("icon atlas not built, drawing icons one texture each: %s cannot be read (%s)",
                it->path().string().c_str(), stbi_failure_reason());
      return false;
    }
    out.push_back(std::move(d));
  }
  if (ec) Log::Warn("icon atlas not built, drawing icons one texture each: %s", ec.message().c_str());
  return !ec && !out.empty();
}

struct Placed {
  int x = 0, y = 0;  // the picture's top left, inside its gutter
};

// Shelf packing, tallest first: each row as tall as its first picture. The atlas height, or 0 when
// the pictures do not fit.
int Pack(std::vector<Decoded>& pics, std::vector<Placed>& at) {
  std::sort(pics.begin(), pics.end(), [](const Decoded& a, const Decoded& b) {
    return a.height != b.height ? a.height > b.height : a.path < b.path;
  });
  at.assign(pics.size(), {});
  int x = 0, y = 0, shelf = 0;
  for (size_t i = 0; i < pics.size(); ++i) {
    const int w = pics[i].width + 2 * kGutter, h = pics[i].height + 2 * kGutter;
    if (w > kAtlasWidth) return 0;
    if (x + w > kAtlasWidth) x = 0, y += shelf, shelf = 0;
    at[i] = {x + kGutter, y + kGutter};
    x += w;
    shelf = std::max(shelf, h);
  }
  const int height = y + shelf;
  return height <= kAtlasMaxSide ? height : 0;
}

// Copies `pic` to `at`, repeating its edge pixels into the gutter.
void Blit(std::vector<unsigned char>& atlas, const Decoded& pic, Placed at) {
  for (int y = -kGutter; y < pic.height + kGutter; ++y)
    for (int x = -kGutter; x < pic.width + kGutter; ++x) {
      const int sx = std::clamp(x, 0, pic.width - 1), sy = std::clamp(y, 0, pic.height - 1);
      std::memcpy(&atlas[(static_cast<size_t>(at.y + y) * kAtlasWidth + (at.x + x)) * 4],
                  pic.rgba.get() + (static_cast<size_t>(sy) * pic.width + sx) * 4, 4);
    }
}

// One texture for every picture, so the HUD's icons batch into few draw calls. On failure the
// pictures load one texture each, as they are asked for.
void BuildAtlas(IconCache& c) {
  c.atlasTried = true;
  c.atlasDir = c.source->contentDir();
  std::vector<Decoded> pics;
  if (!DecodeAll(c.source->contentDir() / "sprites", pics)) return;
  std::vector<Placed> at;
  const int height = Pack(pics, at);
  if (height == 0) {
    Log::Warn("icon atlas not built, drawing icons one texture each: %zu pictures do not fit %dx%d",
              pics.size(), kAtlasWidth, kAtlasMaxSide);
    return;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
  for (size_t i = 0; i < pics.size(); ++i) Blit(pixels, pics[i], at[i]);
  c.atlas = Upload(pixels.data(), kAtlasWidth, height, kMaxMipLevel);
  const float sx = 1.0f / kAtlasWidth, sy = 1.0f / static_cast<float>(height);
  for (size_t i = 0; i < pics.size(); ++i) {
    const ImVec2 uv0{at[i].x * sx, at[i].y * sy};
    const ImVec2 uv1{(at[i].x + pics[i].width) * sx, (at[i].y + pics[i].height) * sy};
    c.pictures[pics[i].path] = {c.atlas, uv0, uv1};
  }
}

// A picture outside the atlas (none was built, or a record whose file lies elsewhere).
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
  const GLuint tex = Upload(rgba, width, height, 1000);
  stbi_image_free(rgba);
  return {tex};
}

void DeleteAll(IconCache& c) {
  for (auto& [path, pic] : c.pictures)
    if (pic.texture && pic.texture != c.atlas) glDeleteTextures(1, &pic.texture);
  if (c.atlas) glDeleteTextures(1, &c.atlas);
  c.pictures.clear();
  c.atlas = 0;
  c.atlasTried = false;
}

}  // namespace

void SetIconSource(Resources* resources) {
  IconCache& c = Cache();
  if (c.source == resources) return;
  c.source = resources;
  // Another content folder may hold other pictures: the atlas is made again from it.
  if (resources && c.atlasTried && resources->contentDir() != c.atlasDir) {
    DeleteAll(c);
    return;
  }
  // Paths found missing in another content folder may exist in this one.
  for (auto it = c.pictures.begin(); it != c.pictures.end();)
    it = it->second.texture ? std::next(it) : c.pictures.erase(it);
}

void EnableIconTextures(bool on) {
  IconCache& c = Cache();
  if (!on) DeleteAll(c);
  c.enabled = on;
}

IconImage IconPicture(std::string_view path) {
  IconCache& c = Cache();
  if (!c.enabled || !c.source || path.empty()) return {};
  if (!c.atlasTried) BuildAtlas(c);
  auto it = c.pictures.find(std::string(path));
  if (it == c.pictures.end()) it = c.pictures.emplace(std::string(path), LoadOne(path)).first;
  const Picture& p = it->second;
  if (!p.texture) return {};
  return {reinterpret_cast<ImTextureID>(static_cast<intptr_t>(p.texture)), p.uv0, p.uv1};
}

std::string ItemIconPath(CarryType type) {
  if (type == CarryType::Empty) return {};
  const std::string_view name = EnumName(type);
  return name.empty() ? std::string() : "UI/ItemIcon/" + std::string(name);
}

}  // namespace suds
