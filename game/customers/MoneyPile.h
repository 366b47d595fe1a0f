#pragma once
// MoneyPile: the money objects lying on a counter (the reception's, the VIP counter's, the donation
// box's), laying a payment out as objects, and the collection run that sends them flying to the
// money display.
//
// Laying (Lay) turns an amount into objects of at most Money::MaxAmount credits each, taken from
// the money pool and placed where the holder's layout says; the holder's CreatMoney calls it with
// its differences (layout, turn space, what happens to credits no object carries).
//
// Popping takes the top object; its flight lasts kFlySeconds and, on landing, its credits go into
// the player's purse and the object back to the money pool. The run pops one object per step
// (count / kBigPile of them while the pile is big), then waits for the last flights to land, at most
// a second, before the save is written: a file written earlier would miss those credits.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Money.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SmallFunction.h"

namespace suds {

class GameObject;
class Random;
class World;

class MoneyPile {
 public:
  static constexpr int kBigPile = 30;         // above this a step pops count / 30 objects
  static constexpr float kFlySeconds = 0.2f;  // a collected object's flight to the display
  // The most money objects one payment lays down; past them the rest of it goes straight to the
  // purse, so a payment of any size (a hostile save's credit) costs bounded time and memory.
  static constexpr int kMaxPerPayment = 1000;

  // How a holder lays a payment out.
  struct Layout {
    GameObject* root = nullptr;                    // [in] parent of the laid objects
    std::function<glm::vec3(int index)> position;  // [in] local position of the index-th object
    bool worldTurn = false;  // [in] the small random turn (+-5 degrees) is set in world space
    // [in] credits past kMaxPerPayment objects; and credits left when the pool gives no money
    // object (after one log line naming the holder). Unset: those credits are not paid here.
    std::function<void(int credits)> pastCap;
    std::function<void(int credits)> noObject;
  };

  // Lays `amount` credits out on the pile as `layout` says. Returns the credits laid on the pile
  // (the rest went to the layout's callbacks). [Limits: at most kMaxPerPayment objects]
  int Lay(World& world, int amount, const Layout& layout);
  // The local place of the n-th object on a counter's pile: `perRow` columns one unit apart
  // (toward -x), perLayer / perRow rows `rowStep` apart (toward +z), layers 0.2 up, each object
  // jittered by up to 0.05 across and up. [in] random: drawn twice, across then up.
  static glm::vec3 CounterSlot(int n, int perLayer, int perRow, float rowStep, Random& random);
  // Pays `credits` straight into the player's purse; nothing without a game manager or player.
  static void PayPlayer(int credits);

  int Count() const { return static_cast<int>(_objects.size()); }
  void Push(Money* money) { _objects.emplace_back(money); }
  // Forgets every object (they stay where they are).
  void Clear() { _objects.clear(); }
  std::vector<Money*> Objects() const;
  bool Settled() const { return *_inFlight == 0; }

  // A run's hooks, kept inline: a flight per object copies `landed`, and must not allocate.
  using Landed = SmallFunction<void(int credits), 32>;
  using Emptied = SmallFunction<void(), 32>;

  // Sends the top object to the display. `landed` runs with its credits once they are in the purse.
  void PopOne(World& world, const Landed& landed = {});

  // The collection run: `interval` seconds between steps; `emptied` runs once when the last object
  // has left the pile (the counter may take new money from then on). Ends with the save written.
  Routine Collect(World& world, float interval, Emptied emptied, Landed landed = {});

 private:
  std::vector<Ref<Money>> _objects;           // back() is the top
  std::shared_ptr<int> _inFlight = std::make_shared<int>(0);  // shared with flights that outlive us
};

}  // namespace suds
