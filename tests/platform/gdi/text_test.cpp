/*
 * Tests text and fonts on memory contexts. Glyphs must land inside the extent
 * GetTextExtentPoint32W measures, and CJK characters must draw as distinct glyphs. Colour,
 * background mode and weight must take effect, GetObjectW must return the logical font, and bad
 * arguments must be refused. Text clipped on bottom-up and top-down surfaces must give identical
 * pixels. Each test selects a font into a MemoryDc, draws or measures, reads the pixels back and
 * counts those that differ from the white background.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_fixture.h"

using namespace kavro::gdi::testing;

namespace {

// Pixels read back carry a full alpha, so comparisons use Opaque(kBackground), not this value.
constexpr COLORREF kBackground = RGB(255, 255, 255);

HFONT PointFont(int tenths, LPCWSTR face, LONG weight = FW_NORMAL) {
  LOGFONTW f;
  // Converts tenths of a point to pixels at 96 per inch; for example, 120 gives -(120 * 96 / 720)
  // = -16. The negative height asks for a character height of 16.
  f.lfHeight = -(tenths * 96 / 720);
  f.lfWeight = weight;
  f.lfCharSet = DEFAULT_CHARSET;
  std::u16string_view name(face);
  name.copy(f.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&f);
}

}  // namespace

TEST(Text, DrawsGlyphsInsideTheMeasuredCell) {
  struct Case {
    std::u16string text;
    LPCWSTR face;
  } cases[] = {{u"Abc", u"Arial"}, {u"充值中心", u"MS Shell Dlg"}, {u"Abc 充值", u"Arial"}};
  for (const auto& c : cases) {
    MemoryDc dc(200, 40, kBackground);
    HFONT font = PointFont(120, c.face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, c.text.c_str(), static_cast<int>(c.text.size()), &extent));
    // Each character must be over 5 pixels wide on average, and the line between 16 and 39 pixels
    // high.
    EXPECT_GT(extent.cx, 10 * static_cast<int>(c.text.size()) / 2);
    EXPECT_GE(extent.cy, 16);
    EXPECT_LT(extent.cy, 40);
    ASSERT_TRUE(TextOutW(dc, 10, 5, c.text.c_str(), static_cast<int>(c.text.size())));
    auto p = dc.Pixels();
    RECT cell{10, 5, 10 + extent.cx, 5 + extent.cy};
    int inside = CountDifferent(p, cell, Opaque(kBackground));
    // More than 20 changed pixels per character inside the cell means glyphs were drawn, not just
    // a few dots.
    EXPECT_GT(inside, 20 * static_cast<int>(c.text.size()));
    // Nothing far outside the cell.
    EXPECT_EQ(CountDifferent(p, RECT{0, 0, 8, 40}, Opaque(kBackground)), 0);
    EXPECT_EQ(CountDifferent(p, RECT{cell.right + 3, 0, 200, 40}, Opaque(kBackground)), 0);
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

TEST(Text, ChineseGlyphsAreRealAndNotReplacementBoxes) {
  // Four distinct characters make four distinct pictures; a missing font
  // would draw the same box four times.
  MemoryDc dc(200, 40, kBackground);
  HFONT font = PointFont(150, u"Arial");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  std::u16string text = u"充值中心";
  SIZE one{};
  // Cells are laid side by side, each one as wide and high as the first character's extent.
  GetTextExtentPoint32W(dc, text.c_str(), 1, &one);
  TextOutW(dc, 0, 0, text.c_str(), 4);
  auto p = dc.Pixels();
  std::vector<std::vector<std::uint32_t>> cells;
  for (int i = 0; i < 4; ++i) {
    std::vector<std::uint32_t> cell;
    for (int y = 0; y < one.cy; ++y)
      for (int x = i * one.cx; x < (i + 1) * one.cx; ++x) cell.push_back(p.At(x, y));
    cells.push_back(cell);
  }
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(cells[i], cells[j]) << i << " and " << j;

  // The picture is written out for inspection; only whether the write succeeds is checked.
  std::filesystem::path out = std::filesystem::temp_directory_path() / "kavro-gdi-chinese-text.png";
  EXPECT_TRUE(kavro::gdi::WritePng(p, out));
  // A stock font is selected first, so the font being deleted is no longer in the context.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(Text, ColourModeAndBoldness) {
  MemoryDc dc(120, 30, kBackground);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // Each setter returns the previous value, so these also check the defaults: black text, a white
  // background and OPAQUE mode.
  EXPECT_EQ(SetTextColor(dc, RGB(255, 0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 255)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  TextOutW(dc, 0, 0, u"Hi", 2);
  auto p = dc.Pixels();
  EXPECT_EQ(p.At(0, 0), Opaque(RGB(0, 0, 255)));  // opaque mode fills the cell
  bool red = false;                               // the glyphs' stems, whatever the antialiasing at their edges
  // A pixel counts as red when its red byte is above 200 and its blue byte is below 60.
  for (std::uint32_t v : p.pixels) red |= ((v >> 16) & 0xFF) > 200 && (v & 0xFF) < 60;
  EXPECT_TRUE(red);

  SIZE normal{}, bold{};
  HFONT regular = PointFont(90, u"Arial");
  HFONT heavy = PointFont(90, u"Arial", FW_BOLD);
  SelectObject(dc, regular);
  GetTextExtentPoint32W(dc, u"Caption text", 12, &normal);
  SelectObject(dc, heavy);
  GetTextExtentPoint32W(dc, u"Caption text", 12, &bold);
  EXPECT_GT(bold.cx, normal.cx);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(regular);
  DeleteObject(heavy);
}

TEST(Font, GetObjectReturnsTheLogicalFont) {
  // Height -12, bold, italic and a GB2312 character set must all come back unchanged through
  // GetObjectW.
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_BOLD, TRUE, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
  LOGFONTW f{};
  ASSERT_EQ(GetObjectW(font, sizeof f, &f), static_cast<int>(sizeof f));
  EXPECT_EQ(f.lfHeight, -12);
  EXPECT_EQ(f.lfWeight, FW_BOLD);
  EXPECT_EQ(f.lfItalic, 1);
  EXPECT_EQ(f.lfCharSet, GB2312_CHARSET);
  EXPECT_EQ(std::u16string(f.lfFaceName), u"MS Shell Dlg");
  // With no buffer, GetObjectW returns the size a LOGFONTW needs.
  EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof f));
  DeleteObject(font);

  LOGFONTW stock{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
  EXPECT_EQ(stock.lfWeight, FW_NORMAL);
  // The font was already deleted above, so a second delete fails.
  EXPECT_FALSE(DeleteObject(font));
}

TEST(Text, RefusesBadArguments) {
  MemoryDc dc(10, 10);
  SIZE s;
  // The most extreme heights must be clamped to a usable size: measuring succeeds and gives a
  // height of at most 4000.
  for (LONG height : {std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()}) {
    HFONT absurd = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    HGDIOBJ old = SelectObject(dc, absurd);
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"a", 1, &s));  // clamped, not overflowed
    EXPECT_LE(s.cy, 4000);
    SelectObject(dc, old);
    DeleteObject(absurd);
  }
  // A null string with a nonzero count, and a negative count, are refused. An empty string with a
  // count of 0 succeeds and measures as zero width.
  EXPECT_FALSE(TextOutW(dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutW(dc, 0, 0, u"abc", -1));
  EXPECT_TRUE(TextOutW(dc, 0, 0, u"", 0));
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"a", 1, &s));
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"", 0, &s));
  EXPECT_EQ(s.cx, 0);
}

TEST(Text, BottomUpAndTopDownSurfacesGetTheSamePixels) {
  kavro::platform::PixelBuffer results[2];
  for (int order = 0; order < 2; ++order) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 80;
    // Order 0 makes a bottom-up surface and order 1 a top-down one of the same 80 x 24 size.
    info.bmiHeader.biHeight = order == 0 ? 24 : -24;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    MemoryDc dc(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc.Fill(RECT{0, 0, 80, 24}, kBackground);
    HRGN clip = CreateRectRgn(0, 0, 30, 24);  // cuts through the text
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 3, 2, u"Ag充值", 4);
    results[order] = dc.Pixels();
  }
  // Unlike the image test, no rounding is allowed: the two surfaces must match exactly.
  EXPECT_EQ(results[0].pixels, results[1].pixels);
  EXPECT_GT(CountDifferent(results[0], RECT{0, 0, 30, 24}, Opaque(kBackground)), 20);
  // Nothing may be drawn at or right of x = 30, where the clip cuts through the text.
  EXPECT_EQ(CountDifferent(results[0], RECT{30, 0, 80, 24}, Opaque(kBackground)), 0);
}
