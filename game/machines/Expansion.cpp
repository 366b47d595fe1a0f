#include "machines/Expansion.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds {

bool Expansion::OnMessage(const std::string& method) {
  if (method != kOpenedMessage) return MachineCell::OnMessage(method);
  OnAreaOpened();
  return true;
}

void Expansion::OnAreaOpened() {
  const NavStatus status = Navigation::Of(world()).Build(world());
  // A failed build leaves the old mesh gone; walkers then end their walks where they stand.
  if (NavFailed(status)) Log::Error("Expansion %d: the navigation mesh did not rebuild", Id);
}

}  // namespace suds
