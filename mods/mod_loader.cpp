/*
 * Reads one mod folder into a LoadedMod, which the methods of Reader fill in turn through out_. A
 * failure in meta.json ends the load; later failures are caught close to the item they concern and
 * become entries in `skipped`. Each kind of content is gathered through EachFolder, and two
 * closing passes then settle the references between kinds: songs to stages, and weeks to songs.
 * Lists that describe the same items are filled side by side and paired by index, so they have to
 * grow and shrink together.
 */
#include "mods/mod_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

#include "core/exportable_vantry_character.h"
#include "core/global_data_sfutt.h"
#include "core/mod_images.h"
#include "core/texture_atlas_xml.h"
#include "engine/io/asset_resolver.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace Gloamreel {
namespace {

using engine::AssetResolver;
using engine::Files;
constexpr auto kPlain = AssetResolver::Names::Plain;

// The subfolders of `folder`, sorted byte-wise by name.
std::vector<std::string> SortedSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  for (const engine::FolderEntry& e : Files::ListSubfolders(folder)) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  return names;
}

class Reader {
 public:
  Reader(const std::string& path, VantryCharacter::Frames frames)
      : path_(path), frames_(frames), mod_(path, "the mod folder \"" + path + "\"") {}

  LoadedMod Read() {
    LoadedMod out;
    out_ = &out;
    out.mod.modPath = path_;
    const std::string meta = mod_.Resolve("meta.json", kPlain);
    try {
      out.mod.data = ModData::FromJson(ModLoader::ReadText(meta));
    } catch (const std::exception& e) {
      // The path goes in front of the parser's message, and the exception leaves Read, so the
      // caller gets no partly filled mod.
      throw std::runtime_error("\"" + meta + "\": " + e.what());
    }
    // Set before anything can be skipped, because the messages of Skip and EachFolder use name_.
    name_ = out.mod.FolderName();
    // A missing icon is passed over silently and a damaged one is reported; the mod loads in both
    // cases.
    if (auto icon = mod_.FindFile("icon.png", kPlain)) {
      try {
        out.mod.modIcon = ModImages::LoadWholeSprite(*icon);
      } catch (const std::exception& e) {
        Skip("icon.png", e.what());
      }
    }
    Characters();
    Weeks();
    Songs();
    Stages();
    // Both checks compare names with what was kept, so they must follow Songs and Stages. Run
    // earlier, they would find empty lists and reject valid references.
    CheckSongStages();
    CheckWeekTracks();
    return out;
  }

 private:
  void Skip(const std::string& item, const std::string& reason) {
    engine::Log::Error("Mod \"" + name_ + "\": " + item + " is left out: " + reason);
    out_->skipped.push_back({item, reason});
  }

  // Runs `read` for each subfolder of M/`kind`, in order; one that throws is left out.
  template <class Read>
  void EachFolder(const char* kind, Read read) {
    // A mod need not have every kind of folder, so an absent one is not reported. One that exists
    // but cannot be opened is reported once, under the name of the kind.
    if (!Files::IsDirectory(Files::Join(path_, kind))) return;
    AssetResolver parent;
    try {
      parent = mod_.Subfolder(kind);
    } catch (const std::exception& e) {
      Skip(kind, e.what());
      return;
    }
    for (const std::string& name : SortedSubfolders(parent.root())) {
      const std::string item = std::string(kind) + "/" + name;
      // Catching here undoes nothing that `read` has already stored. Each callback therefore
      // appends to the shared lists only in its last steps, after everything that is expected to
      // throw; appending earlier would leave half-read items behind and put paired lists out of
      // step.
      try {
        read(name, parent.Subfolder(name, "the folder \"" + item + "\" of the mod \"" + name_ + "\""));
      } catch (const std::exception& e) {
        Skip(item, e.what());
      }
    }
  }

  void Characters() {
    EachFolder("Characters", [&](const std::string&, const AssetResolver& folder) {
      const std::string dat = folder.Resolve("character.dat", kPlain);
      if (!Files::IsFile(dat)) {
        engine::Log::Error("File not found");
        throw std::runtime_error("\"" + dat + "\" is missing");
      }
      std::optional<ExportableVantryCharacter> record;
      try {
        record = GlobalDataSfutt::LoadFile<ExportableVantryCharacter>(dat);
      } catch (const std::exception& e) {
        throw std::runtime_error("\"" + dat + "\" cannot be read: " + e.what());
      }
      // A failed read can also arrive as an empty optional instead of an exception; both leave the
      // character out.
      if (!record) throw std::runtime_error("\"" + dat + "\" cannot be read");
      auto character = std::make_shared<VantryCharacter>();
      character->LoadAnimations(*record, folder.root(), frames_);
      out_->mod.characters.push_back(std::move(character));
    });
  }

  void Weeks() {
    EachFolder("Weeks", [&](const std::string& name, const AssetResolver& folder) {
      const std::vector<std::string> lines = WeekStuff::ReadLines(ModLoader::ReadText(folder.Resolve("weekData.txt", kPlain)));
      WeekStuff week;
      week.weekIcon = ModImages::LoadWholeSprite(folder.Resolve("img.png", kPlain));
      week.weekName = lines[0];
      // The first line is the week's name and the rest are its songs: lines "Moth", "one", "two"
      // give the name "Moth" and two tracks. With a name alone `tracks` is empty, and
      // CheckWeekTracks later leaves the week out.
      week.tracks.assign(lines.begin() + 1, lines.end());
      CatalogueWeek entry;
      entry.name = week.weekName;
      entry.tracks = week.tracks;
      entry.mod = name_;
      entry.modPath = path_;
      entry.folder = name;
      entry.icon = week.weekIcon;
      // The catalogue entry has copied what it needs from `week` before this move. The two pushes
      // belong together: CheckWeekTracks takes index i in both lists to be the same week.
      out_->mod.weeks.push_back(std::move(week));
      out_->weeks.push_back(std::move(entry));
    });
  }

  void Songs() {
    EachFolder("Songs", [&](const std::string& name, const AssetResolver& folder) {
      CatalogueRow row;
      row.title = name;
      row.mod = name_;
      row.modPath = path_;
      SongFiles& f = row.files;
      f.folder = folder.root();
      const std::string normal = folder.Resolve("normal.json", kPlain);
      if (!Files::IsFile(normal)) throw std::runtime_error("\"" + normal + "\" is missing (every song needs its normal chart)");
      const char* difficulty[3] = {"easy.json", "normal.json", "hard.json"};
      // A missing easy or hard chart is replaced by the normal one. With normal.json and hard.json
      // present, the three slots hold normal, normal, hard.
      for (int d = 0; d < 3; ++d) f.charts[std::size_t(d)] = folder.FindFile(difficulty[d], kPlain).value_or(normal);
      // The names are tried in order, so the .ogg wins when both files exist.
      for (const char* inst : {"Inst.ogg", "Inst.mp3"})
        if (f.inst.empty()) f.inst = folder.FindFile(inst, kPlain).value_or("");
      if (f.inst.empty())
        throw std::runtime_error("\"" + folder.root() + "\" has no instrumental (Inst.ogg or Inst.mp3)");
      for (const char* voices : {"Voices.ogg", "Voices.mp3"})
        if (f.voices.empty()) f.voices = folder.FindFile(voices, kPlain).value_or("");
      if (auto stage = folder.FindFile("stage.txt", kPlain)) {
        const std::vector<std::string> lines = WeekStuff::ReadLines(ModLoader::ReadText(*stage));
        // The stage folder is checked against the mod's stages once they are read.
        stageNames_.push_back(lines[0]);
      } else {
        // The empty entry keeps stageNames_ in step with `songs`. Without it, each later song
        // would be given the stage name of another.
        stageNames_.push_back("");
      }
      out_->mod.songNames.push_back(name);
      out_->songs.push_back(std::move(row));
    });
  }

  void Stages() {
    EachFolder("Stages", [&](const std::string& name, const AssetResolver& folder) {
      const std::string file = folder.Resolve("stage.json", kPlain);
      std::vector<std::string> objectProblems;
      Level level;
      try {
        // Problems with single objects come back in objectProblems and are only reported, while an
        // exception leaves out the whole stage.
        level = Level::FromJson(ModLoader::ReadText(file), &objectProblems);
      } catch (const std::exception& e) {
        throw std::runtime_error("\"" + file + "\": " + e.what());
      }
      const std::string item = "Stages/" + name;
      for (const std::string& p : objectProblems) Skip(item + "/stage.json", p);
      // The folder's name becomes the level's name whatever stage.json says, because
      // CheckSongStages matches the line of stage.txt against it.
      level.levelName = name;
      level.stagePath = folder.root();
      if (level.levelObjects) {
        std::vector<ExportableLevelObject> kept;
        for (std::size_t i = 0; i < level.levelObjects->size(); ++i) {
          const ExportableLevelObject& o = (*level.levelObjects)[i];
          try {
            CheckObject(o, folder);
            kept.push_back(o);
          } catch (const std::exception& e) {
            // The message counts from 1 in the list as parsed, so index 0 is reported as "object
            // 1". Only this object is dropped; the stage keeps the others.
            Skip(item + "/stage.json", "object " + std::to_string(i + 1) + ": " + e.what());
          }
        }
        level.levelObjects = std::move(kept);
      }
      out_->mod.stages.push_back(std::move(level));
    });
  }

  // What building the object will read, checked without decoding anything: its picture's
  // header and, for a sheet, the sheet description and its picture's header.
  static void CheckObject(const ExportableLevelObject& o, const AssetResolver& folder) {
    if (!o.imageName || o.imageName->empty()) throw std::runtime_error("it names no image (imageName)");
    ModImages::Check(folder.Resolve(*o.imageName, kPlain));
    // A still picture needs no more than its own file; the checks below concern sheets.
    if (!o.hasAnimation) return;
    const std::string xml = folder.Resolve(ExportableLevelObject::SheetXmlName(*o.imageName), kPlain);
    const std::optional<TextureAtlasXml> atlas = GlobalDataSfutt::ImportXml<TextureAtlasXml>(xml);
    if (!atlas) throw std::runtime_error("\"" + xml + "\" cannot be read as a sprite sheet");
    if (atlas->frame.size() > ModImages::kMaxFrames)
      throw std::runtime_error("\"" + xml + "\" has more than " + std::to_string(ModImages::kMaxFrames) + " frames");
    if (!atlas->imagePath || atlas->imagePath->empty()) throw std::runtime_error("\"" + xml + "\" names no sheet image");
    // The image named inside the XML is a separate reference from imageName, so it is checked too.
    // The catch adds the XML's path, which tells the reader which file holds the name.
    try {
      ModImages::Check(folder.Resolve(*atlas->imagePath));
    } catch (const std::exception& e) {
      throw std::runtime_error("\"" + xml + "\": its image " + e.what());
    }
  }

  // A song's stage.txt must name one of the mod's stages by its folder name; otherwise the song
  // plays on the stock stage.
  void CheckSongStages() {
    for (std::size_t i = 0; i < out_->songs.size(); ++i) {
      const std::string& wanted = stageNames_[i];
      if (wanted.empty()) continue;
      CatalogueRow& row = out_->songs[i];
      const std::string item = "Songs/" + row.title + "/stage.txt";
      try {
        // Called only for its refusal; the result is not used. A name that is not allowed is
        // reported with the resolver's reason instead of as an unknown stage.
        mod_.Subfolder("Stages").Resolve(wanted, kPlain);
      } catch (const std::exception& e) {
        Skip(item, std::string(e.what()) + "; the song plays on the stock stage");
        continue;
      }
      auto it = std::find_if(out_->mod.stages.begin(), out_->mod.stages.end(),
                             [&](const Level& l) { return l.levelName == wanted; });
      if (it == out_->mod.stages.end()) {
        Skip(item, "it names the stage \"" + wanted + "\", which this mod does not have (or which was left out); "
                   "the song plays on the stock stage");
        continue;
      }
      // Reached only for a stage that was kept. In this pass Skip reports the stage choice alone:
      // the song stays in the catalogue with its `stage` field untouched.
      row.files.stage = it->stagePath;
    }
  }

  // A week plays songs of its own mod, named as their folders are.
  void CheckWeekTracks() {
    // The weeks that pass are collected in new lists which replace the old ones at the end, so
    // indexes hold during the loop and both lists lose the same weeks.
    std::vector<WeekStuff> weeks;
    std::vector<CatalogueWeek> entries;
    for (std::size_t i = 0; i < out_->mod.weeks.size(); ++i) {
      const CatalogueWeek& entry = out_->weeks[i];
      std::string problem;
      if (entry.tracks.empty()) problem = "its weekData.txt names no songs";
      for (std::size_t t = 0; problem.empty() && t < entry.tracks.size(); ++t) {
        const std::string& track = entry.tracks[t];
        try {
          AssetResolver(Files::Join(path_, "Songs"), "the mod's Songs folder").Resolve(track, kPlain);
        } catch (const std::exception& e) {
          problem = "line " + std::to_string(t + 2) + " of weekData.txt: " + e.what();
          break;
        }
        const auto& songs = out_->mod.songNames;
        // songNames holds only songs that were kept. If a week lists "one" and "two" and "two" was
        // left out for want of an instrumental, the whole week goes; it is not shortened to "one".
        if (std::find(songs.begin(), songs.end(), track) == songs.end())
          problem = "it plays the song \"" + track + "\", which this mod does not have (or which was left out)";
      }
      if (!problem.empty()) {
        Skip("Weeks/" + entry.folder, problem);
        continue;
      }
      weeks.push_back(std::move(out_->mod.weeks[i]));
      entries.push_back(entry);
    }
    out_->mod.weeks = std::move(weeks);
    out_->weeks = std::move(entries);
  }

  std::string path_;
  VantryCharacter::Frames frames_;
  AssetResolver mod_;
  std::string name_;
  // Points at the local result of Read, so the other methods may use it only while Read is
  // running.
  LoadedMod* out_ = nullptr;
  std::vector<std::string> stageNames_;  // per song: its stage.txt's first line, or ""
};

}  // namespace

std::string ModLoader::ReadText(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file is accepted; a directory is refused
  // with the same message as a missing file.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw std::runtime_error("\"" + path + "\" is missing");
  // The size is compared before reading, so a file found too large is never brought into memory.
  // Exactly 1048576 bytes still passes.
  if (std::uint64_t(st.st_size) > kMaxTextBytes)
    throw std::runtime_error("\"" + path + "\" is " + std::to_string(st.st_size) + " bytes; a mod's text files may be at most " +
                             std::to_string(kMaxTextBytes));
  return Files::ReadAllText(path);
}

LoadedMod ModLoader::Load(const std::string& path, VantryCharacter::Frames frames) {
  // Trailing slashes are dropped but a lone "/" is kept: "mods/a//" becomes "mods/a".
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return Reader(folder, frames).Read();
}

Mod ModLoader::LoadMod(const std::string& path) { return Load(path).mod; }

}  // namespace Gloamreel
