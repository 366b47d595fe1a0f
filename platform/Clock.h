#pragma once
// Clock: the UTC wall clock, injectable so tests and seeded runs control "now".
#include <cstdint>
#include <functional>

namespace suds {

class Clock {
 public:
  // Whole seconds since 1970-01-01 UTC.
  int64_t NowUtcSeconds() const;
  // Replaces the source of time; an empty function restores the system clock.
  void Set(std::function<int64_t()> source) { _source = std::move(source); }
  // Fixes the clock at one instant (tests).
  void Freeze(int64_t utcSeconds) {
    _source = [utcSeconds] { return utcSeconds; };
  }

 private:
  std::function<int64_t()> _source;
};

}  // namespace suds
