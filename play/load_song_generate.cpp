// Note generation: the chart text of the current track becomes one record per note and per step
// of a held note, sorted once into the lanes of both rows (NoteLanes makes the objects as the
// notes come near). It also collects the tempo changes, resets the beat clock, puts the
// opponent in place and hands over (load_song_handover.cpp).
#include <algorithm>
#include <cmath>

#include "core/global_data_sfutt.h"
#include "core/songdata.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "play/animation_system.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/opponent_animations.h"
#include "play/note_lanes.h"
#include "play/stage_settings.h"

namespace Gloamreel {
namespace {

// A hold longer than this many steps is not a chart anyone made (at 120 bpm: over 20 minutes);
// making its pieces would only exhaust the machine.
constexpr float kMaxHoldPieces = 10000.f;

LoadSong::LaneLists FourLanes() { return LoadSong::LaneLists(4); }

void DestroyAll(LoadSong::LaneLists& rows) {
  for (auto& lane : rows) {
    for (auto& note : lane)
      if (NoteObject* n = note.Get()) engine::Destroy(&n->gameObject());
    lane.clear();
  }
  rows.clear();
}

}  // namespace

void LoadSong::GenerateSong() {
  try {
    if (!GenerateNotes()) return;
    SetUpOpponent();
    HandOver();
  } catch (const std::exception& e) {
    ShowLoadError("The chart cannot be played", e.what());
  }
}

bool LoadSong::GenerateNotes() {
  // 1. The chart.
  _song = std::make_unique<VantrySong>(jsonDir, VantrySong::DataReadType::AsRawJson);
  if (_song->Bpm() <= 0)
    throw std::runtime_error("its tempo is " + std::to_string(_song->Bpm()) + " beats per minute; it must be above 0");

  // 2. The beat clock at the chart's starting tempo.
  Songdata::Initialize(static_cast<float>(_song->Bpm()));

  // 3. Notes of an earlier generation go.
  DestroyAll(player1NotesObjects);
  DestroyAll(player2NotesObjects);
  player1NotesObjects = FourLanes();
  player2NotesObjects = FourLanes();

  // 4.
  bpmChangeEvents.clear();

  // What the placement rule needs, in single precision.
  const float speed = static_cast<float>(_song->Speed());
  const float bpm60 = static_cast<float>(_song->Bpm() / 60);
  const float startLength = startSound ? static_cast<float>(startSound->length()) : 0.f;
  const float speedTerm = speed + 0.5f;
  const float delayTerm = speedTerm * noteDelay;
  const float leadIn = startLength * bpm60 * speedTerm;
  const Decimal offsetDecimal = Decimal::FromFloat(notesOffset);

  const std::array<engine::Transform*, 4> rowOne{player1Left.Get(), player1Down.Get(), player1Up.Get(), player1Right.Get()};
  const std::array<engine::Transform*, 4> rowTwo{player2Left.Get(), player2Down.Get(), player2Up.Get(), player2Right.Get()};

  auto placement = [&](engine::Transform* receptor, const Decimal& t) {
    const engine::Vector3 R = receptor ? receptor->position() : engine::Vector3{0, 0, 0};
    const float d = (t / offsetDecimal).ToFloat() + delayTerm;
    return engine::Vector3{R.x, R.y - d - leadIn, R.z};
  };

  // Every note becomes a record; each lane is sorted once at the end, and only the notes near
  // their receptors (and every lane's front note) become objects now.
  if (!noteLanes) noteLanes = engine::GameObject::Create("Notes")->AddComponent<NoteLanes>();
  NoteLanes& lanes = *noteLanes;
  lanes.Clear();
  std::uint32_t order = 0;
  bool valid = true;
  // A chart that fails part way keeps the notes made before the fault, as objects where near.
  struct FinishOnFault {
    NoteLanes& lanes;
    bool done = false;
    ~FinishOnFault() {
      if (done) return;
      try {
        lanes.Finish();
      } catch (const std::exception&) {
        // the fault being reported is the chart's; the notes made so far are all there is
      }
    }
  } finishOnFault{lanes};

  // 5. Sections.
  for (std::size_t i = 0; i < _song->Sections.size() && valid; ++i) {
    const VantrySong::VantrySection& section = *_song->Sections[i];
    if (section.ChangeBpm().value_or(false)) {
      if (!section.NewBpm())
        throw std::runtime_error("section " + std::to_string(i) + " changes tempo but gives no tempo");
      bpmChangeEvents.emplace_back(static_cast<long>(*section.NewBpm()), static_cast<int>(i));
      engine::Log::Info("Bpm Change Found at section " + std::to_string(i) + ", adding event...");
    }
    const int layerOfSection = section.MustHitSection() ? 1 : 2;

    for (std::size_t j = 0; j < section.Notes.size(); ++j) {
      const VantrySong::VantryNote& chartNote = *section.Notes[j];
      const Decimal& t = chartNote.Time;
      const std::int32_t v = static_cast<std::int32_t>(chartNote.Type);
      bool mustHit = section.MustHitSection();
      if (v > 3) mustHit = !mustHit;
      const int type = v % 4;
      if (type < 0 || type > 3) {
        engine::Log::Error("Invalid note data.");
        ShowLoadError("The chart cannot be played", "Invalid note data: note " + std::to_string(j) + " of section " +
                                                        std::to_string(i) + " has lane " + std::to_string(v) + ".");
        valid = false;  // the notes made so far stay
        break;
      }
      static const Decimal kLimit(kMaxNoteMilliseconds);
      if (t > kLimit || t < -kLimit || chartNote.Length > kLimit)
        throw std::runtime_error("note " + std::to_string(j) + " of section " + std::to_string(i) + " is at " +
                                 t.ToString() + " ms and holds for " + chartNote.Length.ToString() +
                                 " ms; a chart's notes must lie within " + std::to_string(kMaxNoteMilliseconds) +
                                 " ms (30 minutes) of its start, the longest a song's music can be");
      const float s = Songdata::susStepCrotchet;
      const float tf = t.ToFloat();

      // The head.
      engine::Transform* receptor = mustHit ? rowOne[type] : rowTwo[type];
      NoteRecord head;
      head.strumTime = tf;
      head.type = type;
      head.mustHit = mustHit;
      head.layer = layerOfSection;
      head.scrollSpeed = -(speed + 0.5f);
      head.start = placement(receptor, t);
      head.order = order++;
      lanes.Add(head);

      // The hold: one piece per whole step of its length, all starting where the head does.
      const float pieces = std::floor(chartNote.Length.ToFloat() / s);
      if (pieces > kMaxHoldPieces)
        throw std::runtime_error("note " + std::to_string(j) + " of section " + std::to_string(i) + " holds for " +
                                 chartNote.Length.ToString() + " ms, more than " +
                                 std::to_string(int(kMaxHoldPieces)) + " steps");
      const int n = pieces > 0 ? static_cast<int>(pieces) : 0;
      for (int k = 1; k <= n; ++k) {
        NoteRecord piece = head;
        piece.strumTime = s + (tf + s * static_cast<float>(k - 1));
        piece.susNote = true;
        piece.lastSusNote = k == n;
        piece.stepMs = s;
        piece.order = order++;
        lanes.Add(piece);
      }
    }
  }
  finishOnFault.done = true;
  lanes.Finish();
  lastNote = order > 0 ? lanes.ObjectOf(order - 1) : nullptr;
  return valid;
}

void LoadSong::SetUpOpponent() {
  StageSettings* stage = StageSettings::instance.Get();
  if (!stage) return;
  const std::string name = _song->Player2().value_or("");
  const bool builtIn = stage->charactersDictionary.count(name) > 0;
  engine::Log::Info("Checking for and applying " + name + ". Result is " + (builtIn ? "True" : "False"));

  std::shared_ptr<Character> character;
  if (builtIn) {
    character = stage->charactersDictionary[name];
  } else {
    int custom = -1;
    const auto& list = GlobalDataSfutt::customCharacters;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->characterName == name) custom = static_cast<int>(i);
    // A mod character's sheet is decoded the first time it plays; one that fails gives way to
    // "dad" (LoadFrames has logged why).
    if (custom >= 0 && !list[custom]->LoadFrames()) {
      engine::Log::Error("The opponent \"" + name + "\" cannot be shown: \"dad\" sings instead");
      custom = -1;
    }
    if (custom >= 0) {
      if (auto* enemy = stage->enemyAnimation.Get()) {
        enemy->Initialize(true, custom);
        // Shown at once on its idle's first frame, rather than the stage's own opponent's last
        // picture until its first idle plays (every second beat, once the music runs: after the
        // countdown and any dialogue).
        AnimationSystem::PlayFrame(enemy->spriteRenderer.Get(), "idle", custom, 0);
      }
      if (HealthBar* hb = HealthBar::instance.Get()) {
        hb->opponent = list[custom]->icons[0];
        hb->opponentDed = list[custom]->icons[1];
      }
      return;
    }
    auto dad = stage->charactersDictionary.find("dad");
    if (dad == stage->charactersDictionary.end()) {
      engine::Log::Error("The opponent \"" + name + "\" is neither on the stage nor in a mod, and the stage has no \"dad\": "
                         "the opponent stays as the stage made it");
      return;
    }
    character = dad->second;
  }
  if (!character) {
    engine::Log::Error("The stage's character \"" + name + "\" is empty: the opponent stays as the stage made it");
    return;
  }

  // A built-in opponent: its clips on the opponent's animator, its mirroring and icons.
  if (auto* enemy = stage->enemyAnimation.Get()) {
    enemy->Initialize(false, 0);
    if (auto* animator = enemy->enemyAnimator.Get())
      if (character->overrideAnimator) animator->runtimeAnimatorController = character->overrideAnimator;
    if (auto* sr = enemy->spriteRenderer.Get()) sr->flipX = character->flipX;
  }
  if (HealthBar* hb = HealthBar::instance.Get()) {
    hb->opponent = character->icon;
    hb->opponentDed = character->deadIcon;
    hb->Initialize();
  }
}

}  // namespace Gloamreel
