#pragma once
// WebBridge: what the browser build asks of its page (web/pre.js): the save file handed to the
// player as a download, and a save file the player picks read in. Only the web build defines
// these; the desktop game never calls them.
namespace suds {

// Offers the data folder's save file as a download named "localData.txt".
void WebDownloadSave();
// The settings card's saved-game tools (Hud::SetSaveTools): "Download save" and "Load save from
// file", calling the two below. [in] uiScale: as Hud::Draw's.
void DrawWebSaveTools(float uiScale);
// Opens the page's file picker. A file that reads as a save replaces ours (ours becomes the
// backup) and the page reloads into it; any other file is refused with a message, nothing changed.
void WebLoadSaveFromFile();

}  // namespace suds
