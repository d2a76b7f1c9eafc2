/*
 * Builds the card of results shown over an overlay and hands its texts to a ResultsCard component.
 * The visible tree is a full-screen dim layer with a fixed-size panel on it, and the panel's texts
 * are placed in the panel's own units. The texts are made without words, and the component holds
 * pointers to them for filling in later. The card starts hidden.
 */
#include "scenes/play_results_card.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "play/results_card.h"
#include "scenes/play_scene_ui.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using play_ui::AddImage;
using play_ui::AddText;
using play_ui::Ui;

constexpr Color kPanel{0.11f, 0.08f, 0.2f, 1.f};
constexpr Color kEdge{1.f, 0.55f, 0.2f, 1.f};
constexpr Color kGold{1.f, 0.84f, 0.35f, 1.f};
constexpr Color kSoft{0.8f, 0.78f, 0.9f, 1.f};
// Sick, Good, Bad, Shit: the rating popups' colours.
constexpr Color kRatingColours[4] = {{0.35f, 0.85f, 1.f, 1}, {0.45f, 0.9f, 0.45f, 1}, {1.f, 0.7f, 0.3f, 1}, {0.85f, 0.45f, 0.5f, 1}};

// `centre` is measured from the parent's bottom-left corner.
engine::Text* CardText(engine::Transform& parent, const char* name, Vector2 centre, Vector2 size, int fontSize,
                       TextAnchor align, Color color = Color::White(), bool bold = false) {
  GameObject* go = GameObject::Create(name, &parent);
  Ui(go, {0, 0}, centre, size);
  engine::Text* t = AddText(go, fontSize, align, color);
  t->bold = bold;
  return t;
}

}  // namespace

ResultsCard* BuildResultsCard(GameObject& overlay) {
  GameObject* root = GameObject::Create("Results Card", &overlay.transform());
  engine::RectTransform::Of(*root)->Stretch();
  AddImage(root, Color{0.02f, 0.01f, 0.05f, 0.72f});

  // The panel: 760 by 470 in the middle of the screen, its own units from its bottom-left.
  GameObject* panel = GameObject::Create("Panel", &root->transform());
  Ui(panel, {0.5f, 0.5f}, {0, 0}, {760, 470});
  AddImage(panel, kPanel);
  GameObject* edge = GameObject::Create("Edge", &panel->transform());
  // Anchored to the panel's top middle and centred 6 below it, so the 12 unit strip lies just
  // inside the panel.
  Ui(edge, {0.5f, 1}, {0, -6}, {760, 12});
  AddImage(edge, kEdge);
  engine::Transform& p = panel->transform();

  // The component goes on the overlay and not on the card's root, so hiding the root does not
  // switch off the component that has to show it.
  auto* card = overlay.AddComponent<ResultsCard>();
  card->card = root;
  // x 380 is half the panel's 760, so a 700 wide text leaves 30 units on either side.
  card->heading = CardText(p, "Heading", {380, 412}, {700, 60}, 46, TextAnchor::MiddleCenter, kGold, true);
  card->caption = CardText(p, "Caption", {380, 362}, {700, 36}, 24, TextAnchor::MiddleCenter, Color::White(), true);
  card->tracks = CardText(p, "Tracks", {380, 330}, {700, 30}, 18, TextAnchor::MiddleCenter, kSoft);

  // Left: the song's figures; right: the ratings, each in its popup's colour.
  for (int i = 0; i < 8; ++i) {
    const bool right = i >= 4;
    // Four rows, 52 apart, at y 274, 222, 170 and 118. For i = 6 the column is the right one, the
    // row is 170 and the colour is kRatingColours[2].
    const float y = 274.f - 52.f * float(i % 4);
    const float x = right ? 430.f : 60.f;
    const Color labelColour = right ? kRatingColours[i - 4] : kSoft;
    card->labels.push_back(
        CardText(p, "Label", {x + 110, y}, {220, 44}, 26, TextAnchor::MiddleLeft, labelColour, right));
    // Label and value are pushed in the same pass, so equal indices belong together. Their
    // rectangles share x + 110 to x + 220: the label grows from the left and the value from the
    // right, so long wording needs checking against that space.
    card->values.push_back(CardText(p, "Value", {x + 200, y}, {180, 44}, 28, TextAnchor::MiddleRight, Color::White(), true));
  }
  card->footer = CardText(p, "Footer", {380, 34}, {700, 32}, 20, TextAnchor::MiddleCenter, kSoft);
  root->SetActive(false);
  return card;
}

}  // namespace Gloamreel
