#pragma once
// Autoplay: a player that plays the shop by itself, for `suds --headless --autoplay` and the soak
// tests. Read core/Game.h first, then carry/PlayerController.h (how the pointer steers).
//
//   Autoplay bot(game);          // after game.Start()
//   bot.RunSeconds(60);          // decides, steers and ticks, frame by frame
//   std::puts(bot.SummaryJson().c_str());
//
// [SECTION] How it plays. Every frame it picks one target from what the shop shows (the money pile,
// a pad it can pay off, a finished stack with room for all of it, an unstaffed bench with input,
// the counter before a free machine, the basket) and steers toward
// it by the pointer only, exactly as a finger would: press at an anchor, hold off it toward the
// target, lift when there. The only other thing it touches is a button, tapped through
// Button::Click (the upgrade panel's Close). It is deterministic: same seed, same game.
//
// [SECTION] Unsticking. When the distance to the target stops shrinking while walking, or nothing
// in the shop changes for a long time, it walks a short way elsewhere and then plans afresh.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "data/Enums.h"

namespace suds {

class Game;
class MachineCell;
class PlayerController;

struct AutoplaySummary {
  double seconds = 0;
  int money = 0;
  int activeMachines = 0;
  int machinesBought = 0;   // paid-for machines activated during this run
  int customersServed = 0;
  std::optional<double> firstPurchaseSeconds;  // game time of the first purchase, if any
};

class Autoplay {
 public:
  explicit Autoplay(Game& game);

  // One frame: plan, set the pointer, tick the game.
  void Step();
  void RunSeconds(double seconds);

  AutoplaySummary Summary() const;
  std::string SummaryJson() const;
  double PlayedSeconds() const { return static_cast<double>(_frames) / 60.0; }

 private:
  static constexpr float kFrame = 1.0f / 60;

  struct Goal {
    glm::vec3 pos{0.0f};
    float tolerance = 0.15f;
    bool valid = false;
    int32_t machine = 0;  // the station it serves, if any: a blocked one is avoided a while
  };

  PlayerController* Player() const;
  bool CloseUpgradePanel();
  Goal Plan(PlayerController& player);
  Goal PlanWhileHolding(CarryType held);
  Goal PlanEmptyHanded(PlayerController& player);
  // Stays at the item source while the hands are still filling toward what the washers can take.
  bool KeepFilling(PlayerController& player);
  std::optional<glm::vec3> MoneyPile() const;
  std::optional<glm::vec3> AffordablePad() const;
  MachineCell* MachineTaking(CarryType type) const;
  MachineCell* CounterTaking(CarryType type) const;
  int RoomFor(CarryType type) const;
  MachineCell* BenchToWork() const;
  bool WorkingABench() const;
  int FreeLoad(CarryType type) const;
  void Steer(const Goal& goal, glm::vec3 here);
  void WatchProgress(const Goal& goal, glm::vec3 here);
  void CountPurchases();
  bool Avoided(const MachineCell& m) const;
  void NoteBlocked(const Goal& goal, double now);

  Game& _game;
  int64_t _frames = 0;
  bool _held = false;
  int _startActive = 0;
  int _bought = 0;
  std::optional<double> _firstPurchase;

  // Filling at a source: when the hands last gained an item.
  int _lastCarry = 0;
  double _lastGainAt = -1;
  bool _atSource = false;

  // Unsticking.
  glm::vec3 _goalPos{0.0f};
  float _bestDistance = 1e9f;
  double _bestAt = 0;
  using ShopStamp = std::array<long long, 4>;  // money, customers served, items held, machines active
  ShopStamp _lastStamp{};
  double _stampAt = 0;
  double _detourUntil = -1;
  glm::vec2 _detourDir{1, 0};
  int _detours = 0;
  int32_t _blockedMachine = 0;
  int _blockedTimes = 0;
  std::map<int32_t, double> _avoidUntil;  // machine id -> game time it may be tried again

  bool _warnedNoPlayer = false;
  bool _warnedPanel = false;
};

}  // namespace suds
