#pragma once
// The `suds` commands that run the game with no window. main.cpp only dispatches to these.
//   suds check-content [--content-dir DIR]
//   suds --headless --seconds S [--data-dir D] [--seed N] [--content-dir DIR]
#include <string>
#include <vector>

namespace suds {

// Prints the content report; 0 when there is no problem at all, 1 otherwise.
int RunCheckContent(const std::vector<std::string>& args);
// Plays S seconds of game time in frames of 1/60 s and ends as a closing game does (the save is
// written). 1 when the content is broken (the start-up logs the report), 2 for bad arguments.
int RunHeadless(const std::vector<std::string>& args);

}  // namespace suds
