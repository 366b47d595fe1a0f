#pragma once
// Autoplay: a player that plays the shop by itself, for `suds --headless --autoplay` and the soak
// tests. Read shop/Game.h first, then carry/PlayerController.h (how the pointer steers), then
// AutoplayShop.h (how it reads the shop) and AutoplayWalk.h (how it walks).
//
//   Autoplay bot(game);          // after game.Start()
//   bot.RunSeconds(60);          // decides, steers and ticks, frame by frame
//   std::puts(bot.SummaryJson().c_str());
//
// [SECTION] How it plays. Every frame it picks one spot from what the shop shows, in this order:
// a broken machine's repair spot; the next step of a missing colourant pipe; a counter or the VIP
// waiting for what the hands hold; a money pile; the cheapest thing it can afford (a buy pad, or
// an upgrade row at its area's desk); then work: with full hands the machine, counter or bench
// that takes the kind (the bin once the hands have gone a minute unemptied), with empty hands a finished
// stack that all has somewhere to go, an unstaffed bench with input, or a source whose kind a
// machine takes. It walks there on the navigation mesh by the pointer alone and stands in the
// spot's trigger volume. The only other thing it touches are the upgrade panel's buttons (a tab,
// a row's Buy, Close), tapped through Button::Click. Same seed, same game.
//
// [SECTION] Unsticking. A station the walk cannot reach, or whose spot does nothing while the
// player stands in it, is left alone a while. Nothing in the shop changing for long: a step aside.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "AutoplayRecord.h"
#include "AutoplayShop.h"
#include "AutoplayWalk.h"
#include "data/Enums.h"
#include "platform/Physics.h"

namespace suds {

class Game;
class CarryItem;
class Collider;
class PlayerController;

class Autoplay {
 public:
  explicit Autoplay(Game& game);

  // One frame: plan, set the pointer, tick the game.
  void Step();
  // Step's two halves, for a caller that measures the game's frame without the player's
  // planning: Decide plans and sets the pointer, Tick ticks the game. Step is Decide then Tick.
  void Decide();
  void Tick();
  void RunSeconds(double seconds);

  AutoplaySummary Summary() const { return _record.Summary(PlayedSeconds()); }
  std::string SummaryJson() const { return _record.Json(PlayedSeconds()); }
  double PlayedSeconds() const { return static_cast<double>(_frames) / 60.0; }

 private:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr double kFillPause = 0.4;     // items come 0.1 s apart; this long without one: full
  static constexpr double kBinAfter = 60;       // hands unchanged this long hold what nobody takes: the bin
  static constexpr double kIdleSeconds = 20;    // nothing changed in the shop this long: a step aside
  static constexpr double kDeadSpot = 6;        // standing in a spot this long with nothing happening
  static constexpr double kAvoidSeconds = 30;
  static constexpr double kStepSeconds = 0.6;
  static constexpr int kPanelPatience = 10;     // frames to wait for a row's Buy button to light

  PlayerController* Player() const;
  bool UsePanel();
  void Play(PlayerController& player);
  std::optional<Spot> Plan(PlayerController& player, const AutoplayShop& shop);
  std::optional<Spot> PlanHolding(const std::vector<CarryType>& held, const AutoplayShop& shop);
  std::optional<Spot> PlanEmptyHanded(PlayerController& player, const AutoplayShop& shop);
  bool KeepFilling(PlayerController& player, const AutoplayShop& shop);
  bool Reached(const Spot& spot, PlayerController& player) const;
  bool WatchProgress(PlayerController& player, const std::optional<Spot>& goal, bool standing);
  void StepAside(glm::vec2 dir);
  bool Avoided(const MachineCell& m) const;
  void Avoid(int32_t machine);

  Game& _game;
  AutoplayWalk _walk;
  AutoplayStations _stations;
  AutoplayRecord _record;
  int64_t _frames = 0;

  // Filling at a source: when the hands last gained an item.
  std::optional<Spot> _filling;
  // Per-frame buffers, kept so planning allocates nothing in steady play.
  std::vector<CarryType> _held;
  std::vector<CarryItem*> _heldItems;
  mutable std::vector<Collider*> _colliders;
  mutable std::optional<WorldShape> _bodyShape;  // the player's body, as of frame _bodyReadAt
  mutable int64_t _bodyReadAt = -1;
  int _lastCarry = 0;
  double _lastGainAt = -1;
  double _carrySince = 0;  // when the number of items in the hands last changed

  // Unsticking.
  struct Stamp {
    int money = 0, served = 0, carry = 0, active = 0, upgrades = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp _stamp;
  double _stampAt = 0;
  const Collider* _standingIn = nullptr;
  double _standingSince = 0;
  double _stepUntil = -1;
  glm::vec2 _stepDir{1, 0};
  int _steps = 0;
  std::map<int32_t, double> _avoidUntil;  // machine id -> game time it may be tried again
  double _avoidingUntil = -1;             // the latest of those times: after it, nothing is avoided

  int _panelWait = 0;
  bool _warnedNoPlayer = false;
  bool _warnedPanel = false;
};

}  // namespace suds
