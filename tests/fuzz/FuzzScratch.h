#pragma once
// FuzzScratch: what the file-based fuzz targets share: a quiet log and a scratch folder per
// process (libFuzzer runs one input at a time in it).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Log.h"

namespace suds::fuzz {

inline void Quiet() {
  static const bool once = [] {
    Log::SetSink([](LogLevel, const std::string&) {});
    return true;
  }();
  (void)once;
}

// A folder of its own for this process, made empty on first use.
inline std::filesystem::path Scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("suds-fuzz-" + name + "-" + std::to_string(::getpid()));
  static bool made = false;
  if (!made) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    made = true;
  }
  return dir;
}

inline void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace suds::fuzz
