/*
 * Builds the chart editor's fixed grid and the recipe for its pages. BuildGrid draws the parts
 * that stay the same and returns the transforms its caller needs to add pages and move the
 * playhead. PageTemplate makes a SectionId with four lanes of step toggles; when a toggle changes,
 * its lane updates its list and then the section manager is told of the change. Both halves take
 * their positions from RowY and LaneX, which is what keeps the toggles lined up with the bands
 * beneath them.
 */
#include "scenes/chart_editor_page.h"

#include <array>
#include <memory>
#include <string>

#include "editors/create_section.h"
#include "editors/section_id.h"
#include "editors/section_menager.h"
#include "editors/toggle_hold_note.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "scenes/play_scene_art.h"

namespace Gloamreel::chart_editor {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};
constexpr Color kBand{0.13f, 0.11f, 0.2f, 1}, kBeatBand{0.19f, 0.16f, 0.29f, 1};
constexpr Color kDot{0.52f, 0.5f, 0.66f, 1};

// A rectangle of `size` centred at `centre` from its parent's lower-left corner.
RectTransform* Place(GameObject* go, Vector2 centre, Vector2 size) {
  auto* r = RectTransform::Of(*go);
  r->Set({0, 0}, {0, 0}, centre, size);
  return r;
}

// Raycasts are off so that decoration never takes a click meant for a step's hit area.
engine::Image* Fill(GameObject* go, Color c) {
  auto* image = go->AddComponent<engine::Image>();
  image->color = c;
  image->raycastTarget = false;
  return image;
}

// Row k's centre, from the bottom of the grid.
float RowY(int k) { return kGridSize.y - kRowPitch * (float(k) + 0.5f); }
// Lane 0 is centred on 42 and lane 3 on 294 of the 336-unit width.
float LaneX(int lane) { return kLaneWidth * (float(lane) + 0.5f); }

// One hold marker of a lane: a length of the lane's hold bar.
engine::Prefab MarkerTemplate(int lane) {
  const PlaySceneArt& art = PlaySceneArt::Get();
  // Held by value in the recipe below, so the sprite stays alive as long as the template does.
  std::shared_ptr<engine::Sprite> bar = art.hold[std::size_t(lane)];
  const Color tint{1, 1, 1, art.fromSheet ? 0.9f : 1.f};
  return engine::Prefab{std::string("Hold Marker ") + kLaneNames[lane], [bar, tint](GameObject& root) {
                          auto* r = RectTransform::Of(root);
                          // One row high, matching the markerStep set in AddStep, so that stacked
                          // markers join into an unbroken bar.
                          r->sizeDelta = {20, kRowPitch};
                          auto* image = root.AddComponent<engine::Image>();
                          image->sprite = bar;
                          image->color = tint;
                          image->raycastTarget = false;
                        }};
}

// Step k of a lane: a transparent hit area, a small dot, and the lane's arrow shown when on.
void AddStep(GameObject& laneObject, CreateSectionLane& lane, int laneIndex, int k, const engine::Prefab& marker) {
  const PlaySceneArt& art = PlaySceneArt::Get();
  GameObject* step = GameObject::Create("Step " + std::to_string(k), &laneObject.transform());
  Place(step, {kLaneWidth / 2, RowY(k)}, {kLaneWidth, kRowPitch});
  // Fully transparent but still a raycast target, unlike the dot and the note, so the whole cell
  // is clickable.
  auto* hit = step->AddComponent<engine::Image>();
  hit->color = {0, 0, 0, 0};
  GameObject* dotGo = GameObject::Create("Dot", &step->transform());
  Place(dotGo, {kLaneWidth / 2, kRowPitch / 2}, {10, 10});
  engine::Image* dot = Fill(dotGo, kDot);
  GameObject* noteGo = GameObject::Create("Note", &step->transform());
  Place(noteGo, {kLaneWidth / 2, kRowPitch / 2}, {kRowPitch - 2, kRowPitch - 2});
  engine::Image* note = Fill(noteGo, Color::White());
  note->sprite = art.note[std::size_t(laneIndex)];
  note->preserveAspect = true;

  auto* toggle = step->AddComponent<engine::Toggle>();
  // State colours go to the dot because the hit image is invisible; the note is the graphic shown
  // when the step is on.
  toggle->targetGraphic = dot;
  toggle->graphic = note;
  toggle->colors.normalColor = {0.8f, 0.8f, 0.8f, 1};
  toggle->colors.highlightedColor = {1.6f, 1.6f, 1.6f, 1};
  toggle->colors.selectedColor = {1.2f, 1.2f, 1.2f, 1};
  // Switched off without an event and before the subscription, so building a page neither updates
  // the lane's list nor marks the chart as changed.
  toggle->SetIsOnWithoutNotify(false);
  // The lane is held through a Ref and checked on each change, and the section manager is looked
  // up at that moment, so the callback does nothing for whichever is gone.
  engine::Ref<CreateSectionLane> laneRef = &lane;
  toggle->onValueChanged.Subscribe(*step, [laneRef](bool) {
    if (CreateSectionLane* l = laneRef.Get()) l->UpdateList();
    if (SectionMenager* pages = SectionMenager::instance.Get()) pages->MarkChanged();
  });
  auto* hold = step->AddComponent<ToggleHoldNote>();
  hold->toggle = toggle;
  hold->holdNoteThing = marker;
  hold->markerStep = kRowPitch;
}

// Lane is the component type for one direction; AddStep sees it only as a CreateSectionLane, so
// the four directions share the step code.
template <class Lane>
Lane* AddLane(GameObject& page, SectionId& id, int laneIndex, const engine::Prefab& marker) {
  GameObject* go = GameObject::Create(kLaneNames[laneIndex], &page.transform());
  Place(go, {LaneX(laneIndex), kGridSize.y / 2}, {kLaneWidth, kGridSize.y});
  auto* lane = go->AddComponent<Lane>();
  lane->id = &id;
  for (int k = 0; k < kSteps; ++k) AddStep(*go, *lane, laneIndex, k, marker);
  return lane;
}

}  // namespace

Grid BuildGrid(engine::Transform* canvas) {
  Grid grid;
  GameObject* root = GameObject::Create("Grid", canvas);
  Place(root, kGridCentre, kGridSize);
  grid.root = &root->transform();
  // Rows in bands: the first step of every beat lighter, so the beats read at a glance.
  for (int k = 0; k < kSteps; ++k) {
    GameObject* band = GameObject::Create("Row " + std::to_string(k), &root->transform());
    // Two units less than the pitch, which leaves a thin gap between rows.
    Place(band, {kGridSize.x / 2, RowY(k)}, {kGridSize.x, kRowPitch - 2});
    Fill(band, k % 4 == 0 ? kBeatBand : kBand);
  }
  // Starts at 1 because only inner borders are drawn, at 84, 168 and 252.
  for (int lane = 1; lane < 4; ++lane) {
    GameObject* line = GameObject::Create("Lane Line", &root->transform());
    Place(line, {kLaneWidth * float(lane), kGridSize.y / 2}, {2, kGridSize.y});
    Fill(line, {0.05f, 0.04f, 0.09f, 1});
  }
  // The bar over the step the music is in (under the notes).
  GameObject* bar = GameObject::Create("Playhead", &root->transform());
  grid.playhead = RectTransform::Of(*bar);
  // Anchored to the grid's centre, not its lower-left corner as Place does, so y = 0 is the middle
  // of the grid.
  grid.playhead->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kGridSize.x, kRowPitch});
  Fill(bar, {1.f, 0.82f, 0.25f, 0.35f});
  bar->SetActive(false);
  // Converts to that centred origin: 527 - 272 = 255. Row k is then at 255 - 34 * k, down to -255
  // for row 15.
  grid.firstRowY = RowY(0) - kGridSize.y / 2;

  // Created after the bands, lines and playhead, so the notes are drawn over them.
  GameObject* pages = GameObject::Create("Pages", &root->transform());
  RectTransform::Of(*pages)->Stretch();
  // A hold that runs past the last step is cut at the bottom of the grid.
  pages->AddComponent<engine::RectMask2D>();
  grid.pages = &pages->transform();

  // The lane heads (the receptors) above the grid, the step numbers beside it.
  const PlaySceneArt& art = PlaySceneArt::Get();
  for (int lane = 0; lane < 4; ++lane) {
    GameObject* head = GameObject::Create(std::string(kLaneNames[lane]) + " Head", &root->transform());
    Place(head, {LaneX(lane), kGridSize.y + 26}, {40, 40});
    // Sheet receptors keep their own colours under white; without a sheet the note picture is
    // tinted with the lane's colour instead.
    engine::Image* image = Fill(head, art.fromSheet ? Color::White() : art.laneColor[std::size_t(lane)]);
    image->sprite = art.fromSheet ? art.receptor[std::size_t(lane)] : art.note[std::size_t(lane)];
    image->preserveAspect = true;
  }
  for (int k = 0; k < kSteps; ++k) {
    GameObject* number = GameObject::Create("Step Number " + std::to_string(k), &root->transform());
    // A negative x puts the number outside the grid, from -40 to -4, right-aligned towards the
    // rows.
    Place(number, {-22, RowY(k)}, {36, kRowPitch});
    auto* t = number->AddComponent<engine::Text>();
    t->text = std::to_string(k);
    t->fontSize = 15;
    t->bold = k % 4 == 0;
    t->alignment = engine::TextAnchor::MiddleRight;
    t->color = k % 4 == 0 ? Color{0.95f, 0.92f, 1, 1} : Color{0.6f, 0.58f, 0.7f, 1};
    t->raycastTarget = false;
  }
  return grid;
}

engine::Prefab PageTemplate() {
  // The marker templates are built once and copied into the recipe, so later pages do not look the
  // art up again for them.
  std::array<engine::Prefab, 4> markers;
  for (int lane = 0; lane < 4; ++lane) markers[std::size_t(lane)] = MarkerTemplate(lane);
  return engine::Prefab{"Section Page", [markers](GameObject& root) {
                          // Has to come before the components are added, or they would be added to
                          // an active object.
                          root.SetActive(false);
                          RectTransform::Of(root)->Stretch();
                          // Comes before the lanes, since each lane keeps a pointer to it; the
                          // lanes are then stored back in it.
                          auto* id = root.AddComponent<SectionId>();
                          id->sectionLeft = AddLane<CreateSectionLeft>(root, *id, 0, markers[0]);
                          id->sectionDown = AddLane<CreateSectionDown>(root, *id, 1, markers[1]);
                          id->sectionUp = AddLane<CreateSectionUp>(root, *id, 2, markers[2]);
                          id->sectionRight = AddLane<CreateSectionRight>(root, *id, 3, markers[3]);
                        }};
}

}  // namespace Gloamreel::chart_editor
