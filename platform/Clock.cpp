/*
 * Asks the injected source first; otherwise truncates system time to whole seconds.
 */
#include "platform/Clock.h"

#include <chrono>

namespace suds {
int64_t Clock::NowUtcSeconds() const {
  if (_source) return _source();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace suds
