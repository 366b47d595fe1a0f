#pragma once
// ShopFixture: the shipped shop loaded into a World with a temporary data folder, and a player
// steered only through the pointer, as a finger would: press at an anchor, hold the finger off
// the anchor toward the target (screen right is world +x, screen up is world +z), lift it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "carry/PlayerController.h"
#include "shop/Game.h"
#include "save/GameSaveData.h"
#include "platform/AudioDevice.h"

namespace suds {

class ShopFixture : public ::testing::Test {
 protected:
  ShopFixture();
  ~ShopFixture() override;

  // Starts (or restarts) the game on the same data folder; fails the test if it refuses.
  void StartGame();
  // Ends the game as closing it does (the save is written), then starts it again.
  void Restart();
  World& world() { return _game->world(); }
  Game& game() { return *_game; }

  // [SECTION] The player and the pointer
  // The placed player; null (and the test fails) if the level has none.
  PlayerController* player();
  glm::vec3 PlayerPos();
  // Walks toward `target` (world x/z) until within `tolerance`, then lifts the finger. False if it
  // was not reached within `maxSeconds`. `eachFrame` runs after every frame while walking.
  bool WalkTo(glm::vec3 target, float tolerance = 0.12f, float maxSeconds = 8,
              const std::function<void()>& eachFrame = {});
  // Walks to `target` along the navigation mesh's path, waypoint by waypoint, as a player who
  // knows the way round walls and machines. False if the mesh has no way there or it was not
  // reached in time.
  bool WalkPath(glm::vec3 target, float tolerance = 0.2f, float maxSeconds = 40,
                const std::function<void()>& eachFrame = {});
  // Holds the finger off the anchor in screen direction `dir` for `frames` frames, then lifts it.
  void Drag(glm::vec2 dir, int frames);
  // The finger goes down at the anchor (one frame, no step), then stays held `dir` off it: each
  // following Frame() walks that way until Lift().
  void Press();
  void HoldOff(glm::vec2 dir);
  void Lift();
  // Frames with the finger up.
  void Idle(float seconds, const std::function<void()>& eachFrame = {});
  void Frame();

  // [SECTION] The shop
  // Activates machine `id` after every prerequisite it has, as a player who bought them in turn
  // would (each opening plays as a purchase does: shows, tips).
  void ActivateWithPrerequisites(int id);
  // Taps Close on every open bench tip panel.
  void CloseTipPanels();
  GameObject* Object(const std::string& path);  // fails the test when the path names nothing
  glm::vec3 PositionOf(const std::string& path);
  // Points _contentDir at a copy of the shipped content that a test may spoil.
  void CopyContent();
  std::filesystem::path SaveFile() const { return _dataDir / "localData.txt"; }
  // The save file as it is on disk now.
  GameSaveData ReadSaveFile();

  std::filesystem::path _dataDir;
  std::filesystem::path _contentDir;  // empty: the shipped content
  bool _savesOffTheFrame = false;     // as the app runs it: saves written by the writer thread
  uint64_t _seed = 1;                 // the game's random seed
  std::shared_ptr<RecordingAudioDevice> audio = std::make_shared<RecordingAudioDevice>();

 private:
  std::unique_ptr<Game> _game;
};

}  // namespace suds
