/*
 * Splits an export into deciding and doing. Plan works in memory only, picking a name for each
 * source file and listing the copies, and Write then carries out that list in order. Because Plan
 * never looks at the folder, it settles clashes among the exported files but not with files
 * already there.
 */
#include "editors/stage_export.h"

#include <map>
#include <stdexcept>

#include "engine/io/atomic_file.h"
#include "engine/io/files.h"
#include "mods/sheet_file.h"

namespace Gloamreel {
namespace {

std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "bg.png" -> "bg-2.png"; "bg" -> "bg-2".
std::string Numbered(const std::string& name, int n) {
  // The number goes before the last extension. A name whose only dot comes first counts as having
  // none, so ".png" gives ".png-2".
  const auto dot = name.find_last_of('.');
  const std::string tail = "-" + std::to_string(n);
  if (dot == std::string::npos || dot == 0) return name + tail;
  return name.substr(0, dot) + tail + name.substr(dot);
}

}  // namespace

StageExport StageExport::Plan(const std::vector<Source>& objects, const Level& markers) {
  StageExport out;
  out.level.levelName = "";
  out.level.stagePath = "";
  out.level.bfPos = markers.bfPos;
  out.level.gfPos = markers.gfPos;
  out.level.enemyPos = markers.enemyPos;
  out.level.bfCamPos = markers.bfCamPos;
  out.level.enemyCamPos = markers.enemyCamPos;
  // The list must exist before objects are appended, and it stays present when there are none.
  out.level.levelObjects.emplace();

  // Each name of the folder and the file it holds; "stage.json" is the stage's own.
  std::map<std::string, std::string> taken = {{"stage.json", ""}};
  // A name fits when it is free or already holds this same source. The empty source recorded for
  // "stage.json" matches nothing, so no object can take that name.
  auto fits = [&](const std::string& name, const std::string& from) {
    auto it = taken.find(name);
    return it == taken.end() || (!from.empty() && it->second == from);
  };
  for (const Source& s : objects) {
    if (s.imageFile.empty() || (s.record.hasAnimation && s.sheetFile.empty())) {
      out.warnings.push_back("\"" + s.label + "\" has no image" + (s.record.hasAnimation ? " or sheet" : "") +
                             " and is left out");
      continue;
    }
    const std::string wanted = FileName(s.imageFile);
    std::string name = wanted;
    for (int n = 2;; ++n) {
      // Image and sheet must fit under the same number, as the sheet's name is derived from the
      // image's. After "a/bg.png", an animated "b/bg.png" becomes "bg-2.png" with "bg-2.xml".
      const bool imageFits = fits(name, s.imageFile);
      const std::string xml = ExportableLevelObject::SheetXmlName(name);
      const bool sheetFits = !s.record.hasAnimation || (xml != name && fits(xml, s.sheetFile));
      if (imageFits && sheetFits) break;
      // Numbered from the wanted name each time, which gives "bg-3.png" and not "bg-2-3.png".
      name = Numbered(wanted, n);
    }
    if (!taken.count(name)) {
      taken[name] = s.imageFile;
      out.copies.push_back({s.imageFile, name, false, ""});
    }
    if (s.record.hasAnimation) {
      const std::string xml = ExportableLevelObject::SheetXmlName(name);
      // Checked apart from the image, because a still object may have brought the picture in
      // before an animated one needs its sheet.
      if (!taken.count(xml)) {
        taken[xml] = s.sheetFile;
        out.copies.push_back({s.sheetFile, xml, true, name});
      }
    }
    ExportableLevelObject o = s.record;
    o.imageName = name;
    out.level.levelObjects->push_back(std::move(o));
  }
  return out;
}

void StageExport::Write(const std::string& folder) const {
  for (const Copy& c : copies) {
    const std::string to = engine::Files::Join(folder, c.name);
    if (c.sheet) {
      engine::AtomicFile::Write(to, SheetFile::WithImage(c.from, c.image));
      continue;
    }
    // Read whole before the write: exporting into the folder a picture came from rewrites it
    // with its own bytes.
    const std::vector<std::uint8_t> bytes = engine::Files::ReadAllBytes(c.from);
    engine::AtomicFile::Write(to, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  engine::AtomicFile::Write(engine::Files::Join(folder, "stage.json"), level.ToJson());
}

}  // namespace Gloamreel
