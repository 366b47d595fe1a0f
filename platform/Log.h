#pragma once
// Log: the runtime's one log. Game code writes one clear line per problem and goes on.
//
//   Log::Info("loaded %d rows", n);  Log::Warn(...);  Log::Error(...);
//
// Lines go to stderr by default. Tests install a sink to capture them; a sink sees every
// line with its level. Formatting is printf-style so call sites stay one line.
#include <cstdarg>
#include <functional>
#include <string>

namespace suds {

enum class LogLevel { Info, Warn, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void Warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
  static void Write(LogLevel level, const std::string& line);

  // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);
  // Lines below this level are dropped (the headless runner keeps only warnings).
  static void SetMinLevel(LogLevel level);

 private:
  static void VWrite(LogLevel level, const char* fmt, va_list args);
};

// Captures log lines for the scope of a test.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& Text() const { return _text; }
  int Count(const std::string& needle) const;

 private:
  std::string _text;
  Log::Sink _previous;
};

}  // namespace suds
