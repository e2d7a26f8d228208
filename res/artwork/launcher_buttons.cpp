// The launcher's image buttons: a red cross (close), a red bar (minimise) and
// four framed dark-red plates with gold labels (the portal pages). Everything
// around the shapes is the key colour, which lets the launcher's background
// show through.
#include <cmath>

#include "palette.h"
#include "skin.h"
#include "text.h"

namespace kavro::artwork {

namespace {

constexpr int kCloseSize = 29;
constexpr int kMinimiseSize = 28;
constexpr int kPlateWidth = 119;
constexpr int kPlateHeight = 40;

enum class State { kNormal, kHover, kPressed };

struct RedLook {
  Colour top, bottom;
  double sheen;
};

RedLook RedFor(State state) {
  switch (state) {
    case State::kHover:
      return {{255, 104, 78}, {204, 40, 28}, 0.45};
    case State::kPressed:
      return {{176, 40, 28}, {104, 12, 8}, 0.15};
    case State::kNormal:
      break;
  }
  return {kRedBright, kRedDeep, 0.30};
}

// Outlines the current path, then fills it with the red gradient and a sheen
// on its upper part; `top` and `bottom` bound the gradient. The outline is
// stroked first at twice its width so that only its outer half shows, which
// keeps overlapping sub-paths (the arms of the cross) one shape.
void PaintRedShape(cairo_t* cr, const RedLook& look, double top, double bottom) {
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColour(cr, kRedOutline);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, bottom);
  AddStop(body, 0, look.top);
  AddStop(body, 1, look.bottom);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_clip(cr);
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, top, 0, (top + bottom) / 2);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, look.sheen);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  cairo_reset_clip(cr);
}

// One arm of the cross: a rounded bar through the centre, turned by `angle`.
void AddArm(cairo_t* cr, double centre, double length, double thickness, double angle) {
  cairo_save(cr);
  cairo_translate(cr, centre, centre);
  cairo_rotate(cr, angle);
  const double r = thickness / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, length / 2 - r, 0, r, -M_PI / 2, M_PI / 2);
  cairo_arc(cr, -length / 2 + r, 0, r, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_restore(cr);
}

Image24 CloseButton(State state) {
  Surface surface = NewSurface(kCloseSize, kCloseSize);
  Context cr = NewContext(surface.get());
  const double shift = state == State::kPressed ? 1 : 0;
  cairo_translate(cr.get(), shift, shift);
  const double centre = (kCloseSize - 1) / 2.0;
  AddArm(cr.get(), centre, 27, 7, M_PI / 4);
  AddArm(cr.get(), centre, 27, 7, -M_PI / 4);
  PaintRedShape(cr.get(), RedFor(state), 2, kCloseSize - 2);
  return ToKeyedImage(surface.get());
}

Image24 MinimiseButton(State state) {
  Surface surface = NewSurface(kMinimiseSize, kMinimiseSize);
  Context cr = NewContext(surface.get());
  const double shift = state == State::kPressed ? 1 : 0;
  cairo_translate(cr.get(), shift, shift);
  const double left = 4.5, right = kMinimiseSize - 5.5, top = 16, bottom = 23, r = 3.5;
  cairo_new_sub_path(cr.get());
  cairo_arc(cr.get(), right - r, top + r, r, -M_PI / 2, M_PI / 2);
  cairo_arc(cr.get(), left + r, top + r, r, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr.get());
  PaintRedShape(cr.get(), RedFor(state), top, bottom);
  return ToKeyedImage(surface.get());
}

void PlatePath(cairo_t* cr, double inset, double radius) {
  const double x = inset, y = inset, w = kPlateWidth - 2 * inset, h = kPlateHeight - 2 * inset;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

Image24 PortalPlate(const char* label, bool hover) {
  Surface surface = NewSurface(kPlateWidth, kPlateHeight);
  Context cr = NewContext(surface.get());
  cairo_t* c = cr.get();
  // The hover plate is a brighter, warmer red with paler gold, not a washed-out one.
  const double lift = hover ? 0.30 : 0;
  const Colour body_top = hover ? Colour{200, 46, 34} : kPlateRedTop;
  const Colour body_middle = hover ? Colour{156, 30, 24} : Colour{100, 16, 14};
  const Colour body_bottom = hover ? Colour{108, 18, 14} : kPlateRedBottom;

  // Outer gold rim.
  PlatePath(c, 0.5, 8);
  cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, kPlateHeight);
  AddStop(rim, 0, Lighter(kGoldPale, lift));
  AddStop(rim, 0.5, Lighter(kGold, lift));
  AddStop(rim, 1, Lighter(kGoldDeep, lift));
  cairo_set_source(c, rim);
  cairo_fill(c);
  cairo_pattern_destroy(rim);

  // Dark-red body inside a thin dark line.
  PlatePath(c, 2, 6.5);
  SetColour(c, kRedOutline);
  cairo_fill(c);
  PlatePath(c, 3, 5.5);
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 3, 0, kPlateHeight - 3);
  AddStop(body, 0, body_top);
  AddStop(body, 0.55, body_middle);
  AddStop(body, 1, body_bottom);
  cairo_set_source(c, body);
  cairo_fill(c);
  cairo_pattern_destroy(body);

  // Glow behind the label and a sheen on the upper half.
  cairo_pattern_t* glow =
      cairo_pattern_create_radial(kPlateWidth / 2.0, kPlateHeight / 2.0, 4, kPlateWidth / 2.0, kPlateHeight / 2.0, 52);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.55, 0.25, hover ? 0.35 : 0.18);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.55, 0.25, 0);
  PlatePath(c, 3, 5.5);
  cairo_set_source(c, glow);
  cairo_fill(c);
  cairo_pattern_destroy(glow);
  PlatePath(c, 4, 4.5);
  cairo_save(c);
  cairo_clip(c);
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 4, 0, kPlateHeight / 2.0 + 2);
  cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, hover ? 0.22 : 0.14);
  cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
  cairo_set_source(c, sheen);
  cairo_paint(c);
  cairo_pattern_destroy(sheen);
  cairo_restore(c);

  // Inner trim.
  PlatePath(c, 5.5, 3.5);
  SetColour(c, Lighter(kGoldDeep, lift), 0.55);
  cairo_set_line_width(c, 1);
  cairo_stroke(c);

  // The label: dark outline, then gold.
  Layout layout = MakeLayout(c, kSansFamily, true, 17, label);
  AddCenteredTextPath(c, layout.get(), kPlateWidth / 2.0, kPlateHeight / 2.0);
  cairo_path_t* text = cairo_copy_path(c);
  SetColour(c, kInkBrown);
  cairo_set_line_width(c, 3);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(c);
  cairo_append_path(c, text);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, 10, 0, 30);
  AddStop(gold, 0, Lighter(kGoldPale, lift));
  AddStop(gold, 0.5, Lighter(kGold, lift));
  AddStop(gold, 1, Lighter({200, 136, 48}, lift));
  cairo_set_source(c, gold);
  cairo_fill(c);
  cairo_pattern_destroy(gold);
  cairo_path_destroy(text);
  return ToKeyedImage(surface.get());
}

}  // namespace

std::vector<NamedBitmap> DrawLauncherButtons() {
  std::vector<NamedBitmap> out;
  out.push_back({145, CloseButton(State::kNormal)});
  out.push_back({146, CloseButton(State::kHover)});
  out.push_back({147, CloseButton(State::kPressed)});
  out.push_back({182, MinimiseButton(State::kNormal)});
  out.push_back({183, MinimiseButton(State::kHover)});
  out.push_back({184, MinimiseButton(State::kPressed)});
  struct PlateSpec {
    int normal_id, hover_id;
    const char* label;
  };
  const PlateSpec plates[] = {
      {174, 173, "充值中心"},
      {176, 175, "游戏客服"},
      {178, 177, "进入官网"},
      {180, 179, "火爆论坛"},
  };
  for (const auto& p : plates) {
    out.push_back({p.normal_id, PortalPlate(p.label, false)});
    out.push_back({p.hover_id, PortalPlate(p.label, true)});
  }
  return out;
}

}  // namespace kavro::artwork
