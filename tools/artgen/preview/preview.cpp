// artgen_preview: a contact sheet of chosen frames of a generated sprite sheet, drawn on a
// grey checkerboard with their names, for looking at the art during development.
//
//   artgen_preview SHEET.xml OUT.png [NAME-PREFIX...] [--bg #rrggbb] [--cols N] [--scale S]
#include <cairo.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Exit codes: 2 for too few arguments, 1 when the XML does not load or no frame matches, 0 once
// the sheet has been drawn.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: artgen_preview SHEET.xml OUT.png [PREFIX...] [--bg #rrggbb] [--cols N] [--scale S]\n");
    return 2;
  }
  std::string xmlPath = argv[1], out = argv[2];
  std::vector<std::string> prefixes;
  // Negative means no --bg was given; the drawing loop tests bg[0] to choose between the flat
  // colour and the checkerboard.
  double bg[3] = {-1, -1, -1};
  int cols = 6;
  double scale = 1;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--bg" && i + 1 < argc) {
      // The + 1 steps over the '#'. For example #ff8000 parses to 0xff8000, which splits into 255,
      // 128 and 0, or about 1, 0.5 and 0 for cairo.
      unsigned v = std::strtoul(argv[++i] + 1, nullptr, 16);
      bg[0] = ((v >> 16) & 255) / 255.0, bg[1] = ((v >> 8) & 255) / 255.0, bg[2] = (v & 255) / 255.0;
    } else if (a == "--cols" && i + 1 < argc) {
      cols = std::atoi(argv[++i]);
    } else if (a == "--scale" && i + 1 < argc) {
      scale = std::atof(argv[++i]);
    } else {
      prefixes.push_back(a);
    }
  }
  pugi::xml_document doc;
  if (!doc.load_file(xmlPath.c_str())) return 1;
  auto atlas = doc.child("TextureAtlas");
  // Image paths are relative to the XML file. With no slash, npos + 1 wraps to 0 and the directory
  // is empty, so the current one is used.
  std::string dir = xmlPath.substr(0, xmlPath.find_last_of('/') + 1);
  cairo_surface_t* sheet = cairo_image_surface_create_from_png((dir + atlas.attribute("imagePath").value()).c_str());
  struct F { std::string name; int x, y, w, h; };
  std::vector<F> frames;
  int cw = 0, ch = 0;
  for (auto st : atlas.children("SubTexture")) {
    std::string n = st.attribute("name").value();
    bool keep = prefixes.empty();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (auto& p : prefixes) keep |= n.rfind(p, 0) == 0;
    if (!keep) continue;
    F f{n, st.attribute("x").as_int(), st.attribute("y").as_int(), st.attribute("width").as_int(),
        st.attribute("height").as_int()};
    cw = std::max(cw, f.w);
    ch = std::max(ch, f.h);
    frames.push_back(f);
  }
  if (frames.empty()) return 1;
  cols = std::min<int>(cols, frames.size());
  // Rounds up, so a partly filled last row still counts: 14 frames in 6 columns give (14 + 5) / 6
  // = 3 rows.
  int rows = (frames.size() + cols - 1) / cols;
  // The margins match the offsets used below: 4 units on each side, 20 above the frame for its
  // name and 6 beneath it.
  int cellW = int(cw * scale) + 8, cellH = int(ch * scale) + 26;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cellW, rows * cellH);
  cairo_t* cr = cairo_create(img);
  for (int y = 0; y < rows * cellH; y += 16)
    for (int x = 0; x < cols * cellW; x += 16) {
      bool odd = ((x + y) / 16) % 2;
      if (bg[0] >= 0) cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
      else cairo_set_source_rgb(cr, odd ? 0.62 : 0.7, odd ? 0.62 : 0.7, odd ? 0.66 : 0.74);
      cairo_rectangle(cr, x, y, 16, 16);
      cairo_fill(cr);
    }
  for (size_t i = 0; i < frames.size(); ++i) {
    const F& f = frames[i];
    double ox = (i % cols) * cellW + 4, oy = (i / cols) * cellH + 20;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    // The clip keeps neighbouring frames of the sheet out of the cell, since the whole sheet is
    // painted, shifted so that this frame's corner lands on the origin. The restore then drops
    // clip and scale, so names keep the same size at any --scale.
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, sheet, -f.x, -f.y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, ox, oy - 5);
    cairo_show_text(cr, f.name.c_str());
  }
  cairo_surface_write_to_png(img, out.c_str());
  return 0;
}
