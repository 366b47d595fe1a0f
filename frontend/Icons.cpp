#include "frontend/Icons.h"

#include <GL/gl.h>
#include <stb_image.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace suds {

namespace {

struct IconCache {
  Resources* source = nullptr;
  bool enabled = false;
  std::unordered_map<std::string, GLuint> textures;  // 0: looked for and not found
};

IconCache& Cache() {
  static IconCache cache;
  return cache;
}

GLuint Upload(const unsigned char* rgba, int width, int height) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Icons are drawn from 24 to 96 pixels: mipmaps keep the small ones smooth.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

GLuint Load(std::string_view path) {
  IconCache& c = Cache();
  const SpriteResource* sprite = c.source ? c.source->LoadSprite(path) : nullptr;
  if (!sprite || sprite->file.empty()) {
    Log::Warn("icon %.*s: no picture file", static_cast<int>(path.size()), path.data());
    return 0;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(sprite->file.string().c_str(), &width, &height, &channels, 4);
  if (!rgba) {
    Log::Warn("icon %s cannot be read: %s", sprite->file.string().c_str(), stbi_failure_reason());
    return 0;
  }
  const GLuint tex = Upload(rgba, width, height);
  stbi_image_free(rgba);
  return tex;
}

}  // namespace

void SetIconSource(Resources* resources) {
  IconCache& c = Cache();
  if (c.source == resources) return;
  c.source = resources;
  // Paths found missing in another content folder may exist in this one.
  for (auto it = c.textures.begin(); it != c.textures.end();) it = it->second ? std::next(it) : c.textures.erase(it);
}

void EnableIconTextures(bool on) {
  IconCache& c = Cache();
  if (!on)
    for (auto& [path, tex] : c.textures)
      if (tex) glDeleteTextures(1, &tex);
  if (!on) c.textures.clear();
  c.enabled = on;
}

ImTextureID IconTexture(std::string_view path) {
  IconCache& c = Cache();
  if (!c.enabled || !c.source || path.empty()) return nullptr;
  auto it = c.textures.find(std::string(path));
  if (it == c.textures.end()) it = c.textures.emplace(std::string(path), Load(path)).first;
  return it->second ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(it->second)) : nullptr;
}

std::string ItemIconPath(CarryType type) {
  if (type == CarryType::Empty) return {};
  const std::string_view name = EnumName(type);
  return name.empty() ? std::string() : "UI/ItemIcon/" + std::string(name);
}

}  // namespace suds
