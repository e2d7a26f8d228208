/*
 * Turns a dialog template's face, point size and weight into a font, caches one font per key for
 * the process's life, and hands that builder to the platform's dialog code.
 */
#include "platform/gdi/dialog_font.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/core/dialog.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;

HFONT TemplateFont(const kavro::platform::DialogTemplate& tmpl) {
  using Key = std::tuple<std::u16string, WORD, WORD>;
  static std::map<Key, HFONT> fonts;
  const Key key{tmpl.font_face, tmpl.point_size, tmpl.weight};
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;

  LOGFONTW font{};
  // Negative: the characters' height, rounded as the system rounds it.
  font.lfHeight = -((tmpl.point_size * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch);
  font.lfWeight = tmpl.weight;
  font.lfCharSet = DEFAULT_CHARSET;
  tmpl.font_face.copy(font.lfFaceName, LF_FACESIZE - 1);
  HFONT handle = CreateFontIndirectW(&font);
  // A failed creation is not cached, so a later dialog tries again.
  if (handle) fonts.emplace(key, handle);
  return handle;
}

}  // namespace

void kavro::gdi::InstallDialogFontFactory() { kavro::platform::SetDialogFontFactory(&TemplateFont); }
