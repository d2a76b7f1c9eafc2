/*
 * Builds the pause screen as one overlay that is returned switched off. A PauseScreen component on
 * its root is given the texts, the list with its layout group, and the scroll sound. The links run
 * both ways: the screen keeps the items in order, and each item points back to the screen and
 * knows its own number. The on-screen buttons do nothing themselves but call the screen's ClickUp,
 * ClickDown and ClickOk.
 */
#include "scenes/play_pause_menu.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "play/load_song.h"
#include "play/pause_item.h"
#include "play/pause_screen.h"
#include "scenes/art_button.h"
#include "scenes/play_scene_ui.h"
#include "scenes/stock_sounds.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using play_ui::AddText;
using play_ui::Ui;

// A text of the pause screen (clicks go through it).
engine::Text* Label(GameObject* go, const std::string& text, int size, engine::TextAnchor align,
                    Color color = Color::White()) {
  engine::Text* t = AddText(go, size, align, color);
  t->text = text;
  return t;
}

// Row height and scroll distance have to stay equal, or the highlighted row drifts away from
// mid-height with each move.
constexpr float kItemHeight = 208;  // one scroll move: 26 steps of 8 units
// The position in this array becomes the item's id (0 resumes, 1 restarts, 2 exits, by their
// labels), so reordering the names also changes the ids.
const char* kPauseItems[3] = {"Resume", "Restart Song", "Exit to Menu"};

engine::Button* SmallButton(GameObject* parent, const char* name, const char* label, const char* picture,
                            Vector2 position) {
  auto* b = ArtButton(&parent->transform(), name, label, picture, {96, 96});
  // Places the button again, now anchored to the parent's bottom-right corner, which is why the x
  // positions are negative.
  Ui(&b->gameObject(), {1, 0}, position, {96, 96});
  return b;
}

}  // namespace

GameObject* BuildPauseMenu(engine::Transform& parent, LoadSong& song) {
  GameObject* pause = GameObject::Create("Pause Screen", &parent);
  engine::RectTransform::Of(*pause)->Stretch();
  auto* dim = pause->AddComponent<engine::Image>();
  dim->color = Color{0.02f, 0.01f, 0.05f, 0.7f};
  dim->raycastTarget = false;
  auto* menu = pause->AddComponent<PauseScreen>();
  // Copied once, here, so the song's blackFade must be set before the menu is built.
  menu->blackFade = song.blackFade;

  GameObject* title = GameObject::Create("Paused", &pause->transform());
  Ui(title, {1, 1}, {-40, -30}, {500, 70}, {1, 1});
  Label(title, "PAUSED", 54, engine::TextAnchor::UpperRight, Color{1, 0.86f, 0.35f, 1});
  GameObject* songText = GameObject::Create("Song Text", &pause->transform());
  Ui(songText, {1, 1}, {-40, -104}, {700, 36}, {1, 1});
  menu->SongText = Label(songText, "", 26, engine::TextAnchor::UpperRight);
  GameObject* modeText = GameObject::Create("Mode Text", &pause->transform());
  Ui(modeText, {1, 1}, {-40, -142}, {700, 36}, {1, 1});
  menu->ModeText = Label(modeText, "", 26, engine::TextAnchor::UpperRight);

  // The list: the highlighted item sits at mid-height; the top padding scrolls the others by.
  GameObject* contents = GameObject::Create("Contents", &pause->transform());
  engine::RectTransform::Of(*contents)->Stretch(90, 0, 500, 0);
  auto* layout = contents->AddComponent<engine::VerticalLayoutGroup>();
  // 360 is half the 720 unit canvas height, so the padding is 360 - 104 = 256. The first row then
  // spans 256 to 464, with its middle at 360.
  layout->padding.top = int(360 - kItemHeight / 2);
  // The layout group must neither set nor spread the heights, so that each row keeps the
  // kItemHeight given below.
  layout->childControlHeight = false;
  layout->childForceExpandHeight = false;
  layout->childAlignment = engine::TextAnchor::UpperLeft;
  menu->contents = contents;
  menu->layoutGroup = layout;
  for (int id = 0; id < 3; ++id) {
    GameObject* row = GameObject::Create(kPauseItems[id], &contents->transform());
    engine::RectTransform::Of(*row)->sizeDelta = {600, kItemHeight};
    auto* item = row->AddComponent<PauseItem>();
    // Despite its name, this field points to the pause screen.
    item->freeplay = menu;
    item->id = id;
    item->text = Label(row, kPauseItems[id], 52, engine::TextAnchor::MiddleLeft);
    item->text->bold = true;
    // Pushed in id order, so an item's index in the list equals its id.
    menu->items.push_back(item);
  }

  auto* scroll = pause->AddComponent<engine::AudioSource>();
  scroll->SetClip(StockSound("menu_scroll", 0.1));
  menu->scrollSound = scroll;

  // On-screen buttons for touch and mouse.
  engine::Ref<PauseScreen> ref = menu;
  // The callbacks hold a checked Ref and not a bare pointer, so a click that comes after the
  // screen is gone does nothing. Up and Down are 110 apart, which leaves 14 units between the 96
  // unit buttons, and OK sits halfway at 275.
  SmallButton(pause, "Up Button", "Up", "Button Up", {-180, 330})->onClick.Subscribe([ref] {
    if (ref) ref->ClickUp();
  });
  SmallButton(pause, "Down Button", "Down", "Button Down", {-180, 220})->onClick.Subscribe([ref] {
    if (ref) ref->ClickDown();
  });
  SmallButton(pause, "Ok Button", "OK", "Button OK", {-70, 275})->onClick.Subscribe([ref] {
    if (ref) ref->ClickOk();
  });
  GameObject* hint = GameObject::Create("Keys", &pause->transform());
  Ui(hint, {0, 1}, {40, -30}, {900, 30}, {0, 1});
  Label(hint, "Up/Down: choose    Space: select    Return or Esc: resume", 20, engine::TextAnchor::UpperLeft,
        Color{0.8f, 0.8f, 0.88f, 1});

  pause->SetActive(false);
  return pause;
}

}  // namespace Gloamreel
