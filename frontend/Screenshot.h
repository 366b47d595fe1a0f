#pragma once
// Screenshot: the pixels of the frame just drawn, read back before the swap, and their PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace suds {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top first, 4 bytes a pixel

  // [in] x, y: pixel from the top-left [Limits: inside the picture, else black is returned].
  void At(int x, int y, uint8_t out[4]) const;
};

// Reads the current draw framebuffer. Call after drawing and before swapping buffers.
Picture ReadFramebuffer(int width, int height);
// False (logged) when the file cannot be written.
bool WritePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace suds
