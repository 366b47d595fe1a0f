#pragma once
// WindowModule: runs a window command from suds_window.so, loaded from beside the running
// program on first use (app/CMakeLists.txt says why it is a module). A module that is missing or
// does not load is one line on stderr and status 1.
#include <string>
#include <vector>

namespace suds {

enum class WindowCommand { Windowed, Screenshot };

int RunWindowCommand(WindowCommand command, const std::vector<std::string>& args);

}  // namespace suds
