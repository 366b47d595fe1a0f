#pragma once
// MoneyPile: the money objects lying on a counter (the reception's and the VIP counter's), and the
// collection run that sends them flying to the money display.
//
// Popping takes the top object; its flight lasts kFlySeconds and, on landing, its credits go into
// the player's purse and the object back to the money pool. The run pops one object per step
// (count / kBigPile of them while the pile is big), then waits for the last flights to land, at most
// a second, before the save is written: a file written earlier would miss those credits.
#include <functional>
#include <memory>
#include <vector>

#include "core/Money.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace suds {

class World;

class MoneyPile {
 public:
  static constexpr int kBigPile = 30;         // above this a step pops count / 30 objects
  static constexpr float kFlySeconds = 0.2f;  // a collected object's flight to the display
  // The most money objects one payment lays down; past them the rest of it goes straight to the
  // purse, so a payment of any size (a hostile save's credit) costs bounded time and memory.
  static constexpr int kMaxPerPayment = 1000;

  int Count() const { return static_cast<int>(_objects.size()); }
  void Push(Money* money) { _objects.emplace_back(money); }
  std::vector<Money*> Objects() const;
  bool Settled() const { return *_inFlight == 0; }

  // Sends the top object to the display. `landed` runs with its credits once they are in the purse.
  void PopOne(World& world, const std::function<void(int credits)>& landed = {});

  // The collection run: `interval` seconds between steps; `emptied` runs once when the last object
  // has left the pile (the counter may take new money from then on). Ends with the save written.
  Routine Collect(World& world, float interval, std::function<void()> emptied,
                  std::function<void(int credits)> landed = {});

 private:
  std::vector<Ref<Money>> _objects;           // back() is the top
  std::shared_ptr<int> _inFlight = std::make_shared<int>(0);  // shared with flights that outlive us
};

}  // namespace suds
