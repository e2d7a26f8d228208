// The launcher's background: the landscape inside a soft, irregular outline,
// a dark framed panel under the login page, the game's logo above it, a dark
// bay behind the window buttons and a base for the portal plates.
#include "background.h"

#include <algorithm>
#include <cmath>

#include "launcher_layout.h"
#include "palette.h"
#include "platform/res/game_title.h"
#include "scene.h"
#include "text.h"

namespace kavro::artwork {

namespace {

// The visible shape: a rounded rectangle with a crest rising over the logo.
constexpr Box kOutline{140, 58, 950, 624};
constexpr double kOutlineRadius = 46;
constexpr double kCrestX = 530, kCrestY = 74, kCrestRx = 200, kCrestRy = 40;
// Width of the soft edge: alpha runs from 1 to 0 over this many pixels.
constexpr double kFeather = 18;

double RoundedBoxDistance(double x, double y) {
  const double cx = (kOutline.left + kOutline.right) / 2, cy = (kOutline.top + kOutline.bottom) / 2;
  const double qx = std::fabs(x - cx) - (kOutline.width() / 2 - kOutlineRadius);
  const double qy = std::fabs(y - cy) - (kOutline.height() / 2 - kOutlineRadius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - kOutlineRadius;
}

double CrestDistance(double x, double y) {
  const double k = std::hypot((x - kCrestX) / kCrestRx, (y - kCrestY) / kCrestRy);
  return (k - 1) * kCrestRy;
}

// Signed distance to the outline (negative inside), roughened so that the
// edge wanders like a brush stroke. The roughness is a fixed sum of waves:
// the same picture every time.
double EdgeDistance(double x, double y) {
  const double d = std::min(RoundedBoxDistance(x, y), CrestDistance(x, y));
  const double rough = 6 * std::sin(0.013 * x + 0.7) + 5 * std::sin(0.019 * y + 2.1) +
                       4 * std::sin(0.041 * (x + y) + 1.0) + 2.5 * std::sin(0.083 * x - 0.061 * y) +
                       1.5 * std::sin(0.17 * x + 0.13 * y);
  return d + rough;
}

double Smoothstep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

void RoundedRect(cairo_t* cr, const Box& box, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, box.right - r, box.top + r, r, -M_PI / 2, 0);
  cairo_arc(cr, box.right - r, box.bottom - r, r, 0, M_PI / 2);
  cairo_arc(cr, box.left + r, box.bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, box.left + r, box.top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

Box Grown(const Box& box, double by) { return {box.left - by, box.top - by, box.right + by, box.bottom + by}; }

void GoldStroke(cairo_t* cr, double width, double alpha = 1.0) {
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, kBrowserBox.top, 0, kBrowserBox.bottom);
  AddStop(gold, 0, kGoldPale, alpha);
  AddStop(gold, 0.5, kGold, alpha);
  AddStop(gold, 1, kGoldDeep, alpha);
  cairo_set_source(cr, gold);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_pattern_destroy(gold);
}

// A small gold diamond, the ornament on the frame's corners and rules.
void Diamond(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx + r, cy);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx - r, cy);
  cairo_close_path(cr);
  SetColour(cr, kInkBrown);
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  SetColour(cr, kGold);
  cairo_fill(cr);
}

// The panel the browser lies on: a dark bevelled frame with gold rules.
void PaintPanel(cairo_t* cr) {
  // Shadow under the frame.
  for (int i = 0; i < 8; ++i) {
    RoundedRect(cr, Grown(kBrowserBox, 14 + i * 2), 10 + i);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
    cairo_fill(cr);
  }
  RoundedRect(cr, Grown(kBrowserBox, 12), 8);
  cairo_pattern_t* frame = cairo_pattern_create_linear(0, kBrowserBox.top - 12, 0, kBrowserBox.bottom + 12);
  AddStop(frame, 0, {58, 34, 22});
  AddStop(frame, 1, {22, 12, 10});
  cairo_set_source(cr, frame);
  cairo_fill(cr);
  cairo_pattern_destroy(frame);

  RoundedRect(cr, Grown(kBrowserBox, 11), 7);
  GoldStroke(cr, 1.5);
  RoundedRect(cr, Grown(kBrowserBox, 4), 3);
  GoldStroke(cr, 1.2, 0.8);
  // The area under the browser: black, so no colour fringe shows at its edges.
  cairo_rectangle(cr, kBrowserBox.left - 2, kBrowserBox.top - 2, kBrowserBox.width() + 4, kBrowserBox.height() + 4);
  cairo_set_source_rgb(cr, 0.03, 0.02, 0.02);
  cairo_fill(cr);

  const Box corners = Grown(kBrowserBox, 8);
  for (double x : {corners.left, corners.right})
    for (double y : {corners.top, corners.bottom}) Diamond(cr, x, y, 6);
  const double mid_x = (kBrowserBox.left + kBrowserBox.right) / 2;
  Diamond(cr, mid_x, corners.top, 5);
  Diamond(cr, mid_x, corners.bottom, 5);
}

// The game's title in large gold letters with a dark outline and a warm glow,
// its Latin name in small capitals below.
void PaintLogo(cairo_t* cr) {
  const double cx = (kBrowserBox.left + kBrowserBox.right) / 2, cy = 108;
  Layout title = MakeLayout(cr, kSerifFamily, true, 70, kavro::res::kGameTitleUtf8);

  AddCenteredTextPath(cr, title.get(), cx, cy);
  cairo_path_t* outline = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = 6; i >= 1; --i) {  // glow
    cairo_set_source_rgba(cr, 1, 0.62, 0.2, 0.07);
    cairo_set_line_width(cr, 8 + i * 4);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, kInkBrown);
  cairo_set_line_width(cr, 8);
  cairo_stroke_preserve(cr);
  SetColour(cr, {120, 70, 20});
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, cy - 34, 0, cy + 34);
  AddStop(gold, 0.00, {255, 250, 220});
  AddStop(gold, 0.40, kGoldPale);
  AddStop(gold, 0.55, kGold);
  AddStop(gold, 1.00, {176, 100, 30});
  cairo_set_source(cr, gold);
  cairo_fill(cr);
  cairo_pattern_destroy(gold);
  // A bright rim along the top of each stroke.
  cairo_save(cr);
  cairo_translate(cr, 0, 1.2);
  cairo_append_path(cr, outline);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.9, 0.35);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_path_destroy(outline);

  // The Latin name between two rules.
  Layout latin = MakeLayout(cr, kSansFamily, true, 13, "K  A  V  R  O");
  const double latin_y = 156;
  AddCenteredTextPath(cr, latin.get(), cx, latin_y);
  SetColour(cr, kInkBrown, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  SetColour(cr, kGoldPale);
  cairo_fill(cr);
  const double half = InkExtents(latin.get()).width / 2 + 12;
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * half, latin_y);
    cairo_line_to(cr, cx + side * (half + 70), latin_y);
    SetColour(cr, kGold, 0.85);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Diamond(cr, cx + side * (half + 74), latin_y, 3.5);
  }
}

// A dark rounded bay behind the minimise and close buttons.
void PaintButtonBay(cairo_t* cr) {
  const Box bay{kMinimiseButtonBox.left - 10, kCloseButtonBox.top - 8, kCloseButtonBox.right + 9,
                kCloseButtonBox.bottom + 8};
  RoundedRect(cr, bay, 12);
  cairo_set_source_rgba(cr, 0.06, 0.03, 0.03, 0.78);
  cairo_fill_preserve(cr);
  SetColour(cr, kGold, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// A dark band with gold rules that the portal plates stand on.
void PaintPortalBase(cairo_t* cr) {
  const Box base{kPortalRowBox.left - 34, kPortalRowBox.top - 9, kPortalRowBox.right + 34, kPortalRowBox.bottom + 9};
  RoundedRect(cr, base, 10);
  cairo_pattern_t* band = cairo_pattern_create_linear(base.left, 0, base.right, 0);
  cairo_pattern_add_color_stop_rgba(band, 0, 0.05, 0.02, 0.02, 0.2);
  cairo_pattern_add_color_stop_rgba(band, 0.12, 0.05, 0.02, 0.02, 0.8);
  cairo_pattern_add_color_stop_rgba(band, 0.88, 0.05, 0.02, 0.02, 0.8);
  cairo_pattern_add_color_stop_rgba(band, 1, 0.05, 0.02, 0.02, 0.2);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  for (double y : {base.top + 0.5, base.bottom - 0.5}) {
    cairo_move_to(cr, base.left + 20, y);
    cairo_line_to(cr, base.right - 20, y);
    cairo_pattern_t* rule = cairo_pattern_create_linear(base.left, 0, base.right, 0);
    AddStop(rule, 0, kGold, 0);
    AddStop(rule, 0.2, kGold, 0.9);
    AddStop(rule, 0.8, kGold, 0.9);
    AddStop(rule, 1, kGold, 0);
    cairo_set_source(cr, rule);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_pattern_destroy(rule);
  }
}

}  // namespace

Surface DrawLauncherBackground() {
  Surface scene = NewSurface(kBackgroundWidth, kBackgroundHeight);
  {
    Context cr = NewContext(scene.get());
    PaintLandscape(cr.get(), kBackgroundWidth, kBackgroundHeight);
    PaintPanel(cr.get());
    PaintLogo(cr.get());
    PaintButtonBay(cr.get());
    PaintPortalBase(cr.get());
  }
  cairo_surface_flush(scene.get());

  // Cut the soft outline: darken towards the edge, then fade out.
  Surface out = NewSurface(kBackgroundWidth, kBackgroundHeight);
  const unsigned char* src = cairo_image_surface_get_data(scene.get());
  unsigned char* dst = cairo_image_surface_get_data(out.get());
  const int src_stride = cairo_image_surface_get_stride(scene.get());
  const int dst_stride = cairo_image_surface_get_stride(out.get());
  for (int y = 0; y < kBackgroundHeight; ++y) {
    for (int x = 0; x < kBackgroundWidth; ++x) {
      const double d = EdgeDistance(x + 0.5, y + 0.5);
      const double alpha = Smoothstep(0.5 - d / kFeather);
      const double shade = 1 - 0.3 * Smoothstep(1 + d / 60);
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(src + y * src_stride + x * 4);
      const auto channel = [&](int shift) {
        const double c = ((pixel >> shift) & 0xFF) * shade * alpha;
        return static_cast<std::uint32_t>(std::lround(c)) << shift;
      };
      const std::uint32_t a = static_cast<std::uint32_t>(std::lround(alpha * 255));
      *reinterpret_cast<std::uint32_t*>(dst + y * dst_stride + x * 4) =
          (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace kavro::artwork
