#pragma once
// The `suds` commands that open the window. main.cpp only dispatches to these; they exist only
// in a build with the frontend (SUDS_HAS_FRONTEND).
//   suds [--data-dir D] [--seed N] [--content-dir DIR] [--fullscreen]
//   suds --screenshot FILE --seconds N [--data-dir D] [--seed N] [--size WxH]
#include <string>
#include <vector>

namespace suds {

// Plays in a window. 1 when the content is broken or no window opens, 2 for bad arguments.
int RunWindowed(const std::vector<std::string>& args);
// Renders with no display (SDL's offscreen driver) after N seconds of game time and writes a
// PNG. 1 when the content is broken, no offscreen context opens or the file cannot be written.
int RunScreenshot(const std::vector<std::string>& args);

}  // namespace suds
