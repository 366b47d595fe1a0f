#include "frontend/Window.h"

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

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

// Fills `atlas` with the game font at `scale`, its outlined copy and, with `icons`, the pictures of
// `contentDir`. Touches nothing but its arguments (and the outline font it bakes), so the window
// can build its first atlas on another thread while its context is made. False when ImGui could
// not build the atlas.
bool FillFontAtlas(ImFontAtlas& atlas, float scale, IconPack* icons, const std::filesystem::path& contentDir) {
  atlas.Clear();
  // World labels carry a dark outline about 1/18 of their size: one baked pixel per UI scale.
  const int outlineRadius = std::max(1, static_cast<int>(std::lround(scale)));
  PrepareOutlineAtlas(atlas, outlineRadius);
  ImFont* font = nullptr;
  ImFont* outline = nullptr;
  for (const char* path : kFontPaths)
    if (std::filesystem::exists(path) &&
        (font = atlas.AddFontFromFileTTF(path, kBaseFontSize * scale, nullptr, kGlyphs))) {
      outline = atlas.AddFontFromFileTTF(path, kBaseFontSize * scale, nullptr, kGlyphs);
      break;
    }
  if (!font) {
    ImFontConfig config;
    config.SizePixels = std::round(13.0f * scale);
    atlas.AddFontDefault(&config);
    outline = atlas.AddFontDefault(&config);
  }
  // The icons share the text's texture, so the HUD draws in a command or two.
  if (icons) ReserveIconPack(atlas, *icons, contentDir);
  if (!atlas.Build()) return false;
  BakeOutlineFont(atlas, outline, outlineRadius);
  if (icons) FillIconPack(atlas, *icons);
  return true;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  std::unique_ptr<Window> w(new Window());
  const int width = std::clamp(options.width, 64, 8192), height = std::clamp(options.height, 64, 8192);
  // The first atlas is built while SDL, the context and the scene start; the first UI frame takes
  // it when the scale it guessed from the asked size is the drawn one.
  w->_atlas = std::make_unique<ImFontAtlas>();
  w->_firstAtlas.scale = HudLayout::Scale(width, height);
  w->_firstAtlas.icons.dir = options.contentDir;
  const auto build = [first = &w->_firstAtlas, atlas = w->_atlas.get()] {
    first->built = FillFontAtlas(*atlas, first->scale, first->icons.dir.empty() ? nullptr : &first->icons,
                                 first->icons.dir);
  };
#ifdef __EMSCRIPTEN__
  build();  // the web build has no threads
#else
  w->_fontBuild = std::thread(build);
#endif
  if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Touches also come as mouse events marked SDL_TOUCH_MOUSEID: ImGui taps with those, while
  // PointerFeed steers from the finger events and skips the copies.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("no window: %s", SDL_GetError());
    return nullptr;
  }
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

  if (!w->_ui.Init()) Log::Warn("the HUD cannot be drawn on this driver");
  EnableIconTextures(true);
  w->_iconsEnabled = true;
  return w;
}

Window::~Window() {
  if (_fontBuild.joinable()) _fontBuild.join();
  if (_iconsEnabled) EnableIconTextures(false);  // while the context that owns the textures is still current
  if (_uiReady) {
    ForgetOutlineFont();
    _ui.Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  } else if (_context) {
    _ui.Shutdown();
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

bool Window::fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::ProcessUiEvent(const SDL_Event& e) {
  if (!_uiReady) {  // ImGui starts with the first UI frame, which hears these first
    _earlyEvents.push_back(e);
    return false;
  }
  ImGui_ImplSDL2_ProcessEvent(&e);
  return ImGui::GetIO().WantCaptureMouse;
}

// ImGui's allocations count on its context, so it starts only once the atlas thread is done.
void Window::StartUi() {
  if (_fontBuild.joinable()) _fontBuild.join();
  IMGUI_CHECKVERSION();
  ImGui::CreateContext(_atlas.get());
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the player's files
  ImGui::StyleColorsLight();
  ImGui_ImplSDL2_InitForOpenGL(_window, _context);
  ImGuiRenderer::Attach();
  _uiReady = true;
  for (const SDL_Event& e : _earlyEvents) ImGui_ImplSDL2_ProcessEvent(&e);
  _earlyEvents.clear();
  _earlyEvents.shrink_to_fit();
  // The atlas built ahead is taken when it was built for the drawn scale and the icons' folder.
  const float scale = uiScale();
  if (!_firstAtlas.built || std::abs(scale - _firstAtlas.scale) > 0.05f) return;
  if (!_firstAtlas.icons.dir.empty() && !UseIconPack(*_atlas, std::move(_firstAtlas.icons))) return;
  _ui.UploadFontAtlas(*_atlas);
  SetStyle(scale);
}

void Window::BuildFont(float scale) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ForgetOutlineFont();
  const std::filesystem::path icons = IconSourceFolder();
  IconPack pack = TakeIconPack();
  FillFontAtlas(atlas, scale, icons.empty() ? nullptr : &pack, icons);
  if (!icons.empty()) UseIconPack(atlas, std::move(pack));
  _ui.UploadFontAtlas(atlas);
  SetStyle(scale);
}

void Window::SetStyle(float scale) {
  ImGuiStyle& style = ImGui::GetStyle();
  style = ImGuiStyle();
  ImGui::StyleColorsLight(&style);
  style.WindowRounding = 10;
  style.FrameRounding = 8;
  style.ScaleAllSizes(scale);
  _fontScale = scale;
}

// ImGui's SDL backend speaks the window's points; the scene camera, the pointer and the HUD's
// scale speak the drawable's pixels. Where the two differ (a browser page at a pixel ratio of 2, a
// HiDPI desktop) ImGui is handed pixels too, so the world's labels land where the camera projects
// them and the text is rasterised at the screen's own density.
void Window::UseDrawablePixels() const {
  ImGuiIO& io = ImGui::GetIO();
  const glm::ivec2 points = windowSize(), pixels = drawableSize();
  if (points == pixels || points.x <= 0 || points.y <= 0) return;
  const ImVec2 scale{static_cast<float>(pixels.x) / static_cast<float>(points.x),
                     static_cast<float>(pixels.y) / static_cast<float>(points.y)};
  io.DisplaySize = {static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
  io.DisplayFramebufferScale = {1, 1};
  if (io.MousePos.x != -FLT_MAX && io.MousePos.y != -FLT_MAX)
    io.MousePos = {io.MousePos.x * scale.x, io.MousePos.y * scale.y};
}

void Window::BeginUiFrame() {
  if (!_uiReady) StartUi();
  const float scale = uiScale();
  if (std::abs(scale - _fontScale) > 0.05f || IconAtlasOutOfDate()) BuildFont(scale);
  ImGui_ImplSDL2_NewFrame();
  UseDrawablePixels();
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
