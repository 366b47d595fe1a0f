#include "frontend/Window.h"

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include "frontend/Icons.h"
#include "frontend/OutlineFont.h"
#include "platform/Log.h"
#include "presentation/HudLayout.h"

namespace suds {

namespace {

// One game font for every text and number: the bold cut reads at a glance on a phone.
const char* kFontPaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
constexpr float kBaseFontSize = 18.0f;
// Latin text and the arrows the upgrade cards write ("5 \u2192 7").
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2190, 0x2193, 0};

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Touches also come as mouse events marked SDL_TOUCH_MOUSEID: ImGui taps with those, while
  // PointerFeed steers from the finger events and skips the copies.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("no window: %s", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  if (options.audio) w->_audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (options.audio && !w->_audio) Log::Warn("no audio subsystem (%s): the game runs in silence", SDL_GetError());

#ifdef __EMSCRIPTEN__
  // WebGL2, which is OpenGL ES 3.0; GlShader maps the shaders to its language.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = std::clamp(options.width, 64, 8192), height = std::clamp(options.height, 64, 8192);
  w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
  if (!w->_window) {
    Log::Error("no window: %s", SDL_GetError());
    return nullptr;
  }
  w->_context = SDL_GL_CreateContext(w->_window);
  if (!w->_context) {
    Log::Error("no OpenGL 3.3 context: %s", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->_window, w->_context);
  SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
  // Under the offscreen driver the swap neither shows nor throttles a frame, so the driver keeps
  // queueing work (and its buffers) ahead of the GPU; each frame is finished before the next.
  const char* driver = SDL_GetCurrentVideoDriver();
  w->_finishEachFrame = driver && std::string_view(driver) == "offscreen";

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the player's files
  ImGui::StyleColorsLight();
  ImGui_ImplSDL2_InitForOpenGL(w->_window, w->_context);
  if (!w->_ui.Init()) Log::Warn("the HUD cannot be drawn on this driver");
  EnableIconTextures(true);
  w->_uiReady = true;
  return w;
}

Window::~Window() {
  if (_uiReady) {
    EnableIconTextures(false);  // while the context that owns the textures is still current
    ForgetOutlineFont();
    _ui.Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_Quit();
}

glm::ivec2 Window::windowSize() const {
  int w = 1, h = 1;
  SDL_GetWindowSize(_window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(_window, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

float Window::uiScale() const {
  const glm::ivec2 s = drawableSize();
  return HudLayout::Scale(s.x, s.y);
}

void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::ProcessUiEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  return ImGui::GetIO().WantCaptureMouse;
}

void Window::BuildFont(float scale) {
  ImGuiIO& io = ImGui::GetIO();
  ForgetOutlineFont();
  io.Fonts->Clear();
  // World labels carry a dark outline about 1/18 of their size: one baked pixel per UI scale.
  const int outlineRadius = std::max(1, static_cast<int>(std::lround(scale)));
  PrepareOutlineAtlas(*io.Fonts, outlineRadius);
  ImFont* font = nullptr;
  ImFont* outline = nullptr;
  for (const char* path : kFontPaths)
    if (std::filesystem::exists(path) &&
        (font = io.Fonts->AddFontFromFileTTF(path, kBaseFontSize * scale, nullptr, kGlyphs))) {
      outline = io.Fonts->AddFontFromFileTTF(path, kBaseFontSize * scale, nullptr, kGlyphs);
      break;
    }
  if (!font) {
    ImFontConfig config;
    config.SizePixels = std::round(13.0f * scale);
    io.Fonts->AddFontDefault(&config);
    outline = io.Fonts->AddFontDefault(&config);
  }
  io.FontDefault = io.Fonts->Fonts[0];  // the outline copy is never the text font
  // The icons share the text's texture, so the HUD draws in a command or two.
  ReserveIconRects(*io.Fonts);
  if (io.Fonts->Build()) {
    BakeOutlineFont(*io.Fonts, outline, outlineRadius);
    FillIconRects(*io.Fonts);
  }
  _ui.UploadFontAtlas(*io.Fonts);
  ImGuiStyle& style = ImGui::GetStyle();
  style = ImGuiStyle();
  ImGui::StyleColorsLight(&style);
  style.WindowRounding = 10;
  style.FrameRounding = 8;
  style.ScaleAllSizes(scale);
  _fontScale = scale;
}

void Window::BeginUiFrame() {
  const float scale = uiScale();
  if (std::abs(scale - _fontScale) > 0.05f || IconAtlasOutOfDate()) BuildFont(scale);
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

int Window::EndUiFrame() {
  ImGui::Render();
  return _ui.Render(*ImGui::GetDrawData());
}

void Window::Swap() {
  if (_finishEachFrame) glFinish();
  SDL_GL_SwapWindow(_window);
}

}  // namespace suds
