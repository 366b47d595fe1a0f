/*
 * Delivers the tracking consent answer to one waiting listener and appends progression events to a
 * local file as JSON lines. A consent request parks a listener pointer; the later answer clears it
 * and then calls the matching hook, so an answer without a request before it does nothing. The
 * sink opens its file anew for each event and holds no handle in between. The services object
 * takes its settings from the environment when it is created.
 */
#include "platform/Analytics.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace suds {

namespace {

// getenv returns null for an unset variable, and a std::string must not be built from null. Unset
// and set-but-empty look the same to the caller.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined: return "Undefined";
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Undefined";
}

AnalyticsSettings AnalyticsSettings::FromEnvironment() {
  AnalyticsSettings s;
  s.gameKey = EnvOrEmpty("SUDS_ANALYTICS_GAME_KEY");
  s.secretKey = EnvOrEmpty("SUDS_ANALYTICS_SECRET_KEY");
  s.endpoint = EnvOrEmpty("SUDS_ANALYTICS_ENDPOINT");
  return s;
}

// [SECTION] Consent

void AnalyticsClient::RequestTrackingAuthorization(TrackingListener* listener) {
  // Stored before the prompt is raised, so an AskTracking override that answers at once already
  // finds its listener.
  _listener = listener;
  AskTracking();
}

// Compares identity first, so a listener that a later request has replaced cannot withdraw its
// successor. The pointer is not owned: a listener must call this before it is destroyed.
void AnalyticsClient::ForgetListener(const TrackingListener* listener) {
  if (_listener == listener) _listener = nullptr;
}

void AnalyticsClient::AnswerTracking(TrackingAnswer answer) {
  TrackingListener* listener = _listener;
  if (!listener) return;
  _listener = nullptr;  // one answer per request, even if the hook asks again
  switch (answer) {
    case TrackingAnswer::NotDetermined: listener->OnTrackingNotDetermined(); break;
    case TrackingAnswer::Restricted: listener->OnTrackingRestricted(); break;
    case TrackingAnswer::Denied: listener->OnTrackingDenied(); break;
    case TrackingAnswer::Authorized: listener->OnTrackingAuthorized(); break;
  }
}

// [SECTION] The file sink

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file, std::function<int64_t()> now)
    : _file(std::move(file)), _now(std::move(now)) {}

void FileAnalyticsSink::Initialize(const AnalyticsSettings& /*settings*/) {
  // The keys stay with the settings: a local file needs none, and they must not reach the log.
  if (!initialized()) Log::Info("Analytics: events go to %s", _file.string().c_str());
  // Set after the test above, so a repeated Initialize logs the path only once.
  MarkInitialized();
}

void FileAnalyticsSink::NewProgressionEvent(ProgressionStatus status, const std::string& part1,
                                            const std::string& part2, const std::string& part3) {
  // Without a clock the time is 0. The compact dump escapes line breaks inside strings, so one
  // event stays on one line.
  nlohmann::json line = {{"time", _now ? _now() : 0},
                         {"event", "progression"},
                         {"status", ProgressionStatusName(status)},
                         {"parts", {part1, part2, part3}},
                         {"initialized", initialized()}};
  // A name that is not valid UTF-8 is written with replacement characters rather than lost.
  Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalyticsSink::Append(const std::string& line) {
  if (_file.has_parent_path()) DataDir::Ensure(_file.parent_path());
  std::ofstream out(_file, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  if (out) {
    // Small writes sit in the stream's buffer, so a full disk may show only at the flush; hence
    // the second test of the stream.
    out.flush();
    if (out) return;
  }
  // The warning is given once per sink, but each later event still tries the file again, so
  // logging resumes if it becomes writable.
  if (!_warned) Log::Warn("Analytics: cannot append to %s; events are dropped", _file.string().c_str());
  _warned = true;
}

// [SECTION] Services

AnalyticsServices& AnalyticsServices::Of(World& world) { return world.Singleton<AnalyticsServices>(); }

RuntimePlatform AnalyticsServices::BuildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return RuntimePlatform::IOS;
#else
  return RuntimePlatform::Desktop;
#endif
}

}  // namespace suds
