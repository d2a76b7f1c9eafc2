/*
 * Builds the chart editor out of game objects and wires its components together; after that, the
 * code here runs only inside click and selection handlers. BuildChartEditorScene calls the panel
 * builders in an order that matters: the song panel makes the ExportSong that the navigator needs,
 * and the grid supplies parents and measures to the hold panel and the navigator. The song panel
 * and the navigator share one tempo field. Handlers hold an engine::Ref to their component and
 * test it first, so a click that comes after the component has gone does nothing.
 */
#include "scenes/chart_editor_scene.h"

#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "editors/chart_editor_files.h"
#include "editors/export_song.h"
#include "editors/hold_note_menu.h"
#include "editors/leave_prompt.h"
#include "editors/section_menager.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "scenes/chart_editor_page.h"
#include "scenes/menu_widgets.h"

namespace Gloamreel {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using menu_scene::Label;
using menu_scene::Node;
using menu_scene::Panel;
using menu_scene::TextButton;
namespace palette = menu_scene::palette;

constexpr Color kHint{0.78f, 0.76f, 0.88f, 1};

// A label on the left and an input field beside it.
engine::InputField* Field(Transform* parent, const std::string& name, const std::string& label, float y,
                          engine::InputField::ContentType type) {
  // The field is anchored to the parent's bottom-left corner, so a larger y is higher up: the song
  // panel's rows at 586, 542 and 498 run downwards, 44 apart. It uses the same x of 295 and the
  // same 270 by 36 size as the Music dropdown; change one and the other has to follow to keep the
  // column straight.
  Label(parent, name + " Label", label, 18, {95, y}, {140, 36}, TextAnchor::MiddleLeft, palette::kSoftText);
  engine::InputField* field = engine::UIFactory::CreateInputField(parent, name, label, {270, 36});
  engine::RectTransform::Of(field->gameObject())->Set({0, 0}, {0, 0}, {295, y}, {270, 36});
  field->contentType = type;
  return field;
}

// Passes its arguments on to Label with two of them swapped: here the colour comes before the
// alignment, in Label after it. The defaults make a left-aligned hint, so a caller that wants
// another alignment has to give the colour as well.
engine::Text* Line(Transform* parent, const std::string& name, const std::string& text, int size, Vector2 centre,
                   Vector2 extent, Color color = kHint, TextAnchor align = TextAnchor::MiddleLeft, bool bold = false) {
  return Label(parent, name, text, size, centre, extent, align, color, bold);
}

// The song panel: the music to open, the chart's title, tempo and scroll speed, the statistics.
ExportSong* BuildSongPanel(Transform* canvas) {
  Panel(canvas, "Song Panel", {226, 378}, {420, 652});
  Line(canvas, "Title", "CHART EDITOR", 30, {226, 680}, {400, 40}, palette::kGold, TextAnchor::MiddleCenter, true);

  // The name is taken from SectionMenager because the navigator searches for the song by it; a
  // different name here would break that lookup.
  GameObject* debug = GameObject::Create(SectionMenager::kDebugMenuName, canvas);
  auto* song = debug->AddComponent<ExportSong>();
  song->inst = GameObject::Create("Inst", &debug->transform())->AddComponent<engine::AudioSource>();
  song->voices = GameObject::Create("Voices", &debug->transform())->AddComponent<engine::AudioSource>();

  // The music: every song of the catalogue; choosing one opens the editor on it.
  Line(canvas, "Music Label", "Music", 19, {90, 632}, {130, 36}, palette::kSoftText);
  const auto& songs = SongCatalogue::Game().songs();
  // Null when the song to load is not in the catalogue, which the list below has to allow for.
  const CatalogueRow* opened = SongCatalogue::Game().FindSong(GlobalDataSfutt::songNameToLoad, GlobalDataSfutt::songPath);
  std::vector<std::string> options;
  // rowOf[i] is the catalogue row behind option i, or -1 for an entry that has none, so the two
  // vectors must grow together. With a known song, options and rows match one to one; with an
  // unknown one they are shifted by one. For two catalogue songs rowOf is then {-1, 0, 1}, and
  // picking option 2 opens row 1.
  std::vector<int> rowOf;
  // The open song still needs an entry, or the dropdown would name a different song than the one
  // being edited.
  if (!opened) {
    options.push_back("(" + GlobalDataSfutt::songNameToLoad + ")");
    rowOf.push_back(-1);
  }
  int chosen = 0;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    // Compares addresses, which works because songs is a reference to the catalogue's own list; a
    // copy would not match. The size is read before the push below, so it is the index this song
    // is about to get.
    if (&songs[i] == opened) chosen = int(options.size());
    options.push_back(songs[i].mod.empty() ? songs[i].title : songs[i].title + "  (" + songs[i].mod + ")");
    rowOf.push_back(int(i));
  }
  engine::Dropdown* music = engine::UIFactory::CreateDropdown(canvas, "Music", options, {270, 36});
  engine::RectTransform::Of(music->gameObject())->Set({0, 0}, {0, 0}, {295, 632}, {270, 36});
  music->maxVisibleItems = 12;
  // A long title (a mod's song, with its mod's name) is shown whole in a smaller size.
  music->minCaptionFontSize = 12;
  // Set silently, and before the handler is attached, so that showing the open song does not count
  // as choosing it.
  music->SetValueWithoutNotify(chosen);
  engine::Ref<ExportSong> songRef = song;
  // rowOf is captured by value, since the local vector is gone by the time a choice is made. A
  // value outside the list, or the entry with row -1, is ignored.
  music->onValueChanged.Subscribe(*music, [songRef, rowOf](int v) {
    if (v >= 0 && v < int(rowOf.size()) && rowOf[std::size_t(v)] >= 0)
      if (ExportSong* s = songRef.Get()) s->OpenSong(std::size_t(rowOf[std::size_t(v)]));
  });

  song->songName = Field(canvas, "Song", "Song", 586, engine::InputField::ContentType::Standard);
  song->bpm = Field(canvas, "BPM", "BPM", 542, engine::InputField::ContentType::DecimalNumber);
  song->scrollSpeed = Field(canvas, "Scroll Speed", "Scroll speed", 498, engine::InputField::ContentType::DecimalNumber);

  // The statistics line.
  GameObject* stats = Node(canvas, "Stats Box", {226, 380}, {392, 168});
  stats->AddComponent<engine::Image>()->color = {0.04f, 0.03f, 0.08f, 0.85f};
  // The position is measured inside the box: {196, 84} is the middle of its 392 by 168, which
  // leaves 14 free at the sides and 6 above and below.
  song->songStats = Line(&stats->transform(), "Stats", "Loading...", 20, {196, 84}, {364, 156}, palette::kText,
                         TextAnchor::MiddleLeft);

  Line(canvas, "Transport", "Space   play / pause\nWheel   scrub the music (up: back)", 17, {226, 262}, {392, 50});
  return song;
}

// The navigator: page buttons and counter, clearing, following the music.
SectionMenager* BuildNavigator(Transform* canvas, const chart_editor::Grid& grid, ExportSong& song) {
  Panel(canvas, "Page Panel", {1066, 610}, {396, 200});
  GameObject* go = GameObject::Create("Section Navigator", canvas);
  auto* nav = go->AddComponent<SectionMenager>();
  nav->parent = grid.pages;
  nav->pageTemplate = chart_editor::PageTemplate();
  nav->playhead = grid.playhead;
  // firstRowY comes from the grid that was built and rowPitch from the page's constant; both have
  // to describe the same rows, or positions worked out from them would drift away from the drawn
  // grid.
  nav->firstRowY = grid.firstRowY;
  nav->rowPitch = chart_editor::kRowPitch;
  // The navigator's tempo field is the song panel's: one tempo, shown once.
  nav->bpm = song.bpm;
  engine::Ref<SectionMenager> ref = nav;
  Line(canvas, "Page Label", "PAGE", 22, {1066, 690}, {360, 30}, palette::kGold, TextAnchor::MiddleCenter, true);
  TextButton(canvas, "Previous Page", "<", {960, 650}, {64, 48}, [ref] { if (ref) ref->SubtractSectionId(); }, 30);
  nav->counter = Line(canvas, "Page Counter", "0", 40, {1066, 650}, {120, 50}, palette::kText,
                      TextAnchor::MiddleCenter, true);
  TextButton(canvas, "Next Page", ">", {1172, 650}, {64, 48}, [ref] { if (ref) ref->AddSectionId(); }, 30);
  Line(canvas, "Page Range", "of pages 0 to 98  \xC2\xB7  PgUp / PgDn", 15, {1066, 616}, {360, 24}, kHint,
       TextAnchor::MiddleCenter);
  // The button and the switch side by side, with a gap between them.
  TextButton(canvas, "Clear Page", "Clear page", {978, 570}, {150, 40}, [ref] { if (ref) ref->CallFuncion(); }, 20);
  nav->followMusic = menu_scene::MenuToggle(canvas, "Follow Music", "Follow music", {1168, 570}, {170, 30});
  // Following is on from the start; it is set without notifying, so no listener takes it for a
  // click.
  nav->followMusic->SetIsOnWithoutNotify(true);
  return nav;
}

// The hold panel (the object named "NoteMenu").
void BuildHoldPanel(Transform* canvas, Transform* grid) {
  Panel(canvas, "Hold Panel", {1066, 414}, {396, 164});
  GameObject* go = GameObject::Create(HoldNoteMenu::kObjectName, canvas);
  auto* menu = go->AddComponent<HoldNoteMenu>();
  engine::Ref<HoldNoteMenu> ref = menu;
  Line(canvas, "Hold Label", "HOLD (pieces)", 22, {1066, 478}, {360, 30}, palette::kGold, TextAnchor::MiddleCenter,
       true);
  TextButton(canvas, "Shorter Hold", "\xE2\x88\x92", {960, 438}, {64, 44}, [ref] { if (ref) ref->SubtToCounter(); }, 30);
  // The dash agrees with "No note selected" below: nothing is picked when the scene opens, so
  // there is no length to show.
  menu->counter = Line(canvas, "Hold Counter", "-", 36, {1066, 438}, {120, 46}, palette::kText,
                       TextAnchor::MiddleCenter, true);
  TextButton(canvas, "Longer Hold", "+", {1172, 438}, {64, 44}, [ref] { if (ref) ref->AddToCounter(); }, 30);
  menu->selection = Line(canvas, "Hold Selection", "No note selected", 17, {1066, 398}, {370, 24}, palette::kText,
                         TextAnchor::MiddleCenter);
  Line(canvas, "Hold Help", "Click a step: note on / off, and pick it\nRight-click a note: pick it only", 15,
       {1066, 362}, {370, 40}, kHint, TextAnchor::MiddleCenter);

  // The frame over the picked step: four thin edges.
  GameObject* frame = GameObject::Create("Picked Step", grid);
  // The frame hangs in the grid and not in the panel, so the menu can place it in the grid's own
  // coordinates.
  menu->highlight = engine::RectTransform::Of(*frame);
  const Color gold = palette::kGold;
  struct Edge {
    Vector2 anchorMin, anchorMax, size;
  };
  // Each edge is stretched along one side by its anchors, so a size of 0 on that axis means the
  // full length and 3 is the thickness. The first entry runs from anchor {0, 0} to {1, 0} with
  // size {0, 3}: the bottom side, as wide as the frame and 3 high. The edges therefore fit the
  // frame whatever size it is given.
  for (const Edge& e : {Edge{{0, 0}, {1, 0}, {0, 3}}, Edge{{0, 1}, {1, 1}, {0, 3}}, Edge{{0, 0}, {0, 1}, {3, 0}},
                        Edge{{1, 0}, {1, 1}, {3, 0}}}) {
    GameObject* edge = GameObject::Create("Edge", &frame->transform());
    engine::RectTransform::Of(*edge)->Set(e.anchorMin, e.anchorMax, {0, 0}, e.size);
    auto* image = edge->AddComponent<engine::Image>();
    image->color = gold;
    // The edges lie over a step that must still take clicks, so they let the pointer through.
    image->raycastTarget = false;
  }
  frame->SetActive(false);
}

// Saving, opening and exporting.
ChartEditorFiles* BuildFilePanel(Transform* canvas) {
  Panel(canvas, "File Panel", {1066, 206}, {396, 220});
  GameObject* go = GameObject::Create("Files", canvas);
  // Returned to the scene builder, which still has to give it the status line; that text lies at
  // the bottom of the canvas, outside this panel.
  auto* files = go->AddComponent<ChartEditorFiles>();
  engine::Ref<ChartEditorFiles> ref = files;
  Line(canvas, "Files Label", "LANE CHART", 22, {1066, 292}, {360, 30}, palette::kGold, TextAnchor::MiddleCenter, true);
  TextButton(canvas, "Save", "Save   Ctrl+S", {1066, 250}, {330, 40}, [ref] { if (ref) ref->Save(); }, 20);
  TextButton(canvas, "Open", "Open...   Ctrl+O", {1066, 202}, {330, 40}, [ref] { if (ref) ref->Open(); }, 20);
  TextButton(canvas, "Export", "Export as chart...   Ctrl+E", {1066, 154}, {330, 40}, [ref] { if (ref) ref->Export(); },
             20);
  Line(canvas, "Files Help", "Saved in the data folder's \"lanecharts\"", 14, {1066, 114}, {370, 22}, kHint,
       TextAnchor::MiddleCenter);
  return files;
}

// The question before unsaved pages would be lost.
void BuildLeavePrompt(GameObject& holder) {
  // The component sits on the holder and only the overlay below is switched off, so the prompt
  // itself stays active while its question is hidden.
  auto* prompt = holder.AddComponent<LeavePrompt>();
  GameObject* overlay = GameObject::Create("Leave Prompt", &holder.transform());
  // A canvas of its own gives the question a sorting order apart from the editor's widgets, which
  // it has to cover.
  overlay->AddComponent<engine::Canvas>()->sortingOrder = 40;
  GameObject* dim = GameObject::Create("Dim", &overlay->transform());
  engine::RectTransform::Of(*dim)->Stretch();
  // Darkens what lies behind the question; it is made before the panel so that the panel comes out
  // on top.
  dim->AddComponent<engine::Image>()->color = {0, 0, 0, 0.6f};
  Transform* t = &overlay->transform();
  Panel(t, "Question Panel", {640, 370}, {620, 250});
  prompt->message = Label(t, "Question", "", 22, {640, 420}, {580, 100}, TextAnchor::MiddleCenter, palette::kText, true);
  engine::Ref<LeavePrompt> ref = prompt;
  TextButton(t, "Save And Go", "Save (Return)", {448, 310}, {180, 46}, [ref] { if (ref) ref->SaveAndLeave(); }, 19);
  TextButton(t, "Do Not Save", "Don't save", {640, 310}, {164, 46}, [ref] { if (ref) ref->LeaveWithoutSaving(); }, 19);
  TextButton(t, "Stay", "Stay (Esc)", {832, 310}, {164, 46}, [ref] { if (ref) ref->Stay(); }, 19);
  prompt->panel = overlay;
  overlay->SetActive(false);
}

}  // namespace

void BuildChartEditorScene(engine::Scene& /*scene*/) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition({0, 0, -10});
  camera->AddComponent<engine::Camera>()->backgroundColor = palette::kInk;

  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Editor Canvas");
  Transform* c = &canvas->transform();
  GameObject* back = GameObject::Create("Backdrop", c);
  engine::RectTransform::Of(*back)->Stretch();
  back->AddComponent<engine::Image>()->color = {0.06f, 0.05f, 0.1f, 1};
  // The backdrop is only a colour and fills the canvas, so it must not catch the pointer.
  back->GetComponent<engine::Image>()->raycastTarget = false;

  // The song first: the navigator looks it up by name when it is made.
  ExportSong* song = BuildSongPanel(c);
  // Needed before the hold panel, which hangs its frame under grid.root, and before the navigator,
  // which takes its page parent and playhead from it.
  const chart_editor::Grid grid = chart_editor::BuildGrid(c);
  BuildHoldPanel(c, grid.root);
  BuildNavigator(c, grid, *song);
  ChartEditorFiles* files = BuildFilePanel(c);
  files->status = Label(c, "Status", "Lay notes on the pages; Ctrl+S saves them.", 16, {640, 22}, {1240, 26},
                        TextAnchor::MiddleCenter, kHint);
  Line(c, "Leave Help", "Return: play scene  \xC2\xB7  Esc: menu", 15, {226, 66}, {392, 22}, kHint,
       TextAnchor::MiddleCenter);
  // The prompt goes on a root object outside the editor canvas, since it brings its own canvas.
  BuildLeavePrompt(*GameObject::Create("Prompt"));
}

}  // namespace Gloamreel
