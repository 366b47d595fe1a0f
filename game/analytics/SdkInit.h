#pragma once
// SdkInit: starts the analytics and social services on its first frame, and sends the game's one
// kind of analytics event, a progression event, when a machine or an upgrade is bought. Read
// platform/Analytics.h first (the clients, the default file sink, the settings).
//
// Nothing the game does depends on either service: a missing client is made on first use (the
// file sink in the data folder, the offline social client), and answers are never waited for.
#include <string>

#include "platform/Analytics.h"
#include "platform/Component.h"

namespace suds {

class ComponentRegistry;

class SdkInit : public Component, public TrackingListener {
  SUDS_COMPONENT(SdkInit)
 public:
  static constexpr const char* kProgressionPart3 = "Level_Progression";
  static constexpr const char* kEventFile = "analytics.jsonl";

  // Consent on the phone that asks for it (the service starts with the answer), else at once;
  // then the social service.
  void Start() override;
  void OnDestroy() override;

  // Whatever the answer, the service starts.
  void OnTrackingNotDetermined() override;
  void OnTrackingRestricted() override;
  void OnTrackingDenied() override;
  void OnTrackingAuthorized() override;

  // One progression event with the parts `type`, `name` and "Level_Progression".
  static void ProgressEvent(ProgressionStatus status, const std::string& type, const std::string& name);

  // The current world's clients, made on first use.
  static AnalyticsClient& Analytics();
  static SocialClient& Social();

 private:
  static void InitializeAnalytics();
};

void RegisterAnalyticsComponents(ComponentRegistry& registry);

}  // namespace suds
