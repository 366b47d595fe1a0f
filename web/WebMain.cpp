// suds_web: the game in a browser page. Read web/pre.js with it: before main runs, the page has
// mounted the save folder /data from IndexedDB; main starts the same game the desktop plays and
// hands its frames to the browser (frontend/FrontendMain.h), so main itself never returns.
//
// [SECTION] Calls from the page
//   suds_page_hidden()          the tab was hidden: the record is written as a closing game's
//   suds_import_save(p, n)      a save file the player picked: kept when it reads as a save
//   suds_test_state()           what the browser tests read: money, machines, the player's place,
//                               where the HUD's buttons are, where the shop's price tags hang
//   suds_test_autoplay(s)       the autoplay player plays s game seconds at once (tests only)
#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autoplay.h"
#include "carry/PlayerController.h"
#include "frontend/FrontendMain.h"
#include "frontend/SceneCamera.h"
#include "frontend/WebBridge.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/UIWidgets.h"
#include "platform/World.h"
#include "save/GameSaveDataCodec.h"
#include "save/SaveSystem.h"
#include "shop/Game.h"
#include "shop/GameMgr.h"

namespace suds {

namespace {

constexpr const char* kDataDir = "/data";        // IndexedDB-backed (pre.js mounts it)
constexpr const char* kContentDir = "/content";  // the preloaded data file

Game* g_game = nullptr;  // the page's one game: it lives until the tab closes
std::optional<Autoplay> g_autoplay;
std::string g_reply;  // the text a call above returns, valid until the next call

// Each durable write ends in a rename (platform/AtomicFile.h); the page copies the folder to
// IndexedDB in one transaction then, so a reload finds the old files or the new ones.
EM_JS(void, SyncDataFolder, (), { Module.sudsSyncData(); });

PlayerController* Player() {
  GameMgr* mgr = GameMgr::Current();
  return mgr ? mgr->Player.Get() : nullptr;
}

nlohmann::json RectJson(const ScreenRect& r) { return {r.min.x, r.min.y, r.max.x, r.max.y}; }

// The pause button and the saved-game tools (null while not shown), in ImGui's display pixels.
nlohmann::json HudTargetsJson() {
  const WebHudTargets t = WebHudTargetsNow();
  nlohmann::json j = {{"display", {t.display.x, t.display.y}}, {"pause", RectJson(t.pause)}, {"download", nullptr},
                      {"load", nullptr}};
  if (t.download) j["download"] = RectJson(*t.download);
  if (t.load) j["load"] = RectJson(*t.load);
  return j;
}

// Where the camera projects each shown price tag ("$60" over a buy pad), as fractions of the
// screen's width and height: a measure the page's pixels can be checked against whatever units
// the overlay is drawn in.
nlohmann::json PriceTagsJson(World& world) {
  const Input& input = world.input();
  const SceneCamera camera = SceneCamera::FromWorld(world, input.screenWidth(), input.screenHeight());
  nlohmann::json tags = nlohmann::json::array();
  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases);
  for (Canvas* canvas : canvases) {
    if (canvas->renderMode != CanvasRenderMode::WorldSpace || !canvas->enabled()) continue;
    std::vector<Text*> texts;
    canvas->gameObject()->GetComponentsInChildren(texts);
    for (Text* t : texts) {
      if (!t->enabled() || t->text().size() < 2 || t->text()[0] != '$') continue;
      const auto at = camera.ToScreen(canvas->gameObject()->transform().position());
      if (at)
        tags.push_back({{"text", t->text()},
                        {"at", {at->x / static_cast<float>(camera.width), at->y / static_cast<float>(camera.height)}}});
    }
  }
  return tags;
}

// The money, the bought machines, the player's place, what the HUD's screen canvases say and
// where its buttons are, where its price tags hang.
std::string StateJson() {
  World& world = g_game->world();
  const GameSaveData& save = SaveData();
  nlohmann::json state = {{"money", save.Money},
                          {"frame", world.time().frameCount},
                          {"timeScale", world.time().timeScale},
                          {"activeMachineIds", nlohmann::json::array()},
                          {"hudTexts", nlohmann::json::array()},
                          {"player", nullptr},
                          {"hud", HudTargetsJson()},
                          {"priceTags", PriceTagsJson(world)}};
  for (int32_t id : save.ActiveMachineIds) state["activeMachineIds"].push_back(id);
  if (PlayerController* p = Player()) {
    const glm::vec3 at = p->transform().position();
    state["player"] = {at.x, at.y, at.z};
  }
  std::vector<Canvas*> canvases;
  world.FindObjectsOfType(canvases);
  for (Canvas* canvas : canvases) {
    if (canvas->renderMode != CanvasRenderMode::ScreenSpace || !canvas->enabled()) continue;
    std::vector<Text*> texts;
    canvas->gameObject()->GetComponentsInChildren(texts);
    for (Text* t : texts)
      if (t->enabled() && !t->text().empty()) state["hudTexts"].push_back(t->text());
  }
  return state.dump();
}

}  // namespace

}  // namespace suds

using namespace suds;

extern "C" {

EMSCRIPTEN_KEEPALIVE void suds_page_hidden() {
  if (GameMgr* mgr = GameMgr::Current()) mgr->SaveAsClosing();
}

// [in] bytes, size: the picked file. 1 when it was kept (the page then reloads into it), 0 when it
// is no save (nothing changed).
EMSCRIPTEN_KEEPALIVE int suds_import_save(const uint8_t* bytes, int size) {
  if (!bytes || size <= 0 || static_cast<size_t>(size) > GameSaveDataStore::kMaxFileBytes) return 0;
  GameSaveData data;
  GameSaveFormat format;
  const nrbf::Status status = DecodeGameSaveData(bytes, static_cast<size_t>(size), data, format);
  if (!status.ok) {
    Log::Warn("save: the picked file is no save: %s", status.Describe().c_str());
    return 0;
  }
  // No frame may run again: the game's next save point would write the old record over this one.
  emscripten_cancel_main_loop();
  const std::filesystem::path main = SaveSystem::Instance().Store().PathOf(GameSaveDataStore::kFileName);
  std::vector<uint8_t> current;
  std::string error;
  // Ours stays as the backup, as after any write.
  if (ReadWholeFile(main, GameSaveDataStore::kMaxFileBytes, current, error) == ReadFileResult::Ok) {
    std::filesystem::path backup = main;
    backup += ".bak";
    if (!WriteFileAtomically(DiskFiles(), backup, current.data(), current.size(), error))
      Log::Warn("save: no backup made: %s", error.c_str());
  }
  if (!WriteFileAtomically(DiskFiles(), main, bytes, static_cast<size_t>(size), error)) {
    Log::Error("save: the picked file was not kept: %s", error.c_str());
    return 0;
  }
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* suds_test_state() {
  g_reply = g_game ? StateJson() : "null";
  return g_reply.c_str();
}

// Plays `seconds` of game time now, through the pointer as a player would, then gives the pointer
// back. Returns the autoplay summary.
EMSCRIPTEN_KEEPALIVE const char* suds_test_autoplay(double seconds) {
  if (!g_game) return "null";
  if (!g_autoplay) g_autoplay.emplace(*g_game);
  g_autoplay->RunSeconds(seconds);
  g_game->world().input().SetPointer(false, {0, 0});
  g_reply = g_autoplay->SummaryJson();
  return g_reply.c_str();
}

}  // extern "C"

int main() {
  SetFilesCommittedHook(&SyncDataFolder);
  GameOptions options;
  options.dataDir = kDataDir;
  options.contentDir = kContentDir;
  g_game = new Game(options);
  if (!g_game->Start()) {
    std::fputs(g_game->report().Text().c_str(), stderr);
    return 1;
  }
  WindowOptions window;
  window.width = EM_ASM_INT({ return window.innerWidth; });
  window.height = EM_ASM_INT({ return window.innerHeight; });
  return RunWindow(*g_game, window);
}
