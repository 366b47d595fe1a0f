/*
 * Starts the analytics and social services and creates their clients lazily in the world's
 * AnalyticsServices, which owns them. On iOS, Start passes this component as the listener for the
 * consent answer, and each of the four callbacks leads to InitializeAnalytics; elsewhere Start
 * calls it directly. The static methods work on World::Current(), so a current world must exist
 * when they are called.
 */
#include "analytics/SdkInit.h"

#include "core/GameSettings.h"
#include "platform/ComponentRegistry.h"
#include "platform/World.h"

namespace suds {

void SdkInit::Start() {
  AnalyticsServices& services = AnalyticsServices::Of(world());
  if (services.platform == RuntimePlatform::IOS) {
    Analytics().RequestTrackingAuthorization(this);
  } else {
    InitializeAnalytics();
  }
  Social().Initialize();
}

// Reads the stored pointer rather than calling Analytics(), which would create a client during
// teardown just to forget a listener.
void SdkInit::OnDestroy() {
  // A late answer must not reach a listener that is gone.
  if (AnalyticsClient* client = AnalyticsServices::Of(world()).analytics.get()) client->ForgetListener(this);
}

void SdkInit::OnTrackingNotDetermined() { InitializeAnalytics(); }
void SdkInit::OnTrackingRestricted() { InitializeAnalytics(); }
void SdkInit::OnTrackingDenied() { InitializeAnalytics(); }
void SdkInit::OnTrackingAuthorized() { InitializeAnalytics(); }

void SdkInit::InitializeAnalytics() {
  World& w = World::Current();
  Analytics().Initialize(AnalyticsServices::Of(w).settings);
}

void SdkInit::ProgressEvent(ProgressionStatus status, const std::string& type, const std::string& name) {
  Analytics().NewProgressionEvent(status, type, name, kProgressionPart3);
}

AnalyticsClient& SdkInit::Analytics() {
  World& w = World::Current();
  AnalyticsServices& services = AnalyticsServices::Of(w);
  if (!services.analytics) {
    const std::filesystem::path file = GameSettings::Instance().ResolvedDataFolder() / kEventFile;
    // The clock callback holds the world by reference, so the sink must not ask for the time once
    // that world is gone.
    services.analytics = std::make_unique<FileAnalyticsSink>(file, [&w] { return w.clock().NowUtcSeconds(); });
  }
  return *services.analytics;
}

SocialClient& SdkInit::Social() {
  AnalyticsServices& services = AnalyticsServices::Of(World::Current());
  if (!services.social) services.social = std::make_unique<OfflineSocialClient>();
  return *services.social;
}

void RegisterAnalyticsComponents(ComponentRegistry& registry) {
  registry.AddOnce<SdkInit>();
}

}  // namespace suds
