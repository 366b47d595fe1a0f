#pragma once
// Expansion: the machine that opens a new area of the shop. Read MachineCell.h first.
//
// Bought at its buy pad like any machine. Its "appear" look (the prefab's Animator) shows the
// area's floor and walls and takes away the wall pieces that sealed it off; the area's stations
// list the expansion among their prerequisites, so they are offered once it is active. The clip
// then sends "OnAreaOpened": the navigation mesh is rebuilt, because walkers must find their way
// onto the new floor and through the opened wall. At start-up ("abruptApear") no message is sent:
// the game builds the mesh once the level is awake.
#include "machines/MachineCell.h"

namespace suds {

class Expansion : public MachineCell {
  SUDS_COMPONENT(Expansion)
 public:
  static constexpr const char* kOpenedMessage = "OnAreaOpened";

  bool OnMessage(const std::string& method) override;
  // Rebuilds the world's navigation mesh from the floors and obstacles active now.
  void OnAreaOpened();
};

}  // namespace suds
