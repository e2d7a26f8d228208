/*
 * Builds one-line pango layouts with fixed antialiasing, no hinting and 96 dpi, and places their
 * outlines by the ink box rather than the layout box. MakeLayout throws std::runtime_error when
 * the asked family does not load or a character lacks a glyph. AddCenteredTextPath turns a centre
 * into a left edge and hands it to AddTextPathAt, which only adds to the current path; filling or
 * stroking is left to the caller.
 */
#include "text.h"

#include <stdexcept>

namespace kavro::artwork {

Layout MakeLayout(cairo_t* cr, const char* family, bool bold, double pixels, const char* utf8) {
  Layout layout(pango_cairo_create_layout(cr));
  PangoContext* context = pango_layout_get_context(layout.get());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context, 96);
  // The layout keeps cached metrics; without this call the options and resolution set on its
  // context might not apply.
  pango_layout_context_changed(layout.get());

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Absolute size is in pango units: 20 pixels gives 20 * PANGO_SCALE.
  pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
  // A substitute font would silently change the pictures: insist on the family asked for.
  PangoFont* loaded = pango_context_load_font(context, font);
  PangoFontDescription* found = loaded ? pango_font_describe(loaded) : nullptr;
  const bool right_family = found && g_ascii_strcasecmp(pango_font_description_get_family(found), family) == 0;
  if (found) pango_font_description_free(found);
  if (loaded) g_object_unref(loaded);
  // The layout is held by a unique_ptr, so it is released when this throws; the description is
  // freed by hand first.
  if (!right_family) {
    pango_font_description_free(font);
    throw std::runtime_error(std::string("font family \"") + family + "\" is not installed");
  }
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_text(layout.get(), utf8, -1);
  // Checked after the text is set: the right family can still lack a character.
  if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0)
    throw std::runtime_error(std::string("no font has the glyphs of \"") + utf8 + "\" (is " + family + " installed?)");
  return layout;
}

InkBox InkExtents(PangoLayout* layout) {
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  return {ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE), ink.width / double(PANGO_SCALE),
          ink.height / double(PANGO_SCALE)};
}

void AddCenteredTextPath(cairo_t* cr, PangoLayout* layout, double cx, double cy) {
  const InkBox ink = InkExtents(layout);
  AddTextPathAt(cr, layout, cx - ink.width / 2, cy);
}

void AddTextPathAt(cairo_t* cr, PangoLayout* layout, double left, double cy) {
  const InkBox ink = InkExtents(layout);
  // Example: ink y 3, height 16, cy 50 gives origin y 39, so ink spans 42 to 58, centred on 50;
  // subtracting ink.x puts the ink's left edge exactly at `left`.
  cairo_move_to(cr, left - ink.x, cy - ink.height / 2 - ink.y);
  pango_cairo_layout_path(cr, layout);
}

}  // namespace kavro::artwork
