// WebBridge: the browser build's calls into its page. See WebBridge.h.
#ifdef __EMSCRIPTEN__
#include "frontend/WebBridge.h"

#include <emscripten.h>

#include <imgui.h>

namespace suds {

namespace {

EM_JS(void, CallPageDownloadSave, (), { Module.sudsDownloadSave(); });
EM_JS(void, CallPageLoadSave, (), { Module.sudsPickSaveFile(); });

}  // namespace

void DrawWebSaveTools(float uiScale) {
  const ImVec2 size{-1, 44.0f * uiScale};
  if (ImGui::Button("Download save", size)) WebDownloadSave();
  if (ImGui::Button("Load save from file", size)) WebLoadSaveFromFile();
}

void WebDownloadSave() { CallPageDownloadSave(); }
void WebLoadSaveFromFile() { CallPageLoadSave(); }

}  // namespace suds
#endif  // __EMSCRIPTEN__
