#pragma once
// WebBridge: what the browser build asks of its page (web/pre.js): the save file handed to the
// player as a download, and a save file the player picks read in. Only the web build defines
// these; the desktop game never calls them.
#include <optional>

#include <glm/vec2.hpp>

#include "presentation/HudLayout.h"

namespace suds {

// Offers the data folder's save file as a download named "localData.txt".
void WebDownloadSave();
// The settings card's saved-game tools (Hud::SetSaveTools): "Download save" and "Load save from
// file", calling the two below. [in] uiScale: as Hud::Draw's.
void DrawWebSaveTools(float uiScale);
// Opens the page's file picker. A file that reads as a save replaces ours (ours becomes the
// backup) and the page reloads into it; any other file is refused with a message, nothing changed.
void WebLoadSaveFromFile();

// Where the HUD's pause button and, on the frame just drawn, the saved-game tools lie, in ImGui's
// display pixels (the browser tests tap them as a finger would).
struct WebHudTargets {
  glm::vec2 display{0.0f};  // the display's size in the same pixels
  ScreenRect pause;
  std::optional<ScreenRect> download, load;  // empty while the settings card is closed
};
WebHudTargets WebHudTargetsNow();

}  // namespace suds
