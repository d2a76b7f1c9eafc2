#pragma once
// Mod folders made at test time: pictures, sprite sheets, character records, songs (charts and
// a short OGG made with sox), weeks and stage files, written into any folder, so each suite can
// build exactly the mod its case needs.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/exportable_vantry_character.h"
#include "core/level.h"

namespace mod_test {

namespace fs = std::filesystem;

inline void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture of width x height; each pixel's red is its column and green its row (mod 256), so
// a test can tell which part of the picture a sprite shows.
inline void WritePng(const std::string& path, int width, int height) {
  fs::create_directories(fs::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(SDL_GetError());
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = Uint8(x);
      p[1] = Uint8(y);
      p[2] = 200;
      p[3] = 255;
    }
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("could not write " + path);
}

struct Frame {
  std::string name;
  int x = 0, y = 0, width = 4, height = 4;
};

inline std::string SheetXml(const std::string& imagePath, const std::vector<Frame>& frames) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + imagePath + "\">\n";
  for (const Frame& f : frames)
    xml += "  <SubTexture name=\"" + f.name + "\" x=\"" + std::to_string(f.x) + "\" y=\"" + std::to_string(f.y) +
           "\" width=\"" + std::to_string(f.width) + "\" height=\"" + std::to_string(f.height) + "\"/>\n";
  return xml + "</TextureAtlas>\n";
}

// Frames of 4 by 4 side by side, named as given.
inline std::vector<Frame> Row(const std::vector<std::string>& names, int size = 4) {
  std::vector<Frame> out;
  for (std::size_t i = 0; i < names.size(); ++i) out.push_back({names[i], int(i) * size, 0, size, size});
  return out;
}

// A character record with the five animations: each lists the frame names given for it.
inline Gloamreel::ExportableVantryCharacter Record(const std::string& name,
                                                   const std::vector<std::vector<std::string>>& five) {
  Gloamreel::ExportableVantryCharacter c;
  c.characterName = name;
  c.xmlPath = "/made/by/a/test/character.xml";
  const char* names[5] = {"idle", "Sing Left", "Sing Down", "Sing Up", "Sing Right"};
  for (int i = 0; i < 5; ++i) c.animations.push_back({names[i], i < int(five.size()) ? five[i] : std::vector<std::string>{}});
  return c;
}

// A character folder: record, sheet (image "sheet.png" holding `frames`), both icons.
inline void WriteCharacter(const std::string& folder, const Gloamreel::ExportableVantryCharacter& record,
                           const std::vector<Frame>& frames, int sheetWidth = 64, int sheetHeight = 8) {
  WriteBytes(folder + "/character.dat", Gloamreel::EncodeCharacterFile(record));
  WriteText(folder + "/character.xml", SheetXml("sheet.png", frames));
  WritePng(folder + "/sheet.png", sheetWidth, sheetHeight);
  WritePng(folder + "/icon.png", 6, 6);
  WritePng(folder + "/icon-ded.png", 6, 6);
}

// A character "name" with one frame per animation ("name idle0000", ...).
inline void WriteSimpleCharacter(const std::string& folder, const std::string& name) {
  std::vector<std::string> frames;
  std::vector<std::vector<std::string>> five;
  for (const char* a : {"idle", "left", "down", "up", "right"}) {
    frames.push_back(name + " " + a + "0000");
    five.push_back({frames.back()});
  }
  WriteCharacter(folder, Record(name, five), Row(frames));
}

// A chart with a few notes for both rows, at `bpm`, sung by `player2`.
inline std::string Chart(const std::string& player2, int bpm = 120, int firstNoteMs = 600) {
  const std::string t = std::to_string(firstNoteMs);
  return "{\"song\":{\"song\":\"Test\",\"player1\":\"bf\",\"player2\":\"" + player2 + "\",\"bpm\":" +
         std::to_string(bpm) + ",\"speed\":2,\"needsVoices\":true,\"notes\":[" +
         "{\"mustHitSection\":false,\"lengthInSteps\":16,\"sectionNotes\":[[" + t + ",0,0],[" +
         std::to_string(firstNoteMs + 250) + ",1,0]]}," +
         "{\"mustHitSection\":true,\"lengthInSteps\":16,\"sectionNotes\":[[" + std::to_string(firstNoteMs + 500) +
         ",2,0]]}]}}";
}

// An OGG of `seconds` of a quiet tone (sox); false when sox could not make it.
inline bool WriteOgg(const std::string& path, double seconds) {
  fs::create_directories(fs::path(path).parent_path());
  const std::string cmd = "sox -n -r 48000 -c 2 '" + path + "' synth " + std::to_string(seconds) +
                          " sine 330 vol 0.1 >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A song folder M/Songs/S with its charts (the difficulties given) and an instrumental.
inline void WriteSong(const std::string& mod, const std::string& song, const std::string& chart,
                      const std::vector<std::string>& difficulties = {"easy", "normal", "hard"}, double seconds = 3,
                      bool voices = false) {
  const std::string folder = mod + "/Songs/" + song;
  for (const std::string& d : difficulties) WriteText(folder + "/" + d + ".json", chart);
  if (!WriteOgg(folder + "/Inst.ogg", seconds)) throw std::runtime_error("sox could not make an OGG");
  if (voices && !WriteOgg(folder + "/Voices.ogg", seconds)) throw std::runtime_error("sox could not make an OGG");
}

inline void WriteMeta(const std::string& mod, const std::string& title, const std::string& description = "") {
  WriteText(mod + "/meta.json", "{\"title\":\"" + title + "\",\"description\":\"" + description + "\"}");
}

inline void WriteWeek(const std::string& mod, const std::string& week, const std::string& text) {
  WriteText(mod + "/Weeks/" + week + "/weekData.txt", text);
  WritePng(mod + "/Weeks/" + week + "/img.png", 20, 8);
}

inline void WriteStage(const std::string& mod, const std::string& stage, const Gloamreel::Level& level) {
  WriteText(mod + "/Stages/" + stage + "/stage.json", level.ToJson());
}

}  // namespace mod_test
