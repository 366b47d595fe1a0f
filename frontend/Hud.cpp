/*
 * Draws the game's whole overlay with Dear ImGui, once per Hud::Draw call: the top band and shop
 * progress, the world's screen-space canvases redrawn as thumb-sized cards or plain labels, the
 * money counter, the welcome card, and the pause button with its settings. Nothing is kept between
 * frames for the canvases; their objects are walked again each time, and a tap calls Click on the
 * game's own Button or Toggle at once, in the middle of drawing. Tap targets gather in one shared
 * list that Draw empties first, so it describes the latest frame. The counter, welcome card and
 * pause keep their state in Hud members.
 */
#include "frontend/Hud.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <vector>

#include <imgui.h>

#include "carry/PlayerController.h"
#include "core/Money.h"
#include "frontend/Icons.h"
#include "frontend/WidgetLook.h"
#include "machines/MachineCell.h"
#include "machines/OnlineMachine.h"
#include "platform/Resources.h"
#include "platform/UIControls.h"
#include "platform/World.h"
#include "presentation/HudLayout.h"
#include "presentation/NumberTool.h"
#include "presentation/SceneOrder.h"
#include "presentation/BuyItem.h"
#include "staff/WorkerMgr.h"

namespace suds {

namespace {

// [SECTION] Look

constexpr ImGuiWindowFlags kOverlay = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground;
// Like kOverlay but with the window background kept, because the white fill and rounding from
// PushCardStyle are painted as that background.
constexpr ImGuiWindowFlags kCard = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings;
const ImU32 kInk = IM_COL32(43, 45, 66, 255);
const ImU32 kAccent = IM_COL32(58, 134, 255, 255);
const ImU32 kGo = IM_COL32(45, 154, 75, 255);
const ImU32 kMuted = IM_COL32(173, 181, 189, 255);
const ImU32 kRowFill = IM_COL32(241, 244, 249, 255);

// The smallest tap target on this screen, pixels (48 dp).
float Target() {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  return HudLayout::TouchTarget(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Every tap target drawn this frame, for tests to measure.
std::vector<ScreenRect>& TapTargets() {
  // One list shared by every Hud; Hud::Draw empties it at the start of a frame, so it keeps its
  // capacity and does not grow from frame to frame.
  static std::vector<ScreenRect> targets;
  return targets;
}

// Reads ImGui's last item, so it must run right after the widget it records, before another item
// is submitted.
void NoteTapTarget() {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  TapTargets().push_back({{min.x, min.y}, {max.x, max.y}});
}

ImVec2 Add(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }

// Cards: white, round, roomy; their frames big enough for a thumb.
void PushCardStyle(float s) {
  // Call before Begin, which reads the window padding and rounding. The six variables and four
  // colours pushed here must match the counts in PopCardStyle, or ImGui's style stacks go out of
  // balance.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 22 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {18 * s, 18 * s});
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 14 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {10 * s, 10 * s});
  ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 28 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {12 * s, 14 * s});
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(255, 255, 255, 250));
  ImGui::PushStyleColor(ImGuiCol_Text, kInk);
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 0, 0, 0));
}
void PopCardStyle() {
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(6);
}

// A tap target of `size` drawn by the caller: a filled round rectangle in `fill` (greyed when
// it cannot be pressed). True on a tap.
bool TapArea(const char* id, ImVec2 size, bool enabled) {
  // A disabled area still takes up its space and is still noted as a tap target; it just cannot
  // report a tap. The button is invisible, so the caller paints over the item's rectangle
  // afterwards.
  ImGui::BeginDisabled(!enabled);
  const bool tapped = ImGui::InvisibleButton(id, size);
  ImGui::EndDisabled();
  NoteTapTarget();
  return tapped && enabled;
}

// Works on the last item's rectangle, so call it straight after TapArea. A faint shadow goes 3
// pixels lower first, then the fill on top. While the item is held with the pointer still on it,
// the fill's alpha byte is replaced by 0xD0 (208 of 255) as pressed feedback.
void FillLastItem(ImU32 fill, float rounding) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) && ImGui::IsItemActive();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled({min.x, min.y + 3}, {max.x, max.y + 3}, IM_COL32(20, 24, 28, 40), rounding);
  dl->AddRectFilled(min, max, hovered ? (fill & 0x00FFFFFF) | 0xD0000000 : fill, rounding);
}

// The text's middle is put on the box's middle: in a box from x 100 to 300, a text 80 wide starts
// at (100 + 300 - 80) / 2 = 160. Text wider than the box sticks out equally on both sides.
void CentredText(ImDrawList* dl, ImVec2 min, ImVec2 max, float size, ImU32 colour, const std::string& text) {
  const ImVec2 e = TextExtent(size, text);
  dl->AddText(ImGui::GetFont(), size, {(min.x + max.x - e.x) * 0.5f, (min.y + max.y - e.y) * 0.5f}, colour,
              text.c_str());
}

// A big labelled button: true on a tap.
bool CardButton(const char* id, const std::string& caption, ImVec2 size, ImU32 fill, bool enabled = true) {
  // A size.x of -1 stretches the button to the right edge of the card, so the caption is centred
  // on the item's real rectangle and only size.y is used for rounding and text size.
  const bool tapped = TapArea(id, size, enabled);
  FillLastItem(enabled ? fill : kMuted, size.y * 0.35f);
  CentredText(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), size.y * 0.42f,
              IM_COL32_WHITE, caption);
  return tapped;
}

// [SECTION] Widget trees

bool HasButton(const GameObject& o) {
  // Looks through the whole subtree, inactive objects included, so a panel whose buttons are
  // hidden for now is still drawn as a card and not as loose labels.
  if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) return true;
  return std::any_of(o.children().begin(), o.children().end(), [](const GameObject* c) { return HasButton(*c); });
}

bool HasList(const GameObject& o) {
  if (o.GetComponent<ScrollRect>()) return true;
  return std::any_of(o.children().begin(), o.children().end(), [](const GameObject* c) { return HasList(*c); });
}

// The caption of a button: the first active text on it or under it.
const Text* FirstText(const GameObject& o) {
  // Depth first, parent before children; an inactive object hides everything under it from the
  // search.
  if (!o.activeInHierarchy()) return nullptr;
  if (const Text* t = o.GetComponent<Text>()) return t;
  for (const GameObject* c : o.children())
    if (const Text* t = FirstText(*c)) return t;
  return nullptr;
}

// Falls back to the object's name when there is no active text, or when the first one found is
// empty; later texts are not tried then.
std::string CaptionOf(const GameObject& o) {
  const Text* caption = FirstText(o);
  return caption && !caption->text().empty() ? caption->text() : o.name();
}

ImVec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }

// Recognised by caption, so a button reading "Close" counts, and so does a button without text
// whose object is named "Close". Changing that word in the scene turns the button back into an
// ordinary one.
bool IsClose(const GameObject& o) { return o.GetComponent<Button>() && CaptionOf(o) == "Close"; }

// Rows of one upgrade chain share an icon and a worker: their count is the chain's length.
std::string ChainKey(const BuyItem& item) {
  // An icon path "a.png" with worker type 2 gives "a.png#2"; a row without an icon gives "#2". Two
  // chains with the same icon and worker type would merge into one.
  return item.data().IconPath.value_or("") + "#" + std::to_string(static_cast<int>(item.data().WorkerType));
}

// A row's name without its level number: "Player carry 2" -> "Player carry" (the pips say the level).
std::string ChainTitle(const BuyItem& item) {
  // Strips digits and spaces from the end only, so digits inside a name stay. The cast to unsigned
  // char is needed because isdigit is undefined for negative values, which bytes of non-ASCII text
  // can be.
  std::string name = item.data().Name.value_or("");
  while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == ' ')) name.pop_back();
  return name;
}

// Four significant digits without trailing zeros: 5 stays "5", 5.50 becomes "5.5", and float noise
// such as 5.6000004 reads "5.6".
std::string Decimal(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v));
  return text;
}

// What buying the row changes: "Carry 5 -> 7" for the player's own upgrades, whose values the
// worker manager holds; the row's description for the rest.
std::string ChangeText(const BuyItem& item) {
  // The row's values are increments added to the player's current ones: carrying 5 with a MaxCarry
  // of 2 reads 5 to 7. Carry is tested first, so a row that raises both shows carry alone. A
  // bought row, or one that raises neither, shows its description.
  const UpgradeDataCell& row = item.data();
  if (row.WorkerType == WorkerType::Player && row.Type == BuyType::Upgrade && !item.bought()) {
    const WorkerMgr& workers = WorkerMgr::Instance();
    if (row.MaxCarry > 0)
      return "Carry " + std::to_string(workers.PlayerCarryAmount) + " \xE2\x86\x92 " +
             std::to_string(workers.PlayerCarryAmount + row.MaxCarry);
    if (row.Speed > 0)
      return "Speed " + Decimal(workers.PlayerMoveSpeed) + " \xE2\x86\x92 " + Decimal(workers.PlayerMoveSpeed + row.Speed);
  }
  return row.Describe.value_or("");
}

// Totals for one chain: how many rows it has and how many of them are bought.
struct Chain {
  int length = 0, bought = 0;
};

// Counts inactive rows too, so the pips show the full length of a chain even when some of its
// steps are not listed. The filter must stay the same as the one in DrawWidgets, which looks up
// each card's key with at() and would throw on a missing one.
std::map<std::string, Chain> Chains(const std::vector<GameObject*>& entries) {
  std::map<std::string, Chain> chains;
  for (const GameObject* e : entries)
    if (const BuyItem* item = e->GetComponent<BuyItem>(); item && item->inited && !e->GetComponent<BuyItemHide>()) {
      Chain& c = chains[ChainKey(*item)];
      ++c.length;
      c.bought += item->bought();
    }
  return chains;
}

// Searches direct children only and stops at the first active one with that name; the result is
// null when there is none or when it carries no Text.
const Text* TextAt(const GameObject& entry, const char* name) {
  for (const GameObject* c : entry.children())
    if (c->name() == name && c->activeInHierarchy()) return c->GetComponent<Text>();
  return nullptr;
}

// One upgrade row as a card: icon, name, change, level pips, and the price on its pay button.
void DrawUpgradeCard(GameObject& entry, const BuyItem& item, const Chain& chain, float s) {
  // The card is painted directly into the draw list, which does not move ImGui's cursor; only the
  // pay button is a real item. The height leaves at least 10 * s above and below that button: at s
  // = 1 with a target of 96, the card is 116 high and the button 96.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float w = ImGui::GetContentRegionAvail().x, h = std::max(100 * s, Target() + 20 * s);
  dl->AddRectFilled(p, {p.x + w, p.y + h}, kRowFill, 16 * s);
  DrawIcon(dl, {p.x + 14 * s + 34 * s, p.y + h * 0.5f}, 68 * s, item.activeIcon());
  const float textX = p.x + 96 * s;
  const std::string title = ChainTitle(item);
  dl->AddText(ImGui::GetFont(), 22 * s, {textX, p.y + 12 * s}, kInk, title.c_str());
  const std::string change = ChangeText(item);
  dl->AddText(ImGui::GetFont(), 19 * s, {textX, p.y + 40 * s}, kGo, change.c_str());
  // Level pips: bought steps filled, this one ringed.
  for (int i = 0; i < std::max(chain.length, 1); ++i) {
    // With 4 steps and 2 bought, pips 0 and 1 are filled, pip 2 is ringed as the next step and pip
    // 3 is grey. A fully bought chain has no ringed pip.
    const ImVec2 c{textX + 7 * s + static_cast<float>(i) * 18 * s, p.y + 78 * s};
    if (i < chain.bought) dl->AddCircleFilled(c, 6 * s, kGo);
    else if (i == chain.bought) dl->AddCircle(c, 6 * s, kAccent, 16, 3 * s);
    else dl->AddCircle(c, 6 * s, kMuted, 16, 2 * s);
  }
  // The price on the pay button, with a coin.
  const Button* pay = nullptr;
  // The assignment runs for each child, so pay ends as the first child's Button found, or null if
  // no child has one; null gives a greyed button that cannot be tapped.
  for (const GameObject* c : entry.children())
    if ((pay = c->GetComponent<Button>())) break;
  const Text* priceText = TextAt(entry, "Price");
  // The visible "Price" text wins over the row's data, so the card shows what the game's own
  // widget says. A leading dollar sign is dropped because a coin is drawn in its place: "$150"
  // becomes "150".
  std::string price = priceText ? priceText->text() : std::to_string(item.data().Price);
  if (!price.empty() && price[0] == '$') price.erase(0, 1);
  const ImVec2 size{std::max(136 * s, Target() * 1.4f), std::max(60 * s, Target())};
  ImGui::SetCursorScreenPos({p.x + w - size.x - 12 * s, p.y + (h - size.y) * 0.5f});
  const bool enabled = pay && pay->IsClickable();
  // TapArea reports a tap only when enabled, and enabled requires pay to be non-null, so the call
  // has a target. The cast is needed because the loop above walked the children as const.
  if (TapArea("pay", size, enabled)) const_cast<Button*>(pay)->Click();
  FillLastItem(enabled ? kGo : kMuted, 16 * s);
  const ImVec2 bmin = ImGui::GetItemRectMin(), bmax = ImGui::GetItemRectMax();
  DrawIcon(dl, {bmin.x + 26 * s, (bmin.y + bmax.y) * 0.5f}, 30 * s, hud_icon::kCoin);
  CentredText(dl, {bmin.x + 40 * s, bmin.y}, bmax, 24 * s, IM_COL32_WHITE, price);
  // The button left the cursor somewhere on the right of the card. Moving it to the card's bottom
  // left and adding a thin Dummy makes the layout count the card's height, so the next row starts
  // below it and the list can scroll to it.
  ImGui::SetCursorScreenPos({p.x, p.y + h});
  ImGui::Dummy({w, 2 * s});
}

// A card's text at its own size: a title (large text) centred, the rest wrapped to the card.
void DrawCardText(const Text& text, float s) {
  // Font sizes in the scene are reduced to three quarters and then scaled: a size of 40, the
  // smallest treated as a title, is drawn at 30 * s pixels.
  const float size = static_cast<float>(text.fontSize()) * 0.75f * s;
  const bool title = text.fontSize() >= 40;
  const float width = ImGui::GetContentRegionAvail().x;
  // Measured with the same wrap width as the AddText below, because that call does not advance the
  // layout and the Dummy after it must reserve the wrapped height.
  const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, width, text.text().c_str());
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float x = title ? at.x + std::max(0.0f, (width - extent.x) * 0.5f) : at.x;
  ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), size, {x, at.y}, ToImColor(text.color()), text.text().c_str(),
                                      nullptr, width);
  ImGui::Dummy({width, extent.y + (title ? 6 * s : 0)});
}

// Draws the widgets of `o` and its subtree in order; `row` puts them side by side.
void DrawWidgets(GameObject& o, bool row, bool& first, float s) {
  if (!o.activeInHierarchy()) return;
  // The object's address keeps fixed ids such as "b" and "list" apart between objects. Each way
  // out of this function below this point needs its own PopID.
  ImGui::PushID(&o);
  // Call before each widget. In a row it joins the widget to the previous one, except for the
  // first; `first` is passed by reference through the recursion, so widgets from nested objects
  // land on the same line.
  const auto next = [&] {
    if (row && !first) ImGui::SameLine();
    first = false;
  };
  if (Button* b = o.GetComponent<Button>()) {
    next();
    const std::string caption = CaptionOf(o);
    const float width = std::max(Target() * 2.5f, TextExtent(22 * s, caption).x + 36 * s);
    if (CardButton("b", caption, {row ? width : -1.0f, Target() * 1.15f}, kGo, b->IsClickable())) b->Click();
    ImGui::PopID();
    return;  // its caption is drawn on it
  }
  if (Toggle* t = o.GetComponent<Toggle>()) {
    next();
    // ImGui takes the id only from "###t" onwards, so the toggle keeps its identity when its
    // caption changes.
    const std::string label = CaptionOf(o) + "###t";
    ImGui::BeginDisabled(!t->IsClickable());
    // The state is passed by value, so ImGui only displays it; the change itself is made by the
    // game's Toggle through Click.
    if (ImGui::Selectable(label.c_str(), t->isOn(), 0, {0, Target()})) t->Click();
    NoteTapTarget();
    ImGui::EndDisabled();
    ImGui::PopID();
    return;
  }
  if (const Image* image = o.GetComponent<Image>(); image && image->enabled()) {
    next();
    if (IsProgressImage(*image)) {
      ImGui::ProgressBar(image->fillAmount(), {120.0f * s, 0}, "");
    } else {
      // DrawIcon takes the centre of the icon, hence the half size added to the cursor; the Dummy
      // then reserves the square it covers.
      const float size = 56 * s;
      DrawIcon(ImGui::GetWindowDrawList(), Add(ImGui::GetCursorScreenPos(), {size * 0.5f, size * 0.5f}), size,
               image->sprite());
      ImGui::Dummy({size, size});
    }
  }
  if (const Text* text = o.GetComponent<Text>(); text && text->enabled() && !text->text().empty()) {
    next();
    if (row) {
      ImGui::PushStyleColor(ImGuiCol_Text, ToVec4(text->color()));
      ImGui::TextUnformatted(text->text().c_str());
      ImGui::PopStyleColor();
    } else {
      DrawCardText(*text, s);
    }
  }
  if (ScrollRect* list = o.GetComponent<ScrollRect>()) {
    next();
    // Takes the height left in the card, which is why DrawPanel gives a panel with a list a fixed
    // height instead of fitting it to its content.
    ImGui::BeginChild("list", {0, ImGui::GetContentRegionAvail().y - 4 * s}, false);
    const std::map<std::string, Chain> chains = Chains(list->Entries());
    for (GameObject* entry : list->Entries()) {
      if (!entry->activeInHierarchy()) continue;
      const BuyItem* item = entry->GetComponent<BuyItem>();
      ImGui::PushID(entry);
      if (item && item->inited && !entry->GetComponent<BuyItemHide>()) {
        DrawUpgradeCard(*entry, *item, chains.at(ChainKey(*item)), s);
      } else {
        // Each plain entry starts its own line, with its widgets side by side on it.
        bool rowFirst = true;
        DrawWidgets(*entry, true, rowFirst, s);
      }
      ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::PopID();
    return;  // the content object lies under the list
  }
  for (GameObject* child : o.children()) DrawWidgets(*child, row, first, s);
  ImGui::PopID();
}

// A panel's leading buttons (two or more, before its list) are its page tabs; the one that cannot
// be pressed is the page shown.
std::vector<GameObject*> Tabs(GameObject& panel) {
  // Only active direct children count, and the search ends at the first list, so buttons placed
  // after the list are drawn as ordinary ones. The close button is left out because DrawPanel
  // draws it separately.
  std::vector<GameObject*> tabs;
  for (GameObject* c : panel.children()) {
    if (!c->activeInHierarchy()) continue;
    if (c->GetComponent<ScrollRect>()) break;
    if (c->GetComponent<Button>() && !IsClose(*c)) tabs.push_back(c);
  }
  if (tabs.size() < 2) tabs.clear();  // one button is an answer, not a choice of pages
  return tabs;
}

void DrawTabs(const std::vector<GameObject*>& tabs, float s, float closeRoom) {
  if (tabs.empty()) return;
  const float gap = 8 * s;
  // The tabs share what is left after the close button and the gaps: 600 available, 80 for closing
  // and three tabs with gaps of 8 give (600 - 80 - 16) / 3 = 168 each.
  const float width = (ImGui::GetContentRegionAvail().x - closeRoom - gap * static_cast<float>(tabs.size() - 1)) /
                      static_cast<float>(tabs.size());
  for (size_t i = 0; i < tabs.size(); ++i) {
    Button* b = tabs[i]->GetComponent<Button>();
    // Read before the tap is handled, so a newly chosen page is highlighted from the next frame
    // on.
    const bool shown = !b->IsClickable();
    if (i > 0) ImGui::SameLine(0, gap);
    ImGui::PushID(tabs[i]);
    if (TapArea("tab", {width, Target() * 1.2f}, !shown)) b->Click();
    ImGui::PopID();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    dl->AddRectFilled(min, max, shown ? kAccent : kRowFill, 16 * s);
    if (shown) dl->AddRectFilled({min.x + width * 0.3f, max.y - 6 * s}, {max.x - width * 0.3f, max.y - 2 * s},
                                 IM_COL32_WHITE, 2 * s);
    CentredText(dl, min, max, 22 * s, shown ? IM_COL32_WHITE : kInk, CaptionOf(*tabs[i]));
  }
}

}  // namespace

// [SECTION] Screen canvases

void Hud::DrawPanel(GameObject& panel, float s, float width, float height) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x * 0.5f, vp->WorkPos.y + vp->WorkSize.y * 0.5f},
                          ImGuiCond_Always, {0.5f, 0.5f});
  // A panel with a list takes most of the screen; a tip fits its words.
  ImGui::SetNextWindowSize({width, HasList(panel) ? height : 0.0f}, ImGuiCond_Always);
  // The object's address after "###" is the window's id, so two panels with the same name remain
  // separate windows.
  const std::string title = panel.name() + "###" + std::to_string(reinterpret_cast<uintptr_t>(&panel));
  PushCardStyle(s);
  ImGui::Begin(title.c_str(), nullptr, kCard);
  GameObject* close = nullptr;
  for (GameObject* c : panel.children())
    if (c->activeInHierarchy() && IsClose(*c)) close = c;
  const std::vector<GameObject*> tabs = Tabs(panel);
  // Must equal the close button's side plus the gap in front of it, both set below, or the tabs
  // would run into the button or stop short of it.
  const float closeRoom = close ? Target() * 1.2f + 8 * s : 0.0f;
  DrawTabs(tabs, s, closeRoom);
  if (close) {
    if (!tabs.empty()) ImGui::SameLine(0, 8 * s);
    const float size = Target() * 1.2f;
    // Without tabs there is nothing to sit beside, so the button is pushed to the card's right
    // edge.
    if (tabs.empty()) ImGui::SetCursorPosX(ImGui::GetWindowContentRegionMax().x - size);
    ImGui::PushID(close);
    if (TapArea("close", {size, size}, true)) close->GetComponent<Button>()->Click();
    ImGui::PopID();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    DrawIcon(ImGui::GetWindowDrawList(), {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, size * 0.9f,
             hud_icon::kClose);
  }
  bool first = true;
  for (GameObject* child : panel.children()) {
    // The close button and the tabs are already drawn above; drawing them here again would give
    // the player each one twice.
    if (child == close || std::find(tabs.begin(), tabs.end(), child) != tabs.end()) continue;
    DrawWidgets(*child, false, first, s);
  }
  ImGui::End();
  PopCardStyle();
}

namespace {

// Paints an object and its children without an ImGui window, so labels take no taps. `skip` is the
// one text left out: the player's credit text, which DrawMoneyCounter shows in its own way.
void DrawLabel(GameObject& o, float s, const Text* skip) {
  if (!o.activeInHierarchy()) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const glm::vec3 p = o.transform().localPosition;
  // Scene positions have y pointing up and the screen has it pointing down, hence the minus: (24,
  // -50) at s = 2 lands at (48, 100).
  const ImVec2 at{p.x * s, -p.y * s};
  if (const Text* t = o.GetComponent<Text>(); t && t != skip && t->enabled() && !t->text().empty()) {
    const float size = static_cast<float>(t->fontSize()) * 0.75f * s;
    const ImVec2 extent = TextExtent(size, t->text());
    DrawBubble(dl, {at.x - 12 * s, at.y - extent.y * 0.5f - 6 * s}, {at.x + extent.x + 12 * s, at.y + extent.y * 0.5f + 6 * s},
               false);
    dl->AddText(ImGui::GetFont(), size, {at.x, at.y - extent.y * 0.5f}, ToImColor(t->color()), t->text().c_str());
  }
  if (const Image* i = o.GetComponent<Image>(); i && i->enabled() && !i->sprite().empty()) {
    if (IsProgressImage(*i)) {
      // A progress bar uses only its object's height on screen and is centred across the width.
      // The inner track is 224 * s wide, so a fill of 0.5 covers 112 * s of it.
      const ImVec2 c{ImGui::GetIO().DisplaySize.x * 0.5f, at.y};
      DrawBubble(dl, {c.x - 120 * s, c.y - 14 * s}, {c.x + 120 * s, c.y + 14 * s}, false);
      dl->AddRectFilled({c.x - 112 * s, c.y - 7 * s}, {c.x - 112 * s + 224 * s * i->fillAmount(), c.y + 7 * s},
                        ToImColor(i->color()), 7 * s);
    } else {
      DrawIcon(dl, Add(at, {24 * s, 0}), 48 * s, i->sprite());
    }
  }
  for (GameObject* child : o.children()) DrawLabel(*child, s, skip);
}

// Null when no object has the tag or when the tagged one has no PlayerController; both callers
// check for it.
PlayerController* FindPlayer(World& world) {
  GameObject* o = world.FindWithTag("Player");
  return o ? o->GetComponent<PlayerController>() : nullptr;
}

}  // namespace

void Hud::DrawScreenCanvases(World& world, float s) {
  std::vector<Canvas*> canvases;
  world.ForEachOfClass<Canvas>([&canvases](Canvas& c) {
    if (c.renderMode == CanvasRenderMode::ScreenSpace) canvases.push_back(&c);
  });
  SortInSceneOrder(canvases);  // equal sorting orders draw in scene order
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const bool upright = screen.y > screen.x;
  // An upright 400 x 800 screen gives panels 376 wide and up to 528 high; a 1280 x 720 one at s =
  // 1 is capped at 600 wide, with about 605 for the height.
  const float width = upright ? screen.x * 0.94f : std::min(screen.x * 0.9f, 600.0f * s);
  const float height = screen.y * (upright ? 0.66f : 0.84f);
  const PlayerController* player = FindPlayer(world);
  const Text* credit = player ? player->_CreditText.Get() : nullptr;
  for (Canvas* canvas : canvases) {
    // Checked at the moment of drawing, so a canvas that a tap in an earlier panel has just
    // switched off is skipped in the same frame.
    if (canvas->renderMode != CanvasRenderMode::ScreenSpace || !canvas->enabled()) continue;
    for (GameObject* top : canvas->gameObject()->children()) {
      if (!top->activeInHierarchy()) continue;
      if (HasButton(*top)) DrawPanel(*top, s, width, height);
      else DrawLabel(*top, s, credit);
    }
  }
}

// [SECTION] The money counter

void Hud::DrawMoneyCounter(World& world, float s) {
  PlayerController* player = FindPlayer(world);
  if (!player || !player->_CreditText.Get()) return;
  const double money = player->GetMoneyAmount();
  // Limits the time step, so a long stall does not end the pulse in one go.
  const float dt = std::clamp(ImGui::GetIO().DeltaTime, 0.0f, 0.1f);
  // A negative value means nothing has been shown yet. That case and spending jump straight to the
  // real amount; only gains are counted up.
  if (_shownMoney < 0 || money < _shownMoney) {
    _shownMoney = money;
  } else if (money > _shownMoney) {
    // A few frames per gain, whatever its size: fast enough to follow, slow enough to see.
    const double step = std::max(1.0, (money - _shownMoney) * std::min(1.0f, dt * 12.0f));
    // The step is a share of the remaining gap but at least 1, so the count does arrive. At 60
    // frames a second the share is 0.2: a gain of 100 moves by 20, then by 16. The min stops it
    // from overshooting. The pulse is renewed on each of these frames and fades over a quarter of
    // a second once the count is done.
    _shownMoney = std::min(money, _shownMoney + step);
    _pulse = 1;
  }
  _pulse = std::max(0.0f, _pulse - dt * 4.0f);

  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  ScreenRect r = HudLayout::MoneyCounter(w, h);
  const glm::vec2 centre = r.centre();
  const float grow = 1.0f + 0.12f * _pulse;
  // Both corners move away from the same centre, so the bubble swells by up to 12% in place.
  r.min = centre + (r.min - centre) * grow;
  r.max = centre + (r.max - centre) * grow;
  // The foreground list is painted over all windows, so the counter stays visible above open
  // cards.
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const float height = r.max.y - r.min.y;
  DrawBubble(dl, {r.min.x, r.min.y}, {r.max.x, r.max.y}, false);
  const glm::vec2 coin = HudLayout::MoneyCoin(w, h);
  DrawIcon(dl, {coin.x, coin.y}, height * 0.95f * grow, hud_icon::kCoin);
  const std::string amount = NumberTool::DoubleToKMB(_shownMoney, 2);
  const float size = 34 * s * grow;
  const ImVec2 e = TextExtent(size, amount);
  const float left = r.min.x + height + 6 * s;
  dl->AddText(ImGui::GetFont(), size, {left + (r.max.x - left - e.x) * 0.5f - 8 * s, centre.y - e.y * 0.5f},
              _pulse > 0.5f ? kGo : kInk, amount.c_str());
}

// [SECTION] The top band and the shop's progress

void Hud::DrawTopBar(World& world, float /*uiScale*/) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  if (h > w) {
    const ScreenRect band = HudLayout::TopBar(w, h);
    // The corners go clockwise from the top left, so the two equal pairs make a gradient from top
    // to bottom.
    dl->AddRectFilledMultiColor({band.min.x, band.min.y}, {band.max.x, band.max.y}, IM_COL32(38, 70, 83, 255),
                                IM_COL32(38, 70, 83, 255), IM_COL32(42, 157, 143, 255), IM_COL32(42, 157, 143, 255));
  }
  int bought = 0, placed = 0, area = 0;
  world.ForEachDerived<MachineCell>(
      [&](const MachineCell& m) {
        // Cells without a type count neither as placed nor as bought. The area shown is the
        // highest group id among the active machines.
        if (m.Type == MachineType::Null) return;
        ++placed;
        if (m.LockState() != MachineLockState::Active) return;
        ++bought;
        area = std::max(area, static_cast<int>(m.GroupId));
      },
      true);
  // Also keeps the division below from having a zero divisor.
  if (placed == 0) return;
  const ScreenRect bar = HudLayout::ProgressBar(w, h);
  const float height = bar.max.y - bar.min.y;
  const float fill = static_cast<float>(bought) / static_cast<float>(placed);
  ImDrawList* fg = ImGui::GetForegroundDrawList();
  fg->AddRectFilled({bar.min.x, bar.min.y}, {bar.max.x, bar.max.y}, IM_COL32(20, 24, 28, 110), height * 0.5f);
  // The filled part is at least as wide as it is high, so its round ends keep their shape even
  // with nothing bought. With 3 of 12 bought it covers a quarter of the bar.
  fg->AddRectFilled({bar.min.x, bar.min.y}, {bar.min.x + std::max(height, (bar.max.x - bar.min.x) * fill), bar.max.y},
                    IM_COL32(255, 195, 0, 255), height * 0.5f);
  const std::string words = "Area " + std::to_string(std::max(area, 1)) + "   " + std::to_string(bought) + "/" +
                            std::to_string(placed);
  CentredText(fg, {bar.min.x, bar.min.y}, {bar.max.x, bar.max.y}, height * 0.8f, IM_COL32_WHITE, words);
}

// [SECTION] Welcome back

void Hud::DrawWelcomeBack(World& world, float s) {
  // _welcomeCredit is negative until the piles have been counted, positive while the card is open,
  // and 0 once there is nothing to show or it was dismissed. The count therefore happens only
  // once.
  if (_welcomeCredit < 0) {
    // The online machine lays out what it earned while the game was closed at start-up.
    int credit = 0;
    world.ForEachDerived<OnlineMachine>([&credit](const OnlineMachine& m) {
      for (const Money* note : m.PileObjects()) credit += note->Amount;
    });
    _welcomeCredit = credit;
  }
  if (_welcomeCredit <= 0) return;
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos({screen.x * 0.5f, screen.y * 0.45f}, ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::SetNextWindowSize({std::min(screen.x * 0.86f, 460 * s), 0}, ImGuiCond_Always);
  PushCardStyle(s);
  ImGui::Begin("##welcome", nullptr, kCard);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float width = ImGui::GetContentRegionAvail().x;
  const ImVec2 top = ImGui::GetCursorScreenPos();
  DrawIcon(dl, {top.x + width * 0.5f, top.y + 48 * s}, 96 * s, hud_icon::kGift);
  CentredText(dl, {top.x, top.y + 100 * s}, {top.x + width, top.y + 136 * s}, 32 * s, kInk, "Welcome back!");
  CentredText(dl, {top.x, top.y + 140 * s}, {top.x + width, top.y + 168 * s}, 20 * s, kMuted,
              "While you were away your shop earned");
  const std::string amount = NumberTool::DoubleToKMB(_welcomeCredit, 2);
  const ImVec2 e = TextExtent(40 * s, amount);
  // Coin and amount are centred as one group, with 52 * s kept for the coin: in a width of 400 at
  // s = 1, an amount 100 wide gives left = 124, and the text runs from 176 to 276.
  const float left = top.x + (width - e.x - 52 * s) * 0.5f;
  DrawIcon(dl, {left + 22 * s, top.y + 200 * s}, 44 * s, hud_icon::kCoin);
  dl->AddText(ImGui::GetFont(), 40 * s, {left + 52 * s, top.y + 200 * s - e.y * 0.5f}, kGo, amount.c_str());
  // Reserves the space of everything painted above, so that the button lands below it.
  ImGui::Dummy({width, 236 * s});
  // Zero closes the card for good; no money is paid out here.
  if (CardButton("collect", "Collect", {-1, Target() * 1.25f}, kGo)) _welcomeCredit = 0;
  ImGui::End();
  PopCardStyle();
}

// [SECTION] Pause and settings

void Hud::Pause(World& world) {
  // A second call while paused would save the 0 set below as the speed to return to, and Resume
  // would leave the game frozen.
  if (_paused) return;
  _paused = true;
  _savedTimeScale = world.time().timeScale;
  world.time().timeScale = 0;
}

void Hud::Resume(World& world) {
  if (!_paused) return;
  _paused = false;
  // Restores the speed found at the pause: a game running at 2 goes to 0 and back to 2.
  world.time().timeScale = _savedTimeScale;
}

namespace {

// One settings row: icon, words and an on/off switch; the whole row is the tap target.
void SwitchRow(const char* id, const char* icon, const char* words, bool& on, float s) {
  const float width = ImGui::GetContentRegionAvail().x, height = Target() * 1.2f;
  // Flipped before anything is painted, so the row shows its new state in the same frame.
  if (TapArea(id, {width, height}, true)) on = !on;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  dl->AddRectFilled(min, max, kRowFill, 16 * s);
  DrawIcon(dl, {min.x + 34 * s, (min.y + max.y) * 0.5f}, 40 * s, icon);
  const ImVec2 e = TextExtent(22 * s, words);
  dl->AddText(ImGui::GetFont(), 22 * s, {min.x + 66 * s, (min.y + max.y - e.y) * 0.5f}, kInk, words);
  // The track's middle is 48 * s from the right edge, and the knob sits 14 * s to either side of
  // it.
  const ImVec2 knobCentre{on ? max.x - 34 * s : max.x - 62 * s, (min.y + max.y) * 0.5f};
  dl->AddRectFilled({max.x - 82 * s, knobCentre.y - 16 * s}, {max.x - 14 * s, knobCentre.y + 16 * s},
                    on ? kGo : kMuted, 16 * s);
  dl->AddCircleFilled(knobCentre, 13 * s, IM_COL32_WHITE);
}

// The volume row: a track as tall as a switch row, dragged by a round knob, with the volume
// written on it. [in,out] volume: 0..1, shown and dragged as a whole percent.
void VolumeRow(float& volume, float s) {
  const float height = Target() * 1.2f;
  ImGui::PushStyleColor(ImGuiCol_FrameBg, kRowFill);
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(228, 234, 242, 255));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(218, 226, 236, 255));
  ImGui::PushStyleColor(ImGuiCol_SliderGrab, kGo);
  ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, kGo);
  ImGui::PushStyleColor(ImGuiCol_Text, kInk);
  // ImGui makes a slider as tall as the font plus twice the vertical padding, so a height of 60
  // with a font of 20 needs a padding of 20. The max keeps it from going negative when the font is
  // taller than the row.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {14 * s, std::max(0.0f, (height - ImGui::GetFontSize()) * 0.5f)});
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 16 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 30 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_GrabRounding, 14 * s);
  ImGui::SetNextItemWidth(-1);
  // The slider works on a copy in whole percent, and volume is written only when the player moves
  // it; just showing a value of 0.456 as 46% leaves it as it is.
  int percent = VolumePercent(volume);
  if (ImGui::SliderInt("##volume", &percent, 0, 100, "Volume %d%%", ImGuiSliderFlags_AlwaysClamp))
    volume = static_cast<float>(percent) / 100.0f;
  NoteTapTarget();
  ImGui::PopStyleVar(4);
  ImGui::PopStyleColor(6);
}

}  // namespace

void Hud::DrawSettings(World& world, PlayerSettings& settings, float s) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  const ScreenRect pause = HudLayout::PauseButton(static_cast<int>(screen.x), static_cast<int>(screen.y));
  ImGui::SetNextWindowPos({pause.min.x, pause.min.y});
  // Without padding the button starts exactly at the window's corner, so its tap area matches the
  // rectangle that HudLayout gives.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::Begin("##pause", nullptr, kOverlay | ImGuiWindowFlags_AlwaysAutoResize);
  const float size = pause.max.x - pause.min.x;
  if (TapArea("pause", {size, size}, true)) {
    if (_paused) Resume(world);
    else Pause(world);
  }
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddCircleFilled({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f + 3 * s},
                                              size * 0.42f, IM_COL32(20, 24, 28, 60));
  DrawIcon(ImGui::GetWindowDrawList(), {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, size,
           _paused ? hud_icon::kClose : hud_icon::kPause);
  ImGui::End();
  ImGui::PopStyleVar();
  // Tested after the button, so a tap opens or closes the card within the same frame.
  if (!_paused) return;

  ImGui::SetNextWindowPos({screen.x * 0.5f, screen.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::SetNextWindowSize({std::min(screen.x * 0.9f, 460.0f * s), 0}, ImGuiCond_Always);
  PushCardStyle(s);
  ImGui::Begin("Settings", nullptr, kCard);
  const ImVec2 top = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  CentredText(ImGui::GetWindowDrawList(), top, {top.x + width, top.y + 44 * s}, 30 * s, kInk, "Settings");
  ImGui::Dummy({width, 44 * s});
  SwitchRow("sound", hud_icon::kSound, "Sound", settings.sound, s);
  SwitchRow("music", hud_icon::kMusic, "Music", settings.music, s);
  if (settings.canVibrate) SwitchRow("vibration", hud_icon::kVibrate, "Vibration", settings.vibration, s);
  // With both sound and music off there is nothing for the volume to act on, so the slider is
  // shown but cannot be dragged.
  ImGui::BeginDisabled(!settings.sound && !settings.music);
  VolumeRow(settings.volume, s);
  ImGui::EndDisabled();
  if (settings.canFullscreen) SwitchRow("fullscreen", hud_icon::kShop, "Fullscreen", settings.fullscreen, s);
  // An optional callback; while none is set, the section and its heading are left out.
  if (_saveTools) {
    // The saved-game tools (download, upload) of platforms that have files to offer.
    ImGui::Spacing();
    ImGui::TextUnformatted("Saved game");
    _saveTools(s);
  }
  ImGui::Spacing();
  if (CardButton("resume", "Resume", {-1, Target() * 1.25f}, kGo)) Resume(world);
  ImGui::End();
  PopCardStyle();
}

// Clamps first, then rounds to the nearest percent: 0.456 gives 46 where a plain cast would give
// 45, and 1.3 gives 100.
int VolumePercent(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)); }

// Returns a copy, which stays valid when the next Draw empties the shared list.
std::vector<ScreenRect> Hud::tapTargets() const { return TapTargets(); }

void Hud::Draw(World& world, PlayerSettings& settings, float uiScale) {
  // Has to come before the drawing calls below, since their icons are looked up through this
  // source.
  SetIconSource(&Resources::Of(world));
  TapTargets().clear();
  ++_frames;
  DrawTopBar(world, uiScale);
  DrawScreenCanvases(world, uiScale);
  DrawMoneyCounter(world, uiScale);
  // The first frame is skipped because the earnings are counted only once: a count made before the
  // piles are laid out would store 0 and the card would not appear.
  if (_frames > 1) DrawWelcomeBack(world, uiScale);
  DrawSettings(world, settings, uiScale);
}

}  // namespace suds
