#include "scene.h"

#include <cmath>
#include <functional>

#include "palette.h"

namespace kavro::artwork {

namespace {

using Profile = std::function<double(double)>;

// Fills the area below a ridge line with a vertical gradient.
void FillRidge(cairo_t* cr, int width, int height, const Profile& ridge, Colour top, Colour bottom, double gradient_top,
               double gradient_bottom, double alpha = 1.0) {
  cairo_move_to(cr, 0, height);
  for (int x = 0; x <= width; x += 2) cairo_line_to(cr, x, ridge(x));
  cairo_line_to(cr, width, height);
  cairo_close_path(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, gradient_top, 0, gradient_bottom);
  AddStop(fill, 0, top, alpha);
  AddStop(fill, 1, bottom, alpha);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

// The near ranges: low hills with a tall cliff on each side.
double NearRidge(double x);

// A thin warm line along a ridge, where the low sun catches it.
void RimLight(cairo_t* cr, int width, const Profile& ridge) {
  cairo_move_to(cr, 0, ridge(0) + 1);
  for (int x = 2; x <= width; x += 2) cairo_line_to(cr, x, ridge(x) + 1);
  cairo_set_source_rgba(cr, 1, 0.66, 0.4, 0.45);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

constexpr double kPagodaX = 185;
constexpr double kPineX = 905;

// Sharp peaks: the folded sine gives pointed tops where it turns.
double Peaks(double x, double scale, double phase) { return 1 - std::fabs(std::sin(x * scale + phase)); }

// Cliffs with flat tops (the fourth power keeps the top level, then falls
// steeply), where the pagoda and the pine stand.
double NearRidge(double x) {
  return 470 - 14 * Peaks(x, 0.05, 0.2) - 255 * std::exp(-std::pow((x - kPagodaX) / 70, 4)) -
         225 * std::exp(-std::pow((x - kPineX) / 75, 4));
}

void PaintSky(cairo_t* cr, int width, int height) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
  AddStop(sky, 0.00, {16, 14, 42});
  AddStop(sky, 0.22, {46, 32, 82});
  AddStop(sky, 0.42, {120, 62, 96});
  AddStop(sky, 0.56, {214, 120, 70});
  AddStop(sky, 0.64, {246, 184, 104});
  AddStop(sky, 1.00, {70, 40, 52});
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // The setting sun's glow low on the horizon, right of centre.
  cairo_pattern_t* glow = cairo_pattern_create_radial(690, 390, 10, 690, 390, 420);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.86, 0.55, 0.85);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 0.6, 0.3, 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0.3, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);

  // A pale moon in the upper left with its halo.
  cairo_pattern_t* halo = cairo_pattern_create_radial(300, 112, 20, 300, 112, 90);
  cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.95, 0.85, 0.45);
  cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.95, 0.85, 0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);
  cairo_arc(cr, 300, 112, 24, 0, 2 * M_PI);
  cairo_pattern_t* moon = cairo_pattern_create_radial(292, 104, 2, 300, 112, 24);
  AddStop(moon, 0, {255, 250, 232});
  AddStop(moon, 1, {236, 214, 178});
  cairo_set_source(cr, moon);
  cairo_fill(cr);
  cairo_pattern_destroy(moon);

  // A few stars in the dark top of the sky.
  for (int i = 0; i < 60; ++i) {
    const double x = std::fmod(i * 137.508 + 40, width);
    const double y = 58 + std::fmod(i * 71.3, 120);
    const double r = 0.6 + std::fmod(i * 0.37, 0.9);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.97, 0.9, 0.35 + std::fmod(i * 0.13, 0.5));
    cairo_fill(cr);
  }
}

// Long soft cloud bands: rows of overlapping ellipses.
void PaintClouds(cairo_t* cr) {
  struct Band {
    double x, y, length, thickness;
    Colour colour;
    double alpha;
  };
  const Band bands[] = {
      {170, 150, 300, 16, {255, 196, 150}, 0.22}, {620, 132, 360, 14, {255, 190, 160}, 0.20},
      {380, 182, 260, 12, {255, 210, 170}, 0.18}, {760, 196, 200, 12, {255, 200, 150}, 0.22},
      {120, 236, 220, 14, {255, 180, 120}, 0.25}, {820, 268, 180, 12, {255, 190, 120}, 0.28},
  };
  for (const Band& band : bands) {
    for (int i = 0; i < 9; ++i) {
      const double t = i / 8.0;
      const double cx = band.x + band.length * t;
      const double cy = band.y + std::sin(i * 1.7) * band.thickness * 0.3;
      const double rx = band.length * (0.16 + 0.05 * std::sin(i * 2.3));
      const double ry = band.thickness * (0.7 + 0.3 * std::cos(i * 1.3));
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_pattern_t* puff = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
      AddStop(puff, 0, band.colour, band.alpha);
      AddStop(puff, 1, band.colour, 0);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_set_source(cr, puff);
      cairo_fill(cr);
      cairo_pattern_destroy(puff);
      cairo_restore(cr);
    }
  }
}

// A pagoda of four tiers standing on the left cliff, its windows lit.
void PaintPagoda(cairo_t* cr, double cx, double base) {
  const Colour silhouette{26, 16, 30};
  double y = base;
  double half = 30;
  for (int tier = 0; tier < 4; ++tier) {
    const double body_h = 16 - tier * 1.5;
    const double body_half = half * 0.62;
    // Walls.
    cairo_rectangle(cr, cx - body_half, y - body_h, 2 * body_half, body_h);
    SetColour(cr, silhouette);
    cairo_fill(cr);
    // Lit windows.
    for (int w = -1; w <= 1; ++w) {
      cairo_rectangle(cr, cx + w * body_half * 0.55 - 1.5, y - body_h + 4, 3, body_h - 8);
      cairo_set_source_rgba(cr, 1, 0.74, 0.36, 0.9);
      cairo_fill(cr);
    }
    y -= body_h;
    // Roof with upturned eaves.
    cairo_move_to(cr, cx - half - 4, y - 5);
    cairo_curve_to(cr, cx - half + 4, y - 1, cx - half * 0.5, y - 6, cx, y - 12);
    cairo_curve_to(cr, cx + half * 0.5, y - 6, cx + half - 4, y - 1, cx + half + 4, y - 5);
    cairo_line_to(cr, cx + half * 0.7, y + 1);
    cairo_line_to(cr, cx - half * 0.7, y + 1);
    cairo_close_path(cr);
    SetColour(cr, silhouette);
    cairo_fill(cr);
    y -= 10;
    half *= 0.82;
  }
  // The spire.
  cairo_move_to(cr, cx - 2, y + 2);
  cairo_line_to(cr, cx, y - 18);
  cairo_line_to(cr, cx + 2, y + 2);
  cairo_close_path(cr);
  SetColour(cr, silhouette);
  cairo_fill(cr);
}

// A pine clinging to the rock: a bent trunk, branches reaching sideways and
// flat layered crowns at their ends.
void PaintPine(cairo_t* cr, double x, double y, double scale) {
  const Colour ink{24, 16, 26};
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  SetColour(cr, ink);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Trunk.
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, -4, -40, 12, -70, -6, -120);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  // Branches: from a point on the trunk out to a crown.
  const double branches[][4] = {
      {2, -52, -40, -62}, {4, -70, 34, -84}, {-2, -96, -44, -104}, {-4, -112, 22, -126}, {-6, -120, -10, -140},
  };
  for (const auto& b : branches) {
    cairo_move_to(cr, b[0], b[1]);
    cairo_curve_to(cr, (b[0] + b[2]) / 2, b[1] - 4, b[2] * 0.9, b[3] + 6, b[2], b[3]);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
  }
  // Crowns: flat clusters of overlapping ellipses.
  for (const auto& b : branches) {
    for (int i = -1; i <= 1; ++i) {
      cairo_save(cr);
      cairo_translate(cr, b[2] + i * 13, b[3] + std::abs(i) * 3);
      cairo_scale(cr, 17, 7);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_fill(cr);
    }
    // A lit edge along the crown's top.
    cairo_save(cr);
    cairo_translate(cr, b[2], b[3] - 3);
    cairo_scale(cr, 26, 5);
    cairo_arc(cr, 0, 0, 1, M_PI * 1.15, M_PI * 1.85);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 0.6, 0.35, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    SetColour(cr, ink);
  }
  cairo_restore(cr);
}

void PaintMist(cairo_t* cr, int width, double y, double thickness, double alpha) {
  cairo_pattern_t* mist = cairo_pattern_create_linear(0, y - thickness, 0, y + thickness);
  cairo_pattern_add_color_stop_rgba(mist, 0, 1, 0.9, 0.85, 0);
  cairo_pattern_add_color_stop_rgba(mist, 0.5, 1, 0.9, 0.85, alpha);
  cairo_pattern_add_color_stop_rgba(mist, 1, 1, 0.9, 0.85, 0);
  cairo_rectangle(cr, 0, y - thickness, width, 2 * thickness);
  cairo_set_source(cr, mist);
  cairo_fill(cr);
  cairo_pattern_destroy(mist);
}

// Still water at the foot of the mountains, with the sun's glitter on it.
void PaintLake(cairo_t* cr, int width, int height) {
  const double shore = 492;
  cairo_rectangle(cr, 0, shore, width, height - shore);
  cairo_pattern_t* water = cairo_pattern_create_linear(0, shore, 0, height);
  AddStop(water, 0, {196, 116, 92});
  AddStop(water, 0.45, {104, 60, 84});
  AddStop(water, 1, {34, 22, 44});
  cairo_set_source(cr, water);
  cairo_fill(cr);
  cairo_pattern_destroy(water);
  // The near ranges mirrored in the water, fading with depth.
  cairo_move_to(cr, 0, shore);
  for (int x = 0; x <= width; x += 2) cairo_line_to(cr, x, shore + (shore - NearRidge(x)) * 0.55);
  cairo_line_to(cr, width, shore);
  cairo_close_path(cr);
  cairo_pattern_t* reflection = cairo_pattern_create_linear(0, shore, 0, height);
  cairo_pattern_add_color_stop_rgba(reflection, 0, 0.13, 0.08, 0.17, 0.85);
  cairo_pattern_add_color_stop_rgba(reflection, 1, 0.13, 0.08, 0.17, 0.3);
  cairo_set_source(cr, reflection);
  cairo_fill(cr);
  cairo_pattern_destroy(reflection);
  PaintMist(cr, width, shore, 10, 0.35);
  for (int i = 0; i < 40; ++i) {
    const double y = shore + 6 + i * 3.4;
    const double spread = 40 + i * 7;
    const double cx = (i % 2 == 0 ? 690 : 300) + std::sin(i * 2.1) * 20;
    cairo_rectangle(cr, cx - spread / 2 + std::sin(i * 1.3) * spread * 0.2, y, spread * (0.4 + 0.3 * std::cos(i)), 1.2);
    cairo_set_source_rgba(cr, 1, 0.8, 0.5, 0.5 * (1 - i / 40.0));
    cairo_fill(cr);
  }
}

}  // namespace

void PaintLandscape(cairo_t* cr, int width, int height) {
  PaintSky(cr, width, height);
  PaintClouds(cr);

  // Far ranges, pale with distance.
  FillRidge(
      cr, width, height, [](double x) { return 300 - 60 * Peaks(x, 0.011, 0.4) - 22 * std::sin(x * 0.031 + 1.0); },
      {150, 96, 128}, {196, 120, 110}, 230, 420, 0.75);
  FillRidge(
      cr, width, height,
      [](double x) { return 350 - 80 * Peaks(x, 0.008, 2.0) - 26 * Peaks(x, 0.027, 0.3) - 8 * std::sin(x * 0.09); },
      {96, 60, 98}, {150, 84, 96}, 260, 470, 0.9);
  PaintMist(cr, width, 418, 40, 0.35);
  // Near ranges frame the picture on both sides.
  FillRidge(cr, width, height, NearRidge, {74, 46, 80}, {34, 22, 46}, 150, 500);
  RimLight(cr, width, NearRidge);
  PaintLake(cr, width, height);
  PaintPagoda(cr, kPagodaX, NearRidge(kPagodaX) + 8);
  PaintPine(cr, kPineX, NearRidge(kPineX) + 60, 0.85);
  PaintMist(cr, width, 560, 50, 0.18);
}

}  // namespace kavro::artwork
