#pragma once
// Every key the game keeps in the settings store, with its type and the value a reader uses
// while the key is absent. Keys are case-sensitive and spelled exactly as stored (the week
// score key really is "slectedWeek"): stored files of every earlier version use these names.
//
// Who writes what:
//  - the eight lane keys, "volume" and "ghostTapping": the controls-and-sound panel of the
//    options menu; read (and applied) by the menu scene's settings load;
//  - "overrideStage": nothing in the game (a tester's switch, set with `gloamreel settings`);
//  - "controlType", "NoteControlType": the two layout panels of the options menu; read by the
//    play scene (touch layout kept, receptor rows placed). While "controlType" was never
//    stored, the layout in use is the keyboard-only one unless a touch screen is attached
//    (core/control_type.h); nothing is written until the player chooses;
//  - "selectedDifficulty": the difficulty buttons of freeplay and story mode, and the story menu
//    when it is created (it stores its value back, so an absent key becomes Normal);
//  - "slectedWeek" N and "liveMod" N: the week progression at the end of every story song;
//  - "modWeekScore:" M "/" W and "modWeekResume:" M "/" W: the same for week folder W of the
//    mod in folder M (a mod week's place in the story list changes as mods come and go, so its
//    keys are made from the folder names, never from its position): the week score, summed
//    over every song finished in it, and the index of the song to resume at;
//  - "appStoreUrl", "modPageUrl": nothing (defaults below; a build for a store can set them);
//  - "advertsOff": nothing in the game (the engine's adverts read it): 1 shows no adverts at
//    all, and a rewarded one grants its reward at once;
//  - "interstitialsOn": nothing in the game (the engine's adverts read it). This is a desktop
//    build: the cards that interrupt the game uninvited (on the main menu, on pausing, after a
//    song, at game over) show only when it is 1. Rewarded cards, which the player asks for,
//    are not affected;
//  - "audioOffsetMs", "visualOffsetMs": the controls-and-sound panel (the audio offset also by
//    its tap-along calibration); read by the play scene when its song starts. The audio offset
//    holds the song stopwatch that times the notes that many milliseconds behind the music as
//    it is heard (positive when the sound reaches the player late: wireless headphones, a slow
//    sound system); the visual offset draws the notes that many milliseconds early (positive
//    when the screen shows them late), and never changes when a note is judged. 0 keeps both
//    as they are;
//  - "vsync", "frameRateCap": the controls-and-sound panel; read by the window at start-up and
//    whenever they change. With "vsync" 1 each frame waits for the display; with 0, or where the
//    display does not wait (software renderers, virtual displays), the game waits instead, to
//    "frameRateCap" frames a second (0: the display's own rate, 60 when it says none).
#include <array>
#include <string>
#include <string_view>

#include "engine/input/key_code.h"

namespace Gloamreel {

enum class SettingType { Int, Float, String };

// How a key of the table is spelled in the store: the key itself, or the key followed by a
// week's number ("slectedWeek3") or by a mod week's "<mod folder>/<week folder>".
enum class KeyForm { Exact, Numbered, Named };

struct SettingKey {
  const char* key;
  SettingType type;
  int intDefault = 0;
  float floatDefault = 0.f;
  const char* stringDefault = "";
  KeyForm form = KeyForm::Exact;
};

inline const char* SettingTypeName(SettingType t) {
  switch (t) {
    case SettingType::Int: return "int";
    case SettingType::Float: return "float";
    case SettingType::String: return "string";
  }
  return "string";
}

namespace settings_keys {

// Lane bindings: primary keys (arrows) and secondary keys (A S W D), lanes 0 to 3.
inline constexpr SettingKey kLeft{"left", SettingType::Int, int(engine::KeyCode::LeftArrow)};
inline constexpr SettingKey kDown{"down", SettingType::Int, int(engine::KeyCode::DownArrow)};
inline constexpr SettingKey kUp{"up", SettingType::Int, int(engine::KeyCode::UpArrow)};
inline constexpr SettingKey kRight{"right", SettingType::Int, int(engine::KeyCode::RightArrow)};
inline constexpr SettingKey kSecLeft{"secLeft", SettingType::Int, int(engine::KeyCode::A)};
inline constexpr SettingKey kSecDown{"secDown", SettingType::Int, int(engine::KeyCode::S)};
inline constexpr SettingKey kSecUp{"secUp", SettingType::Int, int(engine::KeyCode::W)};
inline constexpr SettingKey kSecRight{"secRight", SettingType::Int, int(engine::KeyCode::D)};
// The master volume, 0 to 1.
inline constexpr SettingKey kVolume{"volume", SettingType::Float, 0, 1.f};
// 0 false, anything else true.
inline constexpr SettingKey kGhostTapping{"ghostTapping", SettingType::Int, 0};
inline constexpr SettingKey kOverrideStage{"overrideStage", SettingType::Int, 0};
// Index of the on-screen touch layout, and of the note layout.
inline constexpr SettingKey kControlType{"controlType", SettingType::Int, 0};
// The touch layout that shows no buttons (the play scene's last).
inline constexpr int kKeyboardOnlyControlType = 3;
inline constexpr SettingKey kNoteControlType{"NoteControlType", SettingType::Int, 0};
// A Diffuculty number. Freeplay reads Hard (2) when absent, the story menu Normal (1).
inline constexpr SettingKey kSelectedDifficulty{"selectedDifficulty", SettingType::Int, 2};
inline constexpr int kStoryDefaultDifficulty = 1;
// Week N's score and resume point are these prefixes followed by N in decimal ("slectedWeek3").
inline constexpr SettingKey kWeekScorePrefix{"slectedWeek", SettingType::Int, 0, 0.f, "", KeyForm::Numbered};
inline constexpr SettingKey kWeekResumePrefix{"liveMod", SettingType::Int, 0, 0.f, "", KeyForm::Numbered};
// A mod week's score and resume point: these prefixes followed by "<mod folder>/<week folder>"
// ("modWeekScore:NightMarket/Lanterns").
inline constexpr SettingKey kModWeekScorePrefix{"modWeekScore:", SettingType::Int, 0, 0.f, "", KeyForm::Named};
inline constexpr SettingKey kModWeekResumePrefix{"modWeekResume:", SettingType::Int, 0, 0.f, "", KeyForm::Named};
// The two link entries of the story menu. "{id}" in the store address becomes kAppIdentifier.
inline constexpr SettingKey kAppStoreUrl{"appStoreUrl", SettingType::String, 0, 0.f,
                                         "https://store.gloamreel.example/app/{id}"};
inline constexpr SettingKey kModPageUrl{"modPageUrl", SettingType::String, 0, 0.f,
                                        "https://gloamreel.example/mods"};
inline constexpr SettingKey kAdvertsOff{"advertsOff", SettingType::Int, 0};
inline constexpr SettingKey kInterstitialsOn{"interstitialsOn", SettingType::Int, 0};
// Calibration, in whole milliseconds (see above); the panel keeps them within kMaxOffsetMs.
inline constexpr SettingKey kAudioOffsetMs{"audioOffsetMs", SettingType::Int, 0};
inline constexpr SettingKey kVisualOffsetMs{"visualOffsetMs", SettingType::Int, 0};
inline constexpr int kMaxOffsetMs = 500;
// Frame pacing: 0 off, anything else on; frames a second (0: the display's rate).
inline constexpr SettingKey kVsync{"vsync", SettingType::Int, 1};
inline constexpr SettingKey kFrameRateCap{"frameRateCap", SettingType::Int, 0};

inline constexpr const char* kAppIdentifier = "org.gloamreel.Gloamreel";

// The eight lane bindings in the order the controls panel lists them: primary 0..3, then
// secondary 0..3.
inline constexpr std::array<SettingKey, 8> kLaneKeys = {kLeft,    kDown,    kUp,    kRight,
                                                        kSecLeft, kSecDown, kSecUp, kSecRight};

// Every fixed key (the week keys are prefixes, listed too).
inline constexpr std::array<SettingKey, 26> kAll = {
    kLeft,          kDown,           kUp,
    kRight,         kSecLeft,        kSecDown,
    kSecUp,         kSecRight,       kVolume,
    kGhostTapping,  kOverrideStage,  kControlType,
    kNoteControlType, kSelectedDifficulty, kWeekScorePrefix,
    kWeekResumePrefix, kModWeekScorePrefix, kModWeekResumePrefix,
    kAppStoreUrl,   kModPageUrl,     kAdvertsOff,
    kInterstitialsOn, kAudioOffsetMs, kVisualOffsetMs,
    kVsync,         kFrameRateCap};

// The table's entry for a stored key: an exact key, or a prefix followed by what its form
// wants (digits for a week, anything for a mod week); nullptr for a key the game does not use.
inline const SettingKey* Find(std::string_view stored) {
  for (const SettingKey& k : kAll) {
    const std::string_view name = k.key;
    if (k.form == KeyForm::Exact) {
      if (stored == name) return &k;
      continue;
    }
    if (stored.size() <= name.size() || stored.substr(0, name.size()) != name) continue;
    const std::string_view rest = stored.substr(name.size());
    if (k.form == KeyForm::Named) return &k;
    bool digits = true;
    for (char c : rest) digits = digits && c >= '0' && c <= '9';
    if (digits) return &k;
  }
  return nullptr;
}

inline std::string WeekScoreKey(int week) { return std::string(kWeekScorePrefix.key) + std::to_string(week); }
inline std::string WeekResumeKey(int week) { return std::string(kWeekResumePrefix.key) + std::to_string(week); }
// `weekKey` is "<mod folder>/<week folder>" (GlobalDataSfutt::weekKey).
inline std::string ModWeekScoreKey(const std::string& weekKey) { return kModWeekScorePrefix.key + weekKey; }
inline std::string ModWeekResumeKey(const std::string& weekKey) { return kModWeekResumePrefix.key + weekKey; }

}  // namespace settings_keys
}  // namespace Gloamreel
