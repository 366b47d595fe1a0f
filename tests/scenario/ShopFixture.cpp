/*
 * Runs a whole game for a test, one tick at a time, and plays it through the pointer. StartGame
 * builds the game on a private data folder, and Restart builds another on the same folder, so
 * saves carry over. Walking goes from a mesh path to straight legs, and each leg is a press, a
 * held drag aimed again every frame, and a lift. Time passes only through Frame, with 60 frames
 * counted as a second. Lookups that fail record a test failure and return null or the origin.
 */
#include "ShopFixture.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>

#include "common/TempDir.h"
#include "save/GameSaveDataStore.h"
#include "platform/GameObject.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "machines/MachineCell.h"
#include "machines/MachineMgr.h"
#include "shop/GameMgr.h"
#include "platform/nav/Navigation.h"

namespace suds {

namespace fs = std::filesystem;

namespace {
// Where each press lands; drags are measured from here. Their length is fixed, so only the
// direction varies.
constexpr glm::vec2 kAnchor{540, 960};
constexpr float kDragPixels = 120;

}  // namespace

ShopFixture::ShopFixture() : _dataDir(test::FreshTempDir("suds-scenario")) {}

// The game goes before the folder it was given. The error_code keeps a failed removal from
// throwing out of the destructor.
ShopFixture::~ShopFixture() {
  _game.reset();
  std::error_code ec;
  fs::remove_all(_dataDir, ec);
}

void ShopFixture::StartGame() {
  // Ends the previous game before the next is constructed, so that two never exist at once.
  _game.reset();
  GameOptions options;
  options.dataDir = _dataDir;
  options.contentDir = _contentDir;
  options.savesOffTheFrame = _savesOffTheFrame;
  options.seed = _seed;
  _game = std::make_unique<Game>(options);
  _game->world().Singleton<AudioOutput>().SetDevice(audio);
  ASSERT_TRUE(_game->Start()) << _game->report().Text();
  Frame();  // first frames: machines find their pads and areas
}

void ShopFixture::Restart() {
  _game->Shutdown();
  StartGame();
}

PlayerController* ShopFixture::player() {
  GameObject* o = Object("Shop/Player");
  PlayerController* p = o ? o->GetComponent<PlayerController>() : nullptr;
  EXPECT_NE(p, nullptr) << "the shop has no player";
  return p;
}

glm::vec3 ShopFixture::PlayerPos() {
  PlayerController* p = player();
  return p ? p->transform().position() : glm::vec3(0);
}

GameObject* ShopFixture::Object(const std::string& path) {
  GameObject* o = world().FindPath(path);
  EXPECT_NE(o, nullptr) << "nothing at " << path;
  return o;
}

glm::vec3 ShopFixture::PositionOf(const std::string& path) {
  GameObject* o = Object(path);
  return o ? o->transform().position() : glm::vec3(0);
}

void ShopFixture::Frame() { _game->Tick(); }

void ShopFixture::Press() {
  world().input().SetPointer(true, kAnchor);
  Frame();
}

// Sets the pointer without ticking, so a Frame must follow. The direction must not be zero, as it
// is normalized: {3, 4} becomes an offset of {72, 96}, the pointer at {612, 1056}.
void ShopFixture::HoldOff(glm::vec2 dir) { world().input().SetPointer(true, kAnchor + glm::normalize(dir) * kDragPixels); }

void ShopFixture::Lift() {
  world().input().SetPointer(false, kAnchor);
  Frame();
}

// Heads straight for the target and avoids no obstacles; WalkPath supplies the corners. Screen x
// drives world x and screen y drives world z. The loop breaks off instead of returning, so the
// pointer is lifted on arrival as well as on a timeout.
bool ShopFixture::WalkTo(glm::vec3 target, float tolerance, float maxSeconds, const std::function<void()>& eachFrame) {
  Press();  // the press sets the anchor; no offset yet, so no step
  bool reached = false;
  for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
    const glm::vec3 here = PlayerPos();
    const glm::vec2 toward{target.x - here.x, target.z - here.z};
    if (glm::length(toward) <= tolerance) {
      reached = true;
      break;
    }
    HoldOff(toward);
    Frame();
    if (eachFrame) eachFrame();
  }
  Lift();
  return reached;
}

// Call this before StartGame, which reads _contentDir. The copy lies in the data folder and is
// removed with it. A second call throws, as the files already exist.
void ShopFixture::CopyContent() {
  _contentDir = _dataDir / "content";
  fs::copy(fs::path(SUDS_SOURCE_DIR) / "content", _contentDir, fs::copy_options::recursive);
}

// Depth first: if 205 needed 201 and that needed 200, the order would be 200, 201, 205. An entry
// of 0 means no prerequisite. The prerequisites must not form a cycle, or the recursion would not
// end.
void ShopFixture::ActivateWithPrerequisites(int id) {
  MachineMgr& mgr = MachineMgr::Instance();
  MachineCell* cell = mgr.GetMachine(id);
  ASSERT_NE(cell, nullptr) << "no machine " << id;
  for (int before : cell->UnlockId) {
    if (before == 0 || mgr.CheckMachineActive(before)) continue;
    ASSERT_NO_FATAL_FAILURE(ActivateWithPrerequisites(before));
  }
  mgr.ActiveMachine(id);
}

void ShopFixture::CloseTipPanels() {
  GameMgr& mgr = GameMgr::Instance();
  for (GameObject* panel : {mgr.TipPanel_Iron.Get(), mgr.TipPanel_Sew.Get()}) {
    if (!panel || !panel->activeSelf()) continue;
    GameObject* close = panel->Find("Close");
    Button* button = close ? close->GetComponent<Button>() : nullptr;
    EXPECT_TRUE(button && button->Click()) << panel->name() << " has no Close button that answers";
  }
}

bool ShopFixture::WalkPath(glm::vec3 target, float tolerance, float maxSeconds,
                           const std::function<void()>& eachFrame) {
  glm::vec3 points[64];
  int count = 0;
  const NavStatus status = Navigation::Of(world()).mesh().FindPath(PlayerPos(), target, points, 64, &count);
  if (status != NavStatus::Ok) return false;
  // The time is shared equally among the points: 40 seconds over 4 points allow 10 each, and
  // unused time isn't passed on. Corners accept 0.3, while the last leg uses the caller's target
  // and tolerance.
  const float perLeg = maxSeconds / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    if (!WalkTo(last ? target : points[i], last ? tolerance : 0.3f, perLeg, eachFrame)) return false;
  }
  return true;
}

// The press and the lift tick a frame each, so 10 frames of drag advance the game by 12.
void ShopFixture::Drag(glm::vec2 dir, int frames) {
  Press();
  for (int i = 0; i < frames; ++i) {
    HoldOff(dir);
    Frame();
  }
  Lift();
}

void ShopFixture::Idle(float seconds, const std::function<void()>& eachFrame) {
  world().input().SetPointer(false, kAnchor);
  // Adding a half rounds to the nearest frame: 0.03 seconds is 1.8 frames and runs 2.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
    Frame();
    if (eachFrame) eachFrame();
  }
}

// Reads through a store of its own, so the result is what is on disk, not the running game's
// state.
GameSaveData ShopFixture::ReadSaveFile() {
  GameSaveDataStore store(_dataDir, 0);
  store.LoadGameSaveData();
  return store.saveData;
}

}  // namespace suds
