// The client's icon: the game's emblem, the first character of its title in
// gold on a dark-red medallion with a gold rim. It is drawn as paths on a
// 64-unit square, so the same drawing gives every raster size the desktop's
// icon theme asks for and a scalable (SVG) picture.
#include <cairo-svg.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "background.h"
#include "palette.h"
#include "platform/res/game_title.h"
#include "text.h"

namespace kavro::artwork {

namespace {

constexpr int kIconSize = 64;  // the units of the drawing, and the size of the resource icon

// The title's first character, in UTF-8.
std::string FirstCharacter(const char* utf8) {
  size_t length = 1;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (lead >= 0xF0)
    length = 4;
  else if (lead >= 0xE0)
    length = 3;
  else if (lead >= 0xC0)
    length = 2;
  return std::string(utf8, length);
}

void PaintIcon(cairo_t* cr) {
  const double c = kIconSize / 2.0;

  // Drop shadow.
  cairo_arc(cr, c, c + 1.5, 30.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);

  // Gold rim.
  cairo_arc(cr, c, c, 30, 0, 2 * M_PI);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 2, 0, 62);
  AddStop(rim, 0, kGoldPale);
  AddStop(rim, 0.5, kGold);
  AddStop(rim, 1, kGoldDeep);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  cairo_arc(cr, c, c, 30, 0, 2 * M_PI);
  SetColour(cr, kInkBrown);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // Red medallion.
  cairo_arc(cr, c, c, 25, 0, 2 * M_PI);
  SetColour(cr, kRedOutline);
  cairo_fill(cr);
  cairo_arc(cr, c, c, 24, 0, 2 * M_PI);
  cairo_pattern_t* field = cairo_pattern_create_radial(c - 6, c - 8, 2, c, c, 26);
  AddStop(field, 0, {196, 44, 32});
  AddStop(field, 1, {84, 10, 10});
  cairo_set_source(cr, field);
  cairo_fill(cr);
  cairo_arc(cr, c, c, 21, 0, 2 * M_PI);
  SetColour(cr, kGold, 0.6);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);

  // The emblem's character.
  const std::string glyph = FirstCharacter(kavro::res::kGameTitleUtf8);
  Layout layout = MakeLayout(cr, kSerifFamily, true, 34, glyph.c_str());
  AddCenteredTextPath(cr, layout.get(), c, c);
  SetColour(cr, kInkBrown);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, c - 16, 0, c + 16);
  AddStop(gold, 0, {255, 248, 210});
  AddStop(gold, 0.5, kGold);
  AddStop(gold, 1, {186, 116, 38});
  cairo_set_source(cr, gold);
  cairo_fill(cr);
  cairo_pattern_destroy(gold);

  // Sheen over the upper half.
  cairo_save(cr);
  cairo_arc(cr, c, c, 29, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_scale(cr, 1, 0.55);
  cairo_arc(cr, c, 20, 30, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

Surface DrawIcon(int size) {
  Surface surface = NewSurface(size, size);
  Context context = NewContext(surface.get());
  cairo_scale(context.get(), static_cast<double>(size) / kIconSize, static_cast<double>(size) / kIconSize);
  PaintIcon(context.get());
  return surface;
}

Surface DrawIcon() { return DrawIcon(kIconSize); }

void WriteIconSvg(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  Surface surface(cairo_svg_surface_create(path.c_str(), kIconSize, kIconSize));
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_USER);  // a size in pixels, not points
  {
    Context context = NewContext(surface.get());
    PaintIcon(context.get());
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kavro::artwork
