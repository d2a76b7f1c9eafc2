#pragma once
// StageExport: what the stage editor writes into the folder it exports to. The stage loader
// reads each object's image from that folder, and for an animated object its sheet
// description "<image stem>.xml" and the sheet image it names, so the export writes all of
// them beside "stage.json":
//   - a single image is copied under its own file name;
//   - a sheet's image is copied under its own file name, and its description beside it as
//     "<image stem>.xml", naming the copied image;
//   - where two different files would take the same name, the later one gets a new name
//     ("bg-2.png", "bg-3.png"...), which its object's imageName then says; one file used by
//     several objects is written once;
//   - an object without an image is left out, with a warning.
// Every file is written atomically; "stage.json" is written last, so a stage file never names
// a picture that is not there yet.
#include <string>
#include <vector>

#include "core/level.h"

namespace Gloamreel {

class StageExport {
 public:
  // One object of the editor's scene, as the stage file will hold it.
  struct Source {
    ExportableLevelObject record;  // position, scale, layer, default animation, animated or not
    std::string imageFile;         // where its picture is now ("" without one)
    std::string sheetFile;         // an animated object's sheet description now
    std::string label;             // its name in warnings
  };
  // A file to write into the folder.
  struct Copy {
    std::string from;  // the file it comes from
    std::string name;  // its name in the folder
    bool sheet = false;           // a sheet description, written naming `image`
    std::string image;            // the image name a sheet description names
  };

  Level level;                        // what "stage.json" will hold
  std::vector<Copy> copies;           // what is written beside it, in order
  std::vector<std::string> warnings;  // objects left out

  // `markers` gives the five marker positions; the level's name and path are written empty.
  static StageExport Plan(const std::vector<Source>& objects, const Level& markers);
  // Writes every copy, then "stage.json", into `folder` (which must exist). Throws
  // std::runtime_error naming the file that could not be read or written.
  void Write(const std::string& folder) const;
};

}  // namespace Gloamreel
