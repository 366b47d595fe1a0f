/*
 * Copies the drawn frame out of OpenGL into a top-first RGBA picture and writes it as a PNG
 * through stb_image_write.
 */
#include "frontend/Screenshot.h"

#include <GL/gl.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/Log.h"

namespace suds {

// The output is zeroed first, so a pixel outside the picture comes back with alpha 0 as well.
void Picture::At(int x, int y, uint8_t out[4]) const {
  std::memset(out, 0, 4);
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::memcpy(out, &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], 4);
}

Picture ReadFramebuffer(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
  // Rows must arrive without padding, as the row size above assumes. An alignment of 8 would pad a
  // 3-pixel row from 12 bytes to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  p.rgba.resize(bottomUp.size());
  // OpenGL's first row is the bottom one: at height 3, picture row 0 comes from row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  // The framebuffer's alpha is whatever blending left; a picture file wants it opaque.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

bool WritePng(const Picture& picture, const std::filesystem::path& file) {
  if (picture.width <= 0 || picture.height <= 0) {
    Log::Error("screenshot %s: nothing was drawn", file.string().c_str());
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
    Log::Error("screenshot %s cannot be written", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace suds
