// The game window's caption buttons: 18 x 18 glyph buttons and 38 x 18
// labelled buttons, each with a normal and a brighter hot image. They are
// copied onto the caption as they are, so their corners carry the caption's
// own colours.
#include <cmath>
#include <functional>

#include "frame.h"
#include "palette.h"
#include "skin.h"
#include "text.h"

namespace kavro::artwork {

namespace {

// Both the side of the square glyph buttons and the height of every button, the labelled ones
// included, so all buttons cover the same 18 caption rows.
constexpr int kGlyphButtonSize = 18;
constexpr int kLabelButtonWidth = 38;

// The colours of one button state: a vertical gradient for the plate, its rim, and the glyph with
// its shadow.
struct ButtonLook {
  Colour plate_top, plate_bottom, rim, glyph, glyph_shadow;
};

constexpr ButtonLook kNormal{{84, 54, 30}, {40, 25, 14}, {146, 106, 58}, {226, 204, 158}, {20, 10, 4}};
constexpr ButtonLook kHot{{150, 102, 52}, {86, 56, 28}, {236, 196, 118}, {255, 252, 240}, {40, 20, 6}};

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The caption behind the button, row by row, where the window puts it.
void PaintCaptionBehind(cairo_t* cr, int width) {
  // Maps each button row into the 27-row strip with integer division: y = 0 gives row 3 × 27 / 23
  // = 3, y = 17 gives row 20 × 27 / 23 = 23. This stays above the black bottom rows, so the
  // corners outside the plate match the caption.
  for (int y = 0; y < kGlyphButtonSize; ++y) {
    const int caption_row = kCaptionButtonTop + y;
    const Rgb c = CaptionRowColour(caption_row * kCaptionPieceHeight / kCaptionHeight);
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    cairo_rectangle(cr, 0, y, width, 1);
    cairo_fill(cr);
  }
}

void PaintPlate(cairo_t* cr, int width, const ButtonLook& look) {
  // The half-pixel inset puts the 1-pixel rim on pixel centres, so it stays sharp. The sheen below
  // covers y 1.5 to 9.
  RoundedRect(cr, 0.5, 0.5, width - 1, kGlyphButtonSize - 1, 3);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, kGlyphButtonSize);
  AddStop(body, 0, look.plate_top);
  AddStop(body, 1, look.plate_bottom);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetColour(cr, look.rim);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A faint sheen on the upper half.
  RoundedRect(cr, 1.5, 1.5, width - 3, kGlyphButtonSize / 2.0 - 1.5, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
  cairo_fill(cr);
}

using Glyph = std::function<void(cairo_t*)>;

// Draws the glyph path twice: a dark shadow one pixel down, then the glyph.
void PaintGlyph(cairo_t* cr, const ButtonLook& look, const Glyph& add_path, bool filled) {
  // The path is added again on each pass because fill and stroke consume it. save/restore undoes
  // the shadow's one-pixel shift and any line width the path function set.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_save(cr);
    if (pass == 0) cairo_translate(cr, 0, 1);
    add_path(cr);
    SetColour(cr, pass == 0 ? look.glyph_shadow : look.glyph, pass == 0 ? 0.7 : 1.0);
    if (filled)
      cairo_fill(cr);
    else
      cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// Painting order matters: caption, then plate, then glyph. The round caps and joins are set before
// PaintGlyph so both of its passes use them.
Image24 GlyphButton(const ButtonLook& look, const Glyph& add_path, bool filled) {
  Surface surface = NewSurface(kGlyphButtonSize, kGlyphButtonSize);
  Context cr = NewContext(surface.get());
  PaintCaptionBehind(cr.get(), kGlyphButtonSize);
  PaintPlate(cr.get(), kGlyphButtonSize, look);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  PaintGlyph(cr.get(), look, add_path, filled);
  // The image is made opaque, so the caption painted behind is what shows at the plate's rounded
  // corners.
  return ToOpaqueImage(surface.get());
}

Image24 LabelButton(const ButtonLook& look, const char* label) {
  Surface surface = NewSurface(kLabelButtonWidth, kGlyphButtonSize);
  Context cr = NewContext(surface.get());
  PaintCaptionBehind(cr.get(), kLabelButtonWidth);
  PaintPlate(cr.get(), kLabelButtonWidth, look);
  Layout layout = MakeLayout(cr.get(), kSansFamily, true, 12, label);
  // The label is centred on (19, 9), the middle of the 38 × 18 button. The lambda holds `layout`
  // by reference, so it is only used within this call.
  const Glyph text = [&](cairo_t* c) { AddCenteredTextPath(c, layout.get(), kLabelButtonWidth / 2.0, 9); };
  PaintGlyph(cr.get(), look, text, true);
  return ToOpaqueImage(surface.get());
}

// Each path function sets its own line width, because PaintGlyph strokes with whatever width is
// current. The cross's ends mirror each other about 9, the centre of the 18-pixel button.
void CrossPath(cairo_t* cr) {
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 5.5, 5.5);
  cairo_line_to(cr, 12.5, 12.5);
  cairo_move_to(cr, 12.5, 5.5);
  cairo_line_to(cr, 5.5, 12.5);
}

// The second line one pixel under the top edge thickens the window's title bar.
void WindowPath(cairo_t* cr) {
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 4.5, 4.5, 9, 8);
  cairo_move_to(cr, 4.5, 5.5);
  cairo_line_to(cr, 13.5, 5.5);
}

// The front window is 8 × 7 at (3.5, 6.5) with the same doubled top edge.
void TwoWindowsPath(cairo_t* cr) {
  cairo_set_line_width(cr, 1);
  // The window behind shows only its top and right edges.
  cairo_move_to(cr, 6.5, 6.5);
  cairo_line_to(cr, 6.5, 3.5);
  cairo_line_to(cr, 14.5, 3.5);
  cairo_line_to(cr, 14.5, 10.5);
  cairo_line_to(cr, 11.5, 10.5);
  cairo_move_to(cr, 6.5, 4.5);
  cairo_line_to(cr, 14.5, 4.5);
  cairo_rectangle(cr, 3.5, 6.5, 8, 7);
  cairo_move_to(cr, 3.5, 7.5);
  cairo_line_to(cr, 11.5, 7.5);
}

// This glyph is filled, not stroked. Its integer corners cover whole pixels: columns 4–13, rows
// 11–12.
void BarPath(cairo_t* cr) { cairo_rectangle(cr, 4, 11, 10, 2); }

// A diagonal shaft ending at (11, 10), an L-shaped head on that point, and a base line at y 13.5.
void TrayPath(cairo_t* cr) {
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, 4.5, 3.5);
  cairo_line_to(cr, 11, 10);
  cairo_move_to(cr, 11, 5.5);
  cairo_line_to(cr, 11, 10);
  cairo_line_to(cr, 6.5, 10);
  cairo_move_to(cr, 4, 13.5);
  cairo_line_to(cr, 14, 13.5);
}

}  // namespace

// Returns 22 bitmaps: 5 glyph and 6 labelled buttons, glyph buttons first, each normal image
// followed by its hot one.
std::vector<NamedBitmap> DrawCaptionButtons() {
  struct GlyphButtonSpec {
    int normal_id, hot_id;
    Glyph path;
    bool filled;
  };
  const GlyphButtonSpec glyph_buttons[] = {
      {148, 149, CrossPath, false},       // close
      {154, 155, WindowPath, false},      // maximise
      {160, 161, TwoWindowsPath, false},  // restore
      {151, 152, BarPath, true},          // minimise
      {157, 158, TrayPath, false},        // to the notification area
  };
  struct LabelButtonSpec {
    int normal_id, hot_id;
    const char* label;
  };
  const LabelButtonSpec label_buttons[] = {
      {169, 170, "设置"}, {165, 166, "客服"}, {163, 164, "论坛"},
      {167, 168, "官网"}, {171, 172, "充值"}, {1008, 1009, "刷新"},
  };

  std::vector<NamedBitmap> out;
  for (const auto& b : glyph_buttons) {
    out.push_back({b.normal_id, GlyphButton(kNormal, b.path, b.filled)});
    out.push_back({b.hot_id, GlyphButton(kHot, b.path, b.filled)});
  }
  for (const auto& b : label_buttons) {
    out.push_back({b.normal_id, LabelButton(kNormal, b.label)});
    out.push_back({b.hot_id, LabelButton(kHot, b.label)});
  }
  return out;
}

}  // namespace kavro::artwork
