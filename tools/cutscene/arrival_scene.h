#pragma once
// The "arrival" cutscene: dusk over the stage, the player character and the girlfriend bopping
// on the beat, the week's opponent walking in from the left and greeting them, then a title card
// with the week, the place and its songs, and a fade to black.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "recipe.h"
#include "sprites.h"

namespace cutscene {

struct Cast {
  std::unique_ptr<SpriteSheet> bf, gf, visitor;
  std::string bfIdle, bfGreet;             // animation prefixes
  std::string gfLeft, gfRight;
  std::string visitorIdle, visitorGreet;
};

struct Timeline {
  double walkStart, walkEnd, greet, reply, cardIn, cardLand, cardOut, fadeOut;
  static Timeline For(double seconds);
};

class ArrivalScene {
 public:
  ArrivalScene(const CutsceneRecipe& recipe, Cast cast, std::vector<std::string> trackTitles,
               cairo_font_face_t* font);
  ~ArrivalScene();
  ArrivalScene(const ArrivalScene&) = delete;
  ArrivalScene& operator=(const ArrivalScene&) = delete;
  // Draws the picture at `seconds` into `cr` (recipe.width x recipe.height).
  void Draw(cairo_t* cr, double seconds) const;
  const Timeline& timeline() const { return timeline_; }

 private:
  void DrawSky(cairo_t* cr) const;
  void DrawStars(cairo_t* cr, double t) const;
  void DrawYard(cairo_t* cr) const;
  void DrawFireflies(cairo_t* cr, double t) const;
  void DrawCast(cairo_t* cr, double t) const;
  void DrawCard(cairo_t* cr, double t) const;
  void Text(cairo_t* cr, const std::string& text, double cx, double baseline, double size, Rgb fill,
            double outline) const;

  const CutsceneRecipe& r_;
  Cast cast_;
  std::vector<std::string> tracks_;
  cairo_font_face_t* font_;
  Timeline timeline_;
  double W, H;
  mutable cairo_surface_t* background_ = nullptr;  // sky and yard, drawn once
};

}  // namespace cutscene
