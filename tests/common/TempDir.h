#pragma once
// A fresh, empty folder under the system's temp folder, unique to this process and call: tests run
// as parallel processes, and under the sanitizers their heap addresses repeat, so neither a test
// name nor an object address is unique enough.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace suds::test {

inline std::filesystem::path FreshTempDir(const std::string& prefix) {
  static std::atomic<int> counter{0};
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace suds::test
