#pragma once
// Game: the shipped game from start to close, with no window. Read this first; the window and the
// command line (app/) drive one of these, and the scenario tests do the same.
//
//   Game game({.dataDir = dir, .seed = 3});
//   if (!game.Start()) { print(game.report().Text()); return 1; }   // a broken level never starts
//   game.RunSeconds(10);          // frames of 1/60 s
//   game.Shutdown();              // as a closing game: the game manager writes the save
//
// [SECTION] Start, in this order: settings (data and content folders, seed), the resources and
// every component class, the tables, the content check (prefabs, level, tables against level;
// see core/ContentCheck.h), the level (the game manager's start-up runs as it wakes), the
// navigation mesh. Warnings of the check do not stop it: the game skips those items (and logs
// each where it skips it); report() keeps them. The start leaves out the check's walking rule
// (ContentCheckShop.h: a mesh per state of the shop, for warnings the game never acts on);
// `suds check-content` runs every rule.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "shop/ContentCheck.h"

namespace suds {

class ComponentRegistry;
class Resources;
class World;

// Adds every component class that prefabs and levels may name: the runtime's widgets, animator,
// audio and shapes, and the game's own. Safe to call on a registry that already holds some.
void RegisterGameComponents(ComponentRegistry& registry);

struct GameOptions {
  std::filesystem::path dataDir;     // empty: --data-dir rules of platform/DataDir.h
  std::filesystem::path contentDir;  // empty: the content shipped beside the sources
  uint64_t seed = 1;
  std::string level = "shop";
  bool savesOffTheFrame = false;  // see GameSettings::SavesOffTheFrame
  bool unseen = false;            // see GameSettings::Unseen
  // The tables an earlier Start gave for the same content and level (Game::tables()): the content
  // check is skipped and these are used. For runs that start one content many times (the save
  // fuzzer); null: check the content and read the tables, as every real start does.
  std::shared_ptr<const GameTables> checkedTables;
  // A Resources on the same content kept across games, for the same runs: each game's world uses
  // it, so prefabs are read and checked once per run. Null: the world's own, as every real start.
  std::shared_ptr<Resources> sharedResources;
};

// Everything `suds check-content` reports for `contentDir` (empty: the shipped content).
ContentReport CheckShopContent(const std::filesystem::path& contentDir, const std::string& level = "shop");

class Game {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60;

  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Checks the content and starts the level. False when the check found errors (report() says
  // which): nothing is loaded then.
  bool Start();
  bool started() const { return _started; }
  const ContentReport& report() const { return _report; }
  // The tables the game runs on, once started (null before).
  std::shared_ptr<const GameTables> tables() const { return _tables; }

  // One frame of kFrameSeconds.
  void Tick();
  void RunSeconds(float seconds);
  // Ends the game as closing it does: every object is destroyed and the game manager writes the
  // save. Safe to call twice; the destructor calls it.
  void Shutdown();

  World& world() { return *_world; }
  Resources& resources();
  const GameOptions& options() const { return _options; }

 private:
  void BindResources();
  void CheckContent();

  GameOptions _options;
  std::unique_ptr<World> _world;
  ContentReport _report;
  std::shared_ptr<const GameTables> _tables;
  bool _started = false;
  bool _shutDown = false;
};

}  // namespace suds
