#pragma once
// FuzzScratch: what the file-based fuzz targets share: a quiet log and a scratch folder per
// process (libFuzzer runs one input at a time in it).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace suds::fuzz {

inline void Quiet() {
  static const bool once = [] {
    Log::SetSink([](LogLevel, const std::string&) {});
    return true;
  }();
  (void)once;
}

// A folder of its own for this process. In memory where the system has
// a memory file system: the save store flushes every write to the disk, which is most of an
// input's time on a disk and costs nothing there.
inline std::filesystem::path Scratch(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  const auto dir = base / ("suds-fuzz-" + name + "-" + std::to_string(::getpid()));
  // Made empty on first use, removed when the process ends (a crash leaves it for a look).
  struct Folder {
    std::filesystem::path path;
    explicit Folder(std::filesystem::path p) : path(std::move(p)) {
      std::filesystem::remove_all(path);
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static std::vector<std::unique_ptr<Folder>> folders;
  for (const auto& f : folders)
    if (f->path == dir) return dir;
  folders.push_back(std::make_unique<Folder>(dir));
  return dir;
}

inline void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace suds::fuzz
