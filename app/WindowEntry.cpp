// WindowEntry: the window module's entry points, looked up by name when suds loads the module
// (WindowModule.h). Plain C names, so the lookup needs no mangled spelling.
#include <string>
#include <vector>

#include "WindowCommands.h"

extern "C" {

__attribute__((visibility("default"))) int SudsRunWindowed(const std::vector<std::string>* args) {
  return suds::RunWindowed(*args);
}

__attribute__((visibility("default"))) int SudsRunScreenshot(const std::vector<std::string>* args) {
  return suds::RunScreenshot(*args);
}

}  // extern "C"
