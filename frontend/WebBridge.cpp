// WebBridge: the browser build's calls into its page. See WebBridge.h.
#ifdef __EMSCRIPTEN__
#include "frontend/WebBridge.h"

#include <emscripten.h>

namespace suds {

namespace {

EM_JS(void, CallPageDownloadSave, (), { Module.sudsDownloadSave(); });
EM_JS(void, CallPageLoadSave, (), { Module.sudsPickSaveFile(); });

}  // namespace

void WebDownloadSave() { CallPageDownloadSave(); }
void WebLoadSaveFromFile() { CallPageLoadSave(); }

}  // namespace suds
#endif  // __EMSCRIPTEN__
