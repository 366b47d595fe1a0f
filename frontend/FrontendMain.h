#pragma once
// FrontendMain: the two ways the window runs a started Game (core/Game.h): played in a window
// until it is closed, or rendered offscreen after some seconds of game time into a PNG. Read
// Window.h and FrameRenderer.h for the parts. The app's command line calls these.
#include <filesystem>
#include <future>
#include <memory>

#include "frontend/FrameRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"

namespace suds {

class Game;

// Plays until the window closes. Real frame times go to the world, clamped to kMaxFrameSeconds
// so a stall (a dragged window, a breakpoint) never jumps the game ahead. 0 on a normal close,
// 1 when no window could be opened.
int RunWindow(Game& game, const WindowOptions& options);
// The same in a window already open (the game's content loads while it opens: RunWindowed),
// drawing the models `models` reads (ReadModels).
int RunWindow(Game& game, std::unique_ptr<Window> window, std::future<ModelLibrary> models);
constexpr float kMaxFrameSeconds = 0.1f;

struct ScreenshotOptions {
  std::filesystem::path file;  // empty: write nothing, just return the picture
  float seconds = 0;           // game time before the picture, in frames of 1/60 s
  int width = 1280, height = 720;
  bool overview = false;       // the camera takes in the whole shop instead of following the player
};

// Runs the game offscreen for `seconds`, renders one frame and reads it back. The picture is
// empty (width 0) when no offscreen context could be made. Also gives the last frame's stats.
Picture RenderScreenshot(Game& game, const ScreenshotOptions& options, FrameStats* stats = nullptr);

// Where `game`'s models are: the models folder of its content.
std::filesystem::path ModelFolder(Game& game);
// Reads the models of the content folder `contentDir` on a thread of their own (at the get()
// on the web, which has none), so that a window reads them while its context starts.
std::future<ModelLibrary> ReadModels(const std::filesystem::path& contentDir);

// Points the world's audio at SDL_mixer when an output device opens; otherwise leaves it silent.
// Returns the device (null: silent).
std::shared_ptr<class SdlAudioDevice> AttachAudio(Game& game);

}  // namespace suds
