// Text for the artwork, laid out by pango with fixed rendering options so that
// the output does not depend on the desktop's font settings.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace kavro::artwork {

inline constexpr const char* kSansFamily = "Noto Sans CJK SC";
inline constexpr const char* kSerifFamily = "Noto Serif CJK SC";

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// A one-line layout of `utf8` in `family`, bold or regular, `pixels` high (em size).
Layout MakeLayout(cairo_t* cr, const char* family, bool bold, double pixels, const char* utf8);

// The ink rectangle of the layout, in pixels, relative to the layout's origin.
struct InkBox {
  double x, y, width, height;
};
InkBox InkExtents(PangoLayout* layout);

// Adds the outline of the text to the current path with its ink box centred on (cx, cy).
void AddCenteredTextPath(cairo_t* cr, PangoLayout* layout, double cx, double cy);

// Adds the outline with the left edge of its ink box at `left` and the ink box centred vertically on `cy`.
void AddTextPathAt(cairo_t* cr, PangoLayout* layout, double left, double cy);

}  // namespace kavro::artwork
