// Reads controller and override-controller files (format: README.md in this folder).
// Every problem becomes a std::runtime_error whose message names the entry at fault, so a
// content author can find it; the public Load functions add the file's name and log it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/io/asset_paths.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/sprite_sheet.h"
#include "engine/io/files.h"
#include "engine/io/json_fields.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Names must match exactly. "color.a" and "alpha" are two spellings of one property; on false, out
// is left untouched.
bool ParseProperty(std::string_view s, AnimatedProperty& out) {
  static const std::pair<const char*, AnimatedProperty> table[] = {
      {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
      {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
      {"rotation", AnimatedProperty::Rotation},    {"color.r", AnimatedProperty::ColorR},
      {"color.g", AnimatedProperty::ColorG},       {"color.b", AnimatedProperty::ColorB},
      {"color.a", AnimatedProperty::ColorA},       {"alpha", AnimatedProperty::ColorA}};
  for (auto& [name, p] : table)
    if (s == name) { out = p; return true; }
  return false;
}

// Shared, in-use controllers by resolved path.
std::unordered_map<std::string, std::weak_ptr<RuntimeAnimatorController>>& Cache() {
  // Weak pointers let a controller die with its last user. The dead entry stays in the map until
  // the same path is loaded again and replaces it.
  static std::unordered_map<std::string, std::weak_ptr<RuntimeAnimatorController>> cache;
  return cache;
}

std::string CacheKey(const std::string& resolved) {
  // Works on the text of the path alone, so "anim/../ui/a.json" and "ui/a.json" share one entry,
  // without touching the disk or following links.
  return std::filesystem::path(resolved).lexically_normal().string();
}

}  // namespace

// The field helpers (String, Number, Bool, Member, CheckKeys, Fail, Quote) are JsonFields'.
class ControllerReader : private JsonFields {
 public:
  // One reader serves one file, because sheets_ collects that file's sheets. The path is recorded
  // in the result and gives the default name; nothing is opened through it here.
  explicit ControllerReader(std::string path) : path_(std::move(path)) {}

  // The order of the steps matters: clips look up sheets, states look up clips and parameters,
  // transitions look up states and parameters. A failure throws, and the half-built objects are
  // dropped with it.
  std::shared_ptr<AnimatorController> ReadController(const json& j) {
    CheckKeys(j, {"name", "parameters", "sheets", "clips", "states", "defaultState", "transitions"}, "the file");
    auto machine = std::make_shared<AnimatorStateMachine>();
    machine->path = path_;
    // Without a "name" the file name serves, minus its extension: "anim/hero.json" becomes "hero".
    machine->name = String(j, "name", "the file", false, std::filesystem::path(path_).stem().string());
    ReadSheets(j);
    ReadParameters(j, *machine);

    // Clips, each in its slot.
    const json* clips = Member(j, "clips");
    if (!clips) Fail("the file: missing \"clips\"");
    if (!clips->is_object()) Fail("\"clips\" must be a JSON object");
    auto controller = std::shared_ptr<AnimatorController>(new AnimatorController());
    // The name and the clip are pushed together so that one slot number indexes both lists. The
    // JSON library iterates objects by sorted key, so slots follow the names, not the file;
    // lookups by name make this harmless.
    for (auto it = clips->begin(); it != clips->end(); ++it) {
      machine->clipNames.push_back(it.key());
      controller->clips_.push_back(ReadClip(it.key(), it.value()));
    }
    ReadStates(j, *machine);
    ReadTransitions(j, *machine);
    controller->path_ = path_;
    // From here the machine is held as const and shared, since override controllers point at the
    // same object.
    controller->machine_ = std::move(machine);
    return controller;
  }

  // Builds on a loaded base: start from its clips, then replace slots named in "overrides".
  // States, parameters and transitions come from the base, and CheckKeys is given no key for them.
  std::shared_ptr<AnimatorOverrideController> ReadOverride(const json& j) {
    CheckKeys(j, {"name", "base", "sheets", "clips", "overrides"}, "the file");
    const std::string basePath = String(j, "base", "the file", true);
    std::shared_ptr<AnimatorController> base;
    try {
      // Going through the cache gives overrides of one base in use the same state machine object.
      // Bind compares that pointer to decide whether an animator may keep its state across a swap.
      auto any = LoadAny(AssetPaths::ResolveContent(basePath), basePath);
      base = std::dynamic_pointer_cast<AnimatorController>(any);
      // Overrides go one level deep: the base must be a plain controller. Failing inside the try
      // lets the catch put the base's path in front of the message.
      if (!base) Fail("is itself an override controller");
    } catch (const std::exception& e) {
      Fail("base " + Quote(basePath) + ": " + e.what());
    }
    ReadSheets(j);
    // These clips get no slot. They are a pool that "overrides" can name, and each is read and
    // checked even if nothing uses it.
    std::map<std::string, std::shared_ptr<const AnimationClip>> own;
    if (const json* clips = Member(j, "clips")) {
      if (!clips->is_object()) Fail("\"clips\" must be a JSON object");
      for (auto it = clips->begin(); it != clips->end(); ++it) own[it.key()] = ReadClip(it.key(), it.value());
    }
    auto result = std::make_shared<AnimatorOverrideController>(base);
    // The constructor took over the base's path, so both path and name are replaced with this
    // file's own.
    result->path_ = path_;
    result->name_ = String(j, "name", "the file", false, std::filesystem::path(path_).stem().string());
    const json* overrides = Member(j, "overrides");
    if (!overrides) Fail("the file: missing \"overrides\"");
    if (!overrides->is_object()) Fail("\"overrides\" must be a JSON object");
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
      const std::string& target = it.key();
      const int slot = base->machine().FindClipSlot(target);
      if (slot < 0) Fail("overrides: the base " + Quote(basePath) + " has no clip " + Quote(target));
      std::shared_ptr<const AnimationClip> clip;
      if (it.value().is_string()) {
        const std::string ref = it.value().get<std::string>();
        // A name is looked up among this file's clips first, so one of them hides a base clip of
        // the same name. Base clips are taken from the base, not from the result, so {"Run":
        // "Walk", "Walk": "Run"} swaps the two whatever the order.
        if (auto o = own.find(ref); o != own.end()) clip = o->second;
        else if (int s = base->machine().FindClipSlot(ref); s >= 0) clip = base->clips()[std::size_t(s)];
        else Fail("overrides " + Quote(target) + ": unknown clip " + Quote(ref));
      } else {
        // A clip written in place takes the name of the base clip it replaces.
        clip = ReadClip(target, it.value());
      }
      result->clips_[std::size_t(slot)] = std::move(clip);
    }
    return result;
  }

  // Loads either kind from a resolved path, through the cache. Throws without the file's name
  // (the caller adds it).
  static std::shared_ptr<RuntimeAnimatorController> LoadAny(const std::string& resolved, const std::string& shown) {
    const std::string key = CacheKey(resolved);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
      if (auto live = it->second.lock()) return live;
    const std::string text = Files::ReadAllText(resolved);
    json j;
    try {
      j = json::parse(text);
    } catch (const json::exception& e) {
      Fail(std::string("not valid JSON: ") + e.what());
    }
    // The path is recorded as the first caller spelt it; a later load that hits the cache gets
    // that same object and spelling.
    ControllerReader reader(shown);
    std::shared_ptr<RuntimeAnimatorController> result;
    // The "base" key alone decides the kind of file.
    if (j.is_object() && j.contains("base")) result = reader.ReadOverride(j);
    else result = reader.ReadController(j);
    // Stored only after a full read, so a failed load is tried again next time. The key is looked
    // up afresh because reading an override may have added its base to the map, which can
    // invalidate the earlier iterator.
    cache[key] = result;
    return result;
  }

 private:
  struct Sheet {
    // The path as written in the file, kept for error messages about missing frames.
    std::string path;
    std::shared_ptr<SpriteSheet> sheet;
  };

  // Loads each sheet at once, used or not, so a bad path is reported under the sheet's own name
  // instead of by the first clip that needs it.
  void ReadSheets(const json& j) {
    const json* sheets = Member(j, "sheets");
    if (!sheets) return;
    if (!sheets->is_object()) Fail("\"sheets\" must be a JSON object");
    for (auto it = sheets->begin(); it != sheets->end(); ++it) {
      const std::string where = "sheet " + Quote(it.key());
      if (!it.value().is_string()) Fail(where + " must be a path (a string)");
      const std::string rel = it.value().get<std::string>();
      std::shared_ptr<SpriteSheet> sheet;
      try {
        sheet = SpriteSheet::LoadOrThrow(AssetPaths::ResolveContent(rel));
      } catch (const std::exception& e) {
        Fail(where + ": " + e.what());
      }
      sheets_[it.key()] = Sheet{rel, std::move(sheet)};
    }
  }

  // A parameter's place in the array is its index everywhere else: in conditions, in blend states
  // and in the animator's values.
  static void ReadParameters(const json& j, AnimatorStateMachine& m) {
    const json* params = Member(j, "parameters");
    if (!params) return;
    if (!params->is_array()) Fail("\"parameters\" must be an array");
    for (std::size_t i = 0; i < params->size(); ++i) {
      const json& p = (*params)[i];
      // Messages count from 1, and switch to the name as soon as it has been read.
      std::string where = "parameter #" + std::to_string(i + 1);
      CheckKeys(p, {"name", "type", "default"}, where);
      AnimatorParameter ap;
      ap.name = String(p, "name", where, true);
      if (ap.name.empty()) Fail(where + ": empty name");
      where = "parameter " + Quote(ap.name);
      // The new parameter is not in the list yet, so any match is an earlier one. Lookups return
      // the first match, which would leave a second one of that name out of reach.
      if (m.FindParameter(ap.name) >= 0) Fail(where + " is declared twice");
      const std::string type = String(p, "type", where, true);
      const json* def = Member(p, "default");
      if (type == "bool") {
        ap.type = AnimatorParameterType::Bool;
        if (def && !def->is_boolean()) Fail(where + ": \"default\" must be true or false");
        ap.defaultValue = def && def->get<bool>() ? 1 : 0;
      } else if (type == "int") {
        ap.type = AnimatorParameterType::Int;
        ap.defaultValue = double(Int(p, "default", where, 0));
      } else if (type == "float") {
        ap.type = AnimatorParameterType::Float;
        ap.defaultValue = Number(p, "default", where, 0);
      } else if (type == "trigger") {
        ap.type = AnimatorParameterType::Trigger;
        // A trigger starts unset: defaultValue keeps its initial 0.
        if (def) Fail(where + ": a trigger has no \"default\"");
      } else {
        Fail(where + ": unknown type " + Quote(type) + " (bool, int, float or trigger)");
      }
      m.parameters.push_back(std::move(ap));
    }
  }

  // Builds one clip from frames, tracks and events, any of which may be absent, and works out its
  // length last because that depends on all three. The sheets must have been read before.
  std::shared_ptr<AnimationClip> ReadClip(const std::string& name, const json& c) {
    const std::string where = "clip " + Quote(name);
    CheckKeys(c, {"sheet", "frames", "prefix", "fps", "loop", "pivot", "ppu", "length", "events", "tracks"}, where);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->fps = float(Number(c, "fps", where, 24));
    // Written as a negation so that a value which is not a number fails as well. The fps is a
    // divisor further down, so 0 must not get through.
    if (!(clip->fps > 0)) Fail(where + ": \"fps\" must be above 0");
    clip->loop = Bool(c, "loop", where, false);
    const float ppu = float(Number(c, "ppu", where, 100));
    if (!(ppu > 0)) Fail(where + ": \"ppu\" must be above 0");
    Vector2 pivot{0.5f, 0.f};
    if (const json* p = Member(c, "pivot")) {
      if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number())
        Fail(where + ": \"pivot\" must be [x, y]");
      pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
      // The components are narrowed to float, so they are checked after the conversion.
      if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) Fail(where + ": \"pivot\" must be finite");
    }

    const json* frames = Member(c, "frames");
    const json* prefix = Member(c, "prefix");
    if (frames && prefix) Fail(where + ": give \"frames\" or \"prefix\", not both");
    if (frames || prefix) {
      const std::string sheetId = String(c, "sheet", where, true);
      auto s = sheets_.find(sheetId);
      if (s == sheets_.end()) Fail(where + ": unknown sheet " + Quote(sheetId));
      const SpriteSheet& sheet = *s->second.sheet;
      std::vector<const SpriteSheetFrame*> picked;
      if (frames) {
        if (!frames->is_array() || frames->empty()) Fail(where + ": \"frames\" must be a non-empty array of names");
        // A name may be listed more than once to hold a frame longer: at 24 fps, ["a", "a", "b"]
        // gives "a" two places out of three.
        for (const json& f : *frames) {
          if (!f.is_string()) Fail(where + ": \"frames\" must hold frame names");
          const std::string fn = f.get<std::string>();
          const SpriteSheetFrame* frame = sheet.Find(fn);
          if (!frame) Fail(where + ": no frame " + Quote(fn) + " in sheet " + Quote(s->second.path));
          picked.push_back(frame);
        }
      } else {
        if (!prefix->is_string()) Fail(where + ": \"prefix\" must be a string");
        const std::string pre = prefix->get<std::string>();
        picked = sheet.FramesWithPrefix(pre);
        // An empty result is an error here, as an empty "frames" list is above, so a mistyped
        // prefix does not give a clip without pictures.
        if (picked.empty())
          Fail(where + ": no frame named " + Quote(pre) + " followed by digits in sheet " + Quote(s->second.path));
      }
      for (const SpriteSheetFrame* f : picked) clip->frames.push_back(sheet.GetSprite(*f, pivot, ppu));
    } else if (Member(c, "sheet")) {
      Fail(where + ": \"sheet\" without \"frames\" or \"prefix\"");
    }

    // Tracks the latest moment anything happens. Twelve frames at 24 fps end at 0.5 s; a key or
    // event at 0.7 s moves the end to 0.7.
    double last = clip->frames.empty() ? 0.0 : double(clip->frames.size()) / clip->fps;
    if (const json* tracks = Member(c, "tracks")) {
      if (!tracks->is_array()) Fail(where + ": \"tracks\" must be an array");
      for (std::size_t i = 0; i < tracks->size(); ++i) {
        const json& t = (*tracks)[i];
        const std::string tw = where + " track #" + std::to_string(i + 1);
        CheckKeys(t, {"property", "keys", "interpolation"}, tw);
        PropertyTrack track;
        const std::string prop = String(t, "property", tw, true);
        if (!ParseProperty(prop, track.property))
          Fail(tw + ": unknown property " + Quote(prop) +
               " (position.x, position.y, scale.x, scale.y, rotation, color.r, color.g, color.b, color.a, alpha)");
        const std::string interp = String(t, "interpolation", tw, false, "linear");
        if (interp == "constant") track.constant = true;
        else if (interp != "linear") Fail(tw + ": \"interpolation\" must be \"linear\" or \"constant\"");
        const json* keys = Member(t, "keys");
        if (!keys || !keys->is_array() || keys->empty()) Fail(tw + ": \"keys\" must be a non-empty array of [time, value]");
        for (const json& k : *keys) {
          if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            Fail(tw + ": each key must be [time, value]");
          const float kt = k[0].get<float>(), kv = k[1].get<float>();
          if (!std::isfinite(kt) || !std::isfinite(kv) || kt < 0) Fail(tw + ": key times must be 0 or more, values finite");
          // Equal times are accepted, falling ones are not. The last key is therefore the latest,
          // which the update of the clip's end below relies on.
          if (!track.keys.empty() && kt < track.keys.back().first) Fail(tw + ": key times must not go down");
          track.keys.emplace_back(kt, kv);
        }
        last = std::max(last, double(track.keys.back().first));
        clip->tracks.push_back(std::move(track));
      }
    }
    if (const json* events = Member(c, "events")) {
      if (!events->is_array()) Fail(where + ": \"events\" must be an array");
      for (std::size_t i = 0; i < events->size(); ++i) {
        const json& e = (*events)[i];
        const std::string ew = where + " event #" + std::to_string(i + 1);
        CheckKeys(e, {"time", "call"}, ew);
        AnimationEvent ev;
        // Checked separately because Number would quietly supply 0 for a missing time.
        if (!Member(e, "time")) Fail(ew + ": missing \"time\"");
        ev.time = float(Number(e, "time", ew, 0));
        if (ev.time < 0) Fail(ew + ": \"time\" must be 0 or more");
        ev.functionName = String(e, "call", ew, true);
        if (ev.functionName.empty()) Fail(ew + ": empty \"call\"");
        last = std::max(last, double(ev.time));
        clip->events.push_back(std::move(ev));
      }
      // FireEvents walks the list in order, so it must be sorted by time. The stable sort keeps
      // events of equal time in file order.
      std::stable_sort(clip->events.begin(), clip->events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (const json* len = Member(c, "length")) {
      (void)len;
      const double l = Number(c, "length", where, 0);
      if (!(l > 0)) Fail(where + ": \"length\" must be above 0");
      // Only events are held against the given length; frames and keys may run past it. The slack
      // is for float rounding: an event at 0.1 is stored as about 0.1000000015 and must still fit
      // a length of 0.1.
      for (const auto& ev : clip->events)
        if (ev.time > l + 1e-6)
          Fail(where + ": event " + Quote(ev.functionName) + " at " + std::to_string(ev.time) + " s lies after the end");
      clip->length = float(l);
    } else {
      // At least one frame long, so an empty clip at 24 fps lasts about 0.042 s and not 0, which
      // would break the divisions by length in the animator.
      clip->length = float(std::max(last, 1.0 / clip->fps));
    }
    return clip;
  }

  // A state names a clip, or a blend, or neither. With neither, its clip stays -1 and the animator
  // treats it as an empty state of one second.
  static void ReadStates(const json& j, AnimatorStateMachine& m) {
    const json* states = Member(j, "states");
    if (!states) Fail("the file: missing \"states\"");
    if (!states->is_array() || states->empty()) Fail("\"states\" must be a non-empty array");
    for (std::size_t i = 0; i < states->size(); ++i) {
      const json& s = (*states)[i];
      std::string where = "state #" + std::to_string(i + 1);
      CheckKeys(s, {"name", "clip", "speed", "blend"}, where);
      AnimatorState st;
      st.name = String(s, "name", where, true);
      if (st.name.empty()) Fail(where + ": empty name");
      where = "state " + Quote(st.name);
      // Play, transitions and "defaultState" find states by name, so a name has to mean one state.
      if (m.FindState(st.name) >= 0) Fail(where + " is declared twice");
      st.speed = float(Number(s, "speed", where, 1));
      const json* blend = Member(s, "blend");
      if (Member(s, "clip") && blend) Fail(where + ": give \"clip\" or \"blend\", not both");
      if (Member(s, "clip")) {
        const std::string clip = String(s, "clip", where, true);
        st.clip = m.FindClipSlot(clip);
        if (st.clip < 0) Fail(where + ": unknown clip " + Quote(clip));
      } else if (blend) {
        CheckKeys(*blend, {"parameter", "motions"}, where + " blend");
        const std::string param = String(*blend, "parameter", where + " blend", true);
        st.blendParameter = m.FindParameter(param);
        if (st.blendParameter < 0) Fail(where + ": unknown parameter " + Quote(param));
        if (m.parameters[std::size_t(st.blendParameter)].type != AnimatorParameterType::Float)
          Fail(where + ": blend parameter " + Quote(param) + " must be a float");
        const json* motions = Member(*blend, "motions");
        if (!motions || !motions->is_array() || motions->empty()) Fail(where + ": \"motions\" must be a non-empty array");
        // Motions keep their file order and need not be sorted; the animator searches them all and
        // uses the order only to settle ties.
        for (const json& mo : *motions) {
          CheckKeys(mo, {"threshold", "clip"}, where + " motion");
          AnimatorBlendMotion bm;
          bm.threshold = float(Number(mo, "threshold", where + " motion", 0));
          const std::string clip = String(mo, "clip", where + " motion", true);
          bm.clip = m.FindClipSlot(clip);
          if (bm.clip < 0) Fail(where + ": unknown clip " + Quote(clip));
          st.motions.push_back(bm);
        }
      }
      m.states.push_back(std::move(st));
    }
    // Without "defaultState" the first state in the array is where an animator starts.
    m.defaultState = 0;
    if (Member(j, "defaultState")) {
      const std::string d = String(j, "defaultState", "the file", true);
      m.defaultState = m.FindState(d);
      if (m.defaultState < 0) Fail("defaultState: unknown state " + Quote(d));
    }
  }

  // Transitions are kept in file order because the animator takes the first one that fits, so
  // their order is their priority within each pass.
  static void ReadTransitions(const json& j, AnimatorStateMachine& m) {
    const json* list = Member(j, "transitions");
    if (!list) return;
    if (!list->is_array()) Fail("\"transitions\" must be an array");
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& t = (*list)[i];
      std::string where = "transition #" + std::to_string(i + 1);
      CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "offset", "canTransitionToSelf"}, where);
      const std::string from = String(t, "from", where, true);
      const std::string to = String(t, "to", where, true);
      where += " (" + Quote(from) + " to " + Quote(to) + ")";
      AnimatorTransition tr;
      // "Any" is tested before the state names, so as a source it means every state, even if a
      // state is called that.
      if (from == "Any") tr.from = AnimatorTransition::kAnyState;
      else if ((tr.from = m.FindState(from)) < 0) Fail(where + ": unknown state " + Quote(from));
      if ((tr.to = m.FindState(to)) < 0) Fail(where + ": unknown state " + Quote(to));
      tr.hasExitTime = Bool(t, "hasExitTime", where, false);
      tr.exitTime = float(Number(t, "exitTime", where, 1));
      if (tr.exitTime < 0) Fail(where + ": \"exitTime\" must be 0 or more");
      tr.offset = float(Number(t, "offset", where, 0));
      if (tr.offset < 0) Fail(where + ": \"offset\" must be 0 or more");
      // The animator reads this only for "Any" transitions; one whose own "from" and "to" are the
      // same state is taken without it.
      tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", where, false);
      if (const json* conds = Member(t, "conditions")) {
        if (!conds->is_array()) Fail(where + ": \"conditions\" must be an array");
        for (const json& c : *conds) ReadCondition(c, m, where, tr);
      }
      // An empty condition list counts as true, so a transition with neither would be taken on the
      // first step in its state.
      if (tr.conditions.empty() && !tr.hasExitTime)
        Fail(where + ": needs a condition or \"hasExitTime\": true");
      m.transitions.push_back(std::move(tr));
    }
  }

  // Checks that the operator suits the parameter's type, so ConditionsHold can compare plain
  // numbers without looking at types. Appends one condition to tr, or throws.
  static void ReadCondition(const json& c, const AnimatorStateMachine& m, const std::string& where,
                            AnimatorTransition& tr) {
    CheckKeys(c, {"param", "op", "value"}, where + " condition");
    const std::string param = String(c, "param", where + " condition", true);
    AnimatorCondition cond;
    cond.parameter = m.FindParameter(param);
    if (cond.parameter < 0) Fail(where + ": unknown parameter " + Quote(param));
    const AnimatorParameterType type = m.parameters[std::size_t(cond.parameter)].type;
    const std::string op = String(c, "op", where + " condition", true);
    const std::string cw = where + " condition on " + Quote(param);
    const json* value = Member(c, "value");
    if (op == "if" || op == "ifnot") {
      cond.mode = op == "if" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
      // A bool takes both operators, a trigger just "if", since its set state is what a transition
      // consumes.
      if (type != AnimatorParameterType::Bool && !(type == AnimatorParameterType::Trigger && op == "if"))
        Fail(cw + ": " + Quote(op) + " needs a bool" + (op == "if" ? " or a trigger" : ""));
      if (value) Fail(cw + ": " + Quote(op) + " takes no \"value\"");
    } else if (op == "equals" || op == "notequal" || op == "greater" || op == "less") {
      cond.mode = op == "equals"     ? AnimatorConditionMode::Equals
                  : op == "notequal" ? AnimatorConditionMode::NotEqual
                  : op == "greater"  ? AnimatorConditionMode::Greater
                                     : AnimatorConditionMode::Less;
      const bool comparesOnly = cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less;
      // An int takes all four comparisons but needs a whole-number literal: 2 passes, 2.0 does
      // not. A float takes only "greater" and "less", because rounding makes equality unreliable.
      if (type == AnimatorParameterType::Int) {
        if (!value || !value->is_number_integer()) Fail(cw + ": needs a whole-number \"value\"");
      } else if (type == AnimatorParameterType::Float && comparesOnly) {
        if (!value || !value->is_number()) Fail(cw + ": needs a numeric \"value\"");
      } else {
        Fail(cw + ": " + Quote(op) + (comparesOnly ? " needs an int or a float" : " needs an int"));
      }
      // Each branch above that lacks a usable value has thrown, so the pointer is valid here.
      cond.threshold = value->get<double>();
    } else {
      Fail(cw + ": unknown op " + Quote(op) + " (if, ifnot, equals, notequal, greater, less)");
    }
    tr.conditions.push_back(cond);
  }

  std::string path_;
  // Keyed by the id that clips use in "sheet". The reader holds the sheets while clips are built,
  // which keeps the frame pointers picked from them valid.
  std::map<std::string, Sheet> sheets_;
};

// --- public entry points -------------------------------------------------------------------

int AnimatorStateMachine::FindState(std::string_view n) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}
int AnimatorStateMachine::FindParameter(std::string_view n) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}
// The slot found is valid for the clips of the base and of its overrides alike, since they share
// this machine.
int AnimatorStateMachine::FindClipSlot(std::string_view n) const {
  for (std::size_t i = 0; i < clipNames.size(); ++i)
    if (clipNames[i] == n) return int(i);
  return -1;
}

const AnimationClip* RuntimeAnimatorController::FindClip(std::string_view n) const {
  // Looks up the slot's name, not the clip's own: in an override that plays "HeroRun" in the slot
  // "Run", asking for "Run" returns "HeroRun".
  const int slot = machine_->FindClipSlot(n);
  return slot < 0 ? nullptr : clips_[std::size_t(slot)].get();
}

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Load(const std::string& path) {
  try {
    // Animators whose files resolve to the same path share one controller object while any of them
    // uses it.
    return ControllerReader::LoadAny(AssetPaths::Resolve(path), path);
  } catch (const std::exception& e) {
    // The messages thrown below leave the file out, so it is named here, once, as the caller wrote
    // it.
    Log::Error("Animator controller " + JsonFields::Quote(path) + ": " + e.what());
    return nullptr;
  }
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path) {
  auto any = RuntimeAnimatorController::Load(path);
  if (!any) return nullptr;
  // The general Load accepts both kinds, so the wrong one has to be turned away here, with its own
  // message.
  auto c = std::dynamic_pointer_cast<AnimatorController>(any);
  if (!c)
    Log::Error("Animator controller " + JsonFields::Quote(path) + ": is an override controller (load it as one)");
  return c;
}

// Unlike Load, this neither uses the cache nor logs: each call builds a new controller, and errors
// reach the caller as exceptions. The path is only recorded and used for the default name.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, const std::string& path) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    JsonFields::Fail(std::string("not valid JSON: ") + e.what());
  }
  return ControllerReader(path).ReadController(j);
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::Load(const std::string& path) {
  auto any = RuntimeAnimatorController::Load(path);
  if (!any) return nullptr;
  auto c = std::dynamic_pointer_cast<AnimatorOverrideController>(any);
  if (!c) Log::Error("Animator override controller " + JsonFields::Quote(path) + ": has no \"base\" (it is a plain controller)");
  return c;
}

// The override itself is built anew on each call, but its base is still loaded through the cache
// and so shares its state machine with other users of that file.
std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(std::string_view text,
                                                                                const std::string& path) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    JsonFields::Fail(std::string("not valid JSON: ") + e.what());
  }
  return ControllerReader(path).ReadOverride(j);
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<AnimatorController> base)
    : base_(std::move(base)) {
  // The machine is shared but the list of clips is copied, so a later SetOverride leaves the base
  // as it was. The name stays empty, and name() then falls back to the machine's.
  if (base_) {
    machine_ = base_->sharedMachine();
    clips_ = base_->clips();
    path_ = base_->path();
  } else {
    // An empty machine keeps machine() valid without a base; with no states in it, a bound
    // animator stays at state -1 and plays nothing.
    machine_ = std::make_shared<AnimatorStateMachine>();
  }
}

// Changes this object in place, so it affects every animator using it. Bind sees the same
// controller and resets nothing; the new clip shows from the next step, at the time already
// reached.
bool AnimatorOverrideController::SetOverride(std::string_view baseClipName, std::shared_ptr<const AnimationClip> clip) {
  if (!base_ || !clip) return false;
  const int slot = base_->machine().FindClipSlot(baseClipName);
  if (slot < 0) return false;
  clips_[std::size_t(slot)] = std::move(clip);
  return true;
}

}  // namespace engine
