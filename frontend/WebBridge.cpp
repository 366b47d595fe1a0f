// WebBridge: the browser build's calls into its page. See WebBridge.h.
#ifdef __EMSCRIPTEN__
#include "frontend/WebBridge.h"

#include <emscripten.h>

#include <imgui.h>

namespace suds {

namespace {

EM_JS(void, CallPageDownloadSave, (), { Module.sudsDownloadSave(); });
EM_JS(void, CallPageLoadSave, (), { Module.sudsPickSaveFile(); });

// The tools' rectangles as last drawn, and the ImGui frame that drew them.
ScreenRect g_download, g_load;
int g_toolsFrame = -1;

ScreenRect LastItem() { return {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y}, {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}}; }

}  // namespace

void DrawWebSaveTools(float uiScale) {
  const ImVec2 size{-1, 44.0f * uiScale};
  if (ImGui::Button("Download save", size)) WebDownloadSave();
  g_download = LastItem();
  if (ImGui::Button("Load save from file", size)) WebLoadSaveFromFile();
  g_load = LastItem();
  g_toolsFrame = ImGui::GetFrameCount();
}

WebHudTargets WebHudTargetsNow() {
  WebHudTargets t;
  if (!ImGui::GetCurrentContext()) return t;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  t.display = {display.x, display.y};
  t.pause = HudLayout::PauseButton(static_cast<int>(display.x), static_cast<int>(display.y));
  if (g_toolsFrame == ImGui::GetFrameCount()) {
    t.download = g_download;
    t.load = g_load;
  }
  return t;
}

void WebDownloadSave() { CallPageDownloadSave(); }
void WebLoadSaveFromFile() { CallPageLoadSave(); }

}  // namespace suds
#endif  // __EMSCRIPTEN__
