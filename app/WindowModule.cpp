#include "WindowModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace suds {

namespace fs = std::filesystem;

int RunWindowCommand(WindowCommand command, const std::vector<std::string>& args) {
  std::error_code ec;
  const fs::path module = fs::read_symlink("/proc/self/exe", ec).parent_path() / SUDS_WINDOW_MODULE;
  // Bound now, so a module that does not fit this program fails here, whole, and not mid-game.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "suds: the window cannot start: %s\n", ::dlerror());
    return 1;
  }
  const char* name = command == WindowCommand::Windowed ? "SudsRunWindowed" : "SudsRunScreenshot";
  using Entry = int (*)(const std::vector<std::string>*);
  auto entry = reinterpret_cast<Entry>(::dlsym(handle, name));
  if (!entry) {
    std::fprintf(stderr, "suds: the window cannot start: %s has no %s\n", module.c_str(), name);
    return 1;
  }
  return entry(&args);  // the module stays loaded: its libraries clean up at exit
}

}  // namespace suds
