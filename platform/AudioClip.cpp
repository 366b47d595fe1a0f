/*
 * Works out how long a WAV file plays from its chunk headers, and turns clip paths in placed data
 * into shared clips. The duration is the size of the "data" chunk divided by the byte rate taken
 * from the "fmt " chunk, which therefore has to come first. The path lookup goes through the
 * current world's AudioOutput, so a world and its clip finder must be set up before fields are
 * read.
 */
#include "platform/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/AudioDevice.h"
#include "platform/World.h"

namespace suds {

namespace {
// Assembles the value lowest byte first, whatever the host's byte order: 44 AC 00 00 (hex) gives
// 44100.
uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
}  // namespace

std::optional<float> AudioClip::ReadWavDuration(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  in.seekg(0);
  unsigned char riff[12];
  if (size < 12 || !in.read(reinterpret_cast<char*>(riff), 12)) return std::nullopt;
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;

  uint64_t bytesPerSecond = 0;
  std::streamoff at = 12;
  // Walk the chunks; every size is checked against what is left of the file.
  while (at + 8 <= size) {
    unsigned char head[8];
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
    const std::streamoff body = at + 8;
    const std::streamoff left = size - body;
    const std::streamoff chunk = U32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (chunk < 16 || left < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      const uint16_t format = U16(fmt);
      const uint16_t channels = U16(fmt + 2), bits = U16(fmt + 14);
      const uint32_t rate = U32(fmt + 4);
      if (format != kFormatPcm && format != kFormatFloat && format != kFormatExtensible) return std::nullopt;
      if (channels == 0 || rate == 0 || bits == 0 || bits % 8 != 0) return std::nullopt;
      // Two channels at 44100 with 16 bits give 2 * 44100 * 2 = 176400, so 352800 data bytes last
      // 2 seconds. The product is 64-bit because large header values would overflow 32 bits.
      bytesPerSecond = uint64_t(channels) * rate * (bits / 8);
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (bytesPerSecond == 0) return std::nullopt;  // data before its format
      // A streamed or cut-off file states more than it holds: count what is there.
      const std::streamoff bytes = chunk < left ? chunk : left;
      return static_cast<float>(static_cast<double>(bytes) / static_cast<double>(bytesPerSecond));
    }
    // Tested only after the "data" case, which accepts an overstated size; any other chunk running
    // past the end makes the file malformed.
    if (chunk > left) return std::nullopt;
    // A 5-byte body at 20 puts the next header at 26.
    at = body + chunk + (chunk & 1);  // chunks are padded to an even size
  }
  return std::nullopt;
}

std::string FieldTraits<AudioClipPtr>::Read(const nlohmann::json& j, FieldContext&, AudioClipPtr& v) {
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected an audio clip path";
  const std::string path = j.get<std::string>();
  World* world = World::CurrentOrNull();
  AudioClipPtr clip = world ? world->Singleton<AudioOutput>().FindClip(path) : nullptr;
  // v is assigned only on success, so a failed lookup leaves the old clip in place.
  if (!clip) return "no audio clip \"" + path + "\"";
  v = std::move(clip);
  return {};
}

}  // namespace suds
