#pragma once
// Hud: what lies on the glass, through Dear ImGui: the game's screen-space canvases (the money
// display, the upgrade panel, tip panels) and our own pause and settings panel. Read
// WidgetLook.h first; FrameRenderer calls Draw() once per frame inside the ImGui frame.
//
// [SECTION] Screen canvases, drawn as the game left their widget state
//   A top child holding a Button somewhere is a panel: a centred window (most of the width of a
//   phone held upright, a column on a desktop) listing its texts, pictures, lists and buttons in
//   order. A tap on a button goes through Button::Click(), the same path tests use; a greyed
//   (not interactable) button shows disabled. Other top children are labels at their own
//   position: x right and y up from the top-left corner, in 720-line pixels.
//
// [SECTION] Pause and settings
//   A pause button in the top-right corner opens the settings: sound on/off, volume,
//   fullscreen, resume. While it is open the game's time scale is 0; closing restores it.
#include <string>

namespace suds {

class World;
class GameObject;

struct PlayerSettings {
  bool sound = true;
  float volume = 0.8f;  // [Limits: 0..1]
  bool fullscreen = false;
};

class Hud {
 public:
  // [in,out] world: buttons pressed here run the game's handlers. [in,out] settings: the
  // player's changes; the caller applies them. [in] uiScale: 1 on a 720-line screen.
  void Draw(World& world, PlayerSettings& settings, float uiScale);

  bool paused() const { return _paused; }
  // Stops the game at the settings card (the pause button, or the window being hidden).
  void Pause(World& world);
  // Leaves the pause and restores the time scale the game had (the resume button does this).
  void Resume(World& world);

 private:
  void DrawScreenCanvases(World& world, float uiScale);
  void DrawPanel(GameObject& panel, float uiScale, float width, float height);
  void DrawSettings(World& world, PlayerSettings& settings, float uiScale);

  bool _paused = false;
  float _savedTimeScale = 1;
};

}  // namespace suds
