// Fonts and text through pango. Face names go through fontconfig, which
// substitutes the platform's faces ("MS Shell Dlg", "Arial") and falls back to
// a CJK font for Chinese text. Text is laid out on one line with the top-left
// of its cell at the given point.
// The platform headers come first: glib defines TRUE and FALSE as macros.
#include "platform/core/utf.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace kavro::gdi::detail;

namespace {

// Character height in pixels of a font that gives no height.
constexpr int kDefaultEmPixels = 12;
constexpr int kMaxEmPixels = 2000;
// The client's text is Chinese: prefer the simplified Chinese forms of Han glyphs.
constexpr const char* kTextLanguage = "zh-cn";

struct GObjectDeleter {
  void operator()(gpointer p) const { g_object_unref(p); }
};
struct FontDescriptionDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

void Configure(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_language(context, pango_language_from_string(kTextLanguage));
}

// A context for measuring, shared by every call.
PangoContext* MeasuringContext() {
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    Configure(c);
    return c;
  }();
  return context;
}

FontDescriptionPtr Describe(const LOGFONTW& font) {
  FontDescriptionPtr d(pango_font_description_new());
  std::u16string_view face(font.lfFaceName, std::char_traits<char16_t>::length(font.lfFaceName));
  std::string family = face.empty() ? "Sans" : kavro::platform::ToUtf8(face.substr(0, LF_FACESIZE - 1));
  pango_font_description_set_family(d.get(), family.c_str());
  pango_font_description_set_weight(
      d.get(), static_cast<PangoWeight>(std::clamp<LONG>(font.lfWeight ? font.lfWeight : 400, 100, 1000)));
  pango_font_description_set_style(d.get(), font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  double em = kDefaultEmPixels;
  // Heights beyond any screen would only make the font engine work for nothing.
  const double height = std::clamp<double>(font.lfHeight, -kMaxEmPixels, kMaxEmPixels);
  if (height < 0) {
    em = -height;  // character height
  } else if (height > 0) {
    // Cell height: scale the character height so that ascent plus descent fit.
    pango_font_description_set_absolute_size(d.get(), height * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(MeasuringContext(), d.get(), nullptr);
    int cell = pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m);
    pango_font_metrics_unref(m);
    if (cell > 0) em = height * height * PANGO_SCALE / cell;
  }
  pango_font_description_set_absolute_size(d.get(), std::max(1.0, em) * PANGO_SCALE);
  return d;
}

std::unique_ptr<PangoLayout, GObjectDeleter> MakeLayout(PangoContext* context, const LOGFONTW& font,
                                                        const std::string& text) {
  std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_layout_new(context));
  FontDescriptionPtr d = Describe(font);
  pango_layout_set_font_description(layout.get(), d.get());
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  if (font.lfUnderline || font.lfStrikeOut) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  return layout;
}

const LOGFONTW& SelectedFont(DcObject* dc) {
  FontObject* f = FindFont(dc->state.font);
  if (!f) f = FindFont(GetStockObject(SYSTEM_FONT));
  return f->logFont;
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  auto object = std::make_unique<FontObject>();
  object->logFont = *font;
  object->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Register(std::move(object)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW f;
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfEscapement = escapement;
  f.lfOrientation = orientation;
  f.lfWeight = weight;
  f.lfItalic = static_cast<BYTE>(italic != 0);
  f.lfUnderline = static_cast<BYTE>(underline != 0);
  f.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  f.lfCharSet = static_cast<BYTE>(charSet);
  f.lfOutPrecision = static_cast<BYTE>(outPrecision);
  f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  f.lfQuality = static_cast<BYTE>(quality);
  f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) f.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&f);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, LPSIZE size) {
  DcObject* dc = FindDc(hdc);
  if (!dc || !size || length < 0 || (!text && length > 0)) return FALSE;
  std::string utf8 = kavro::platform::ToUtf8(std::u16string_view(text ? text : u"", static_cast<std::size_t>(length)));
  auto layout = MakeLayout(MeasuringContext(), SelectedFont(dc), utf8);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout.get(), &w, &h);
  *size = SIZE{length ? w : 0, h};
  return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length) {
  DcObject* dc = FindDc(hdc);
  if (!dc || length < 0 || (!text && length > 0)) return FALSE;
  if (length == 0) return TRUE;
  Surface target = dc->Target();
  if (target.Empty()) return FALSE;
  std::string utf8 = kavro::platform::ToUtf8(std::u16string_view(text, static_cast<std::size_t>(length)));
  const LOGFONTW& font = SelectedFont(dc);
  POINT at = dc->ToSurface(x, y);

  auto measured = MakeLayout(MeasuringContext(), font, utf8);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(measured.get(), &ink, &logical);
  RECT cell{at.x, at.y, at.x + logical.width, at.y + logical.height};
  RECT bounds{std::min(cell.left, at.x + ink.x), std::min(cell.top, at.y + ink.y),
              std::max(cell.right, at.x + ink.x + ink.width), std::max(cell.bottom, at.y + ink.y + ink.height)};

  RegionPtr clip = dc->DrawableRegion();
  const DcState& s = dc->state;
  DrawWithCairo(target, clip.get(), bounds, [&](cairo_t* cr) {
    if (s.bkMode == OPAQUE) {
      cairo_set_source_rgb(cr, GetRValue(s.bkColor) / 255.0, GetGValue(s.bkColor) / 255.0,
                           GetBValue(s.bkColor) / 255.0);
      cairo_rectangle(cr, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
      cairo_fill(cr);
    }
    std::unique_ptr<PangoContext, GObjectDeleter> context(pango_cairo_create_context(cr));
    Configure(context.get());
    auto layout = MakeLayout(context.get(), font, utf8);
    cairo_set_source_rgb(cr, GetRValue(s.textColor) / 255.0, GetGValue(s.textColor) / 255.0,
                         GetBValue(s.textColor) / 255.0);
    cairo_move_to(cr, at.x, at.y);
    pango_cairo_show_layout(cr, layout.get());
  });
  if (dc->OpaqueTarget()) ForceOpaque(target, clip.get(), bounds);
  dc->Changed(bounds);
  return TRUE;
}

// fontconfig keeps its configuration and font caches for the life of the
// process and never frees them; the leak checker of sanitizer builds would
// report them in every program that draws text. This hook of the checker's
// runtime names what to leave out of its reports.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
