#pragma once
// Hud: what lies on the glass, through Dear ImGui: the money counter, the game's screen-space
// canvases (the upgrade panel, tip panels), the welcome-back card and our own pause and settings
// card. Read WidgetLook.h first; FrameRenderer calls Draw() once per frame inside the ImGui frame.
//
// [SECTION] The top band (presentation/HudLayout.h places it): on upright phones it spans the
//   top, where the status bar and the notch are, and holds the money counter, the pause button
//   and the shop's progress (machines bought of those placed, and the area reached).
//
// [SECTION] The money counter
//   A pill with the coin the collected notes fly into; the amount counts up to the purse and the
//   pill swells for a moment at every gain. A drop (a purchase) shows at once.
//
// [SECTION] Screen canvases, drawn as the game left their widget state
//   A top child holding a Button somewhere is a panel: a centred card (most of the width of a
//   phone held upright, a column on a desktop). Its leading buttons, two or more, are its tabs (the one that
//   cannot be pressed is the page shown, drawn selected), a "Close" button is the card's corner
//   cross, list entries of upgrade rows are cards (icon, level pips, name, change, price button),
//   other widgets are listed in order. A tap goes through Button::Click(), the path tests use; a
//   greyed (not interactable) button shows disabled. Every tap target is at least 48 dp.
//   Other top children are labels at their own position: x right and y up from the top-left
//   corner, in 720-line pixels.
//
// [SECTION] Welcome back: at start-up, when the online machine holds money earned while the game
//   was closed, a card says how much until it is tapped away.
//
// [SECTION] Pause and settings
//   A pause button in the top-right corner opens the settings card: sound, music, vibration
//   (where the platform can vibrate), volume, fullscreen (desktop), a slot for the saved-game
//   tools (SetSaveTools), resume. While it is open the game's time scale is 0; closing restores it.
#include <functional>
#include <string>
#include <vector>

#include "presentation/HudLayout.h"

namespace suds {

class World;
class GameObject;

struct PlayerSettings {
  bool sound = true;
  bool music = true;
  bool vibration = true;
  float volume = 0.8f;  // [Limits: 0..1]
  bool fullscreen = false;
  // What the platform offers; the card shows only these.
  bool canVibrate = false;
  bool canFullscreen = true;
};

// The volume as the settings card shows it: a whole percent of `volume` (0..1, clamped).
int VolumePercent(float volume);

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
  // Draws the saved-game tools inside the settings card (a download and an upload, where the
  // platform has files to offer). [in] uiScale as for Draw.
  void SetSaveTools(std::function<void(float uiScale)> draw) { _saveTools = std::move(draw); }

  // Every tap target the last Draw laid out, in screen pixels.
  std::vector<ScreenRect> tapTargets() const;
  // The amount the counter shows this frame (it counts up to the purse).
  double shownMoney() const { return _shownMoney; }

 private:
  void DrawScreenCanvases(World& world, float uiScale);
  void DrawPanel(GameObject& panel, float uiScale, float width, float height);
  void DrawMoneyCounter(World& world, float uiScale);
  void DrawTopBar(World& world, float uiScale);
  void DrawWelcomeBack(World& world, float uiScale);
  void DrawSettings(World& world, PlayerSettings& settings, float uiScale);

  bool _paused = false;
  float _savedTimeScale = 1;
  double _shownMoney = -1;  // below 0: not shown yet
  float _pulse = 0;         // 1 at a gain, fading to 0
  int _frames = 0;
  int _welcomeCredit = -1;  // below 0: not looked at yet; 0: nothing to say or dismissed
  std::function<void(float)> _saveTools;
};

}  // namespace suds
