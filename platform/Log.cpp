/*
 * Formats printf-style calls into one string in VWrite and passes it to Write, which hands it to
 * the sink or, with none set, to stderr. The sink, its lock and the minimum level are
 * function-local statics, built on first use. LogCapture swaps in its own sink and puts the
 * previous one back, so nested captures must end in reverse order.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace suds {
namespace {
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
// The save writer thread logs too: one line at a time, and never while the sink changes.
std::recursive_mutex& SinkLock() {
  // Recursive, so a sink that itself logs does not deadlock on its own thread.
  static std::recursive_mutex lock;
  return lock;
}
LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  std::lock_guard<std::recursive_mutex> hold(SinkLock());
  if (CurrentSink()) {
    CurrentSink()(level, line);
    return;
  }
  // Filters stderr only: a sink has already had the line, whatever its level.
  if (level < MinLevel()) return;
  std::fprintf(stderr, "%s: %s\n", Prefix(level), line.c_str());
}

void Log::VWrite(LogLevel level, const char* fmt, va_list args) {
  // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the second
  // pass.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) return;
  // One extra byte for the terminator: "abc" gives n = 3 and a buffer of 4.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  Write(level, std::string(buf.data(), static_cast<size_t>(n)));
}

#define SUDS_LOG_FN(NAME, LEVEL)         \
  void Log::NAME(const char* fmt, ...) { \
    va_list args;                        \
    va_start(args, fmt);                 \
    VWrite(LEVEL, fmt, args);            \
    va_end(args);                        \
  }
SUDS_LOG_FN(Info, LogLevel::Info)
SUDS_LOG_FN(Warn, LogLevel::Warn)
SUDS_LOG_FN(Error, LogLevel::Error)
#undef SUDS_LOG_FN

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::recursive_mutex> hold(SinkLock());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetMinLevel(LogLevel level) { MinLevel() = level; }

LogCapture::LogCapture() {
  _previous = Log::SetSink([this](LogLevel, const std::string& line) {
    _text += line;
    _text += '\n';
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

int LogCapture::Count(const std::string& needle) const {
  int count = 0;
  // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
  for (size_t pos = _text.find(needle); pos != std::string::npos; pos = _text.find(needle, pos + 1)) ++count;
  return count;
}

}  // namespace suds
