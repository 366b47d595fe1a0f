#pragma once
// SaveValueCheck: a loaded record that decodes may still hold values no play can produce (a
// hand-edited or hostile file). They are mended here, once, right after loading, so that no
// arithmetic on them can overflow and no loop runs once per bogus entry. Read GameSaveData.h first.
#include <cstdint>
#include <string>

#include "save/GameSaveData.h"

namespace suds {

// A stamp this far past the clock is not a clock set back a little: it is reset to now.
constexpr int64_t kMaxStampAheadSeconds = 24 * 60 * 60;

// Negative money, credit or paid amounts become 0; a time stamp below 0 or more than a day ahead
// of `nowUtc` becomes `nowUtc`; ids repeated in the machine and upgrade lists are kept once, in
// the order first met. Returns what was mended ("" when nothing was), for one log line.
std::string ClampImpossibleValues(GameSaveData& data, int64_t nowUtc);

}  // namespace suds
