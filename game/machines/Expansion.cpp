#include "machines/Expansion.h"

#include "platform/World.h"
#include "platform/nav/Navigation.h"

namespace suds {

bool Expansion::OnMessage(const std::string& method) {
  if (method != kOpenedMessage) return MachineCell::OnMessage(method);
  OnAreaOpened();
  return true;
}

void Expansion::OnAreaOpened() {
  // Off the frame: the next path asked for waits for the new mesh, so walks are as if built now.
  // A failed build (logged then) leaves the old mesh gone; walkers then end their walks where they stand.
  Navigation::Of(world()).BuildInBackground(world());
}

}  // namespace suds
