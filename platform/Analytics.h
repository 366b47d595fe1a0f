#pragma once
// Analytics: the two outside services the game reports to, as interfaces, and the default sink.
// Read this first, then game/analytics/SdkInit.h (the game's start-up and progression events).
//
// [SECTION] What it gives
//   AnalyticsClient      initialise, ask for tracking consent (answered later, once), progression events
//   SocialClient         initialise
//   FileAnalyticsSink    the default client: one JSON line per event appended to a file
//   OfflineSocialClient  the default social client: remembers that it was initialised
//   AnalyticsServices    the world's clients, settings and runtime platform (one per World)
//
// [SECTION] Keys and addresses are settings (AnalyticsSettings, filled from the environment by
// default), never constants in the code, and never written to the log or to an event line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace suds {

class World;

enum class ProgressionStatus { Undefined, Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

// Which device family the game runs on; only the phone that asks for tracking consent differs.
enum class RuntimePlatform { Desktop, Android, IOS };

struct AnalyticsSettings {
  std::string gameKey;
  std::string secretKey;
  std::string endpoint;  // where a posting sink would send; the file sink ignores it
  // SUDS_ANALYTICS_GAME_KEY, SUDS_ANALYTICS_SECRET_KEY, SUDS_ANALYTICS_ENDPOINT; unset: empty.
  static AnalyticsSettings FromEnvironment();
};

// The four answers to the consent prompt, one hook each.
class TrackingListener {
 public:
  virtual ~TrackingListener() = default;
  virtual void OnTrackingNotDetermined() = 0;
  virtual void OnTrackingRestricted() = 0;
  virtual void OnTrackingDenied() = 0;
  virtual void OnTrackingAuthorized() = 0;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  virtual void Initialize(const AnalyticsSettings& settings) = 0;
  bool initialized() const { return _initialized; }
  // Events are taken whether or not the client is initialised yet; what it does with them then
  // is its own affair.
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2,
                                   const std::string& part3) = 0;

  // Asks for consent; `listener` hears one answer later (AnswerTracking). A second request
  // replaces the listener waiting for the first.
  void RequestTrackingAuthorization(TrackingListener* listener);
  // A listener that goes away first withdraws, so a late answer reaches nobody.
  void ForgetListener(const TrackingListener* listener);
  bool trackingPending() const { return _listener != nullptr; }
  // The prompt's answer; delivered to the waiting listener once. No listener: ignored.
  void AnswerTracking(TrackingAnswer answer);

 protected:
  // Shows the device's prompt. Where there is none the request simply waits for AnswerTracking.
  virtual void AskTracking() {}
  void MarkInitialized() { _initialized = true; }

 private:
  TrackingListener* _listener = nullptr;
  bool _initialized = false;
};

class SocialClient {
 public:
  virtual ~SocialClient() = default;
  virtual void Initialize() = 0;
  bool initialized() const { return _initialized; }

 protected:
  void MarkInitialized() { _initialized = true; }

 private:
  bool _initialized = false;
};

class OfflineSocialClient : public SocialClient {
 public:
  void Initialize() override { MarkInitialized(); }
};

// Appends {"time":..., "event":"progression", "status":"Complete", "parts":[...], "initialized":true}
// lines to `file`. A file that cannot be written is logged once; the game goes on.
class FileAnalyticsSink : public AnalyticsClient {
 public:
  // [in] now: whole seconds since 1970 UTC for each line's time stamp.
  FileAnalyticsSink(std::filesystem::path file, std::function<int64_t()> now);

  void Initialize(const AnalyticsSettings& settings) override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& part1, const std::string& part2,
                           const std::string& part3) override;
  const std::filesystem::path& file() const { return _file; }

 private:
  void Append(const std::string& line);

  std::filesystem::path _file;
  std::function<int64_t()> _now;
  bool _warned = false;
};

// The world's outside services. Clients left null are made by the game on first use.
struct AnalyticsServices {
  std::unique_ptr<AnalyticsClient> analytics;
  std::unique_ptr<SocialClient> social;
  AnalyticsSettings settings = AnalyticsSettings::FromEnvironment();
  RuntimePlatform platform = BuildPlatform();

  static AnalyticsServices& Of(World& world);
  // The platform this program was built for.
  static RuntimePlatform BuildPlatform();
};

}  // namespace suds
