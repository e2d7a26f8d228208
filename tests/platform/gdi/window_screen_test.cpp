// The composed screen: desktop, z-order, visibility, windows off the edge,
// constant alpha, the PNG of it, and a launcher-like scene written to the
// temporary folder for people to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/dialog.h"
#include "platform/core/window_styles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdiplus.h"
#include "platform/gdi/global_memory.h"
#include "platform/gdi/layered_window.h"
#include "platform/gdi/stream.h"
#include "platform/gdi/window_test_fixture.h"
#include "platform/res/resources.h"
#include "platform/res/templates.h"

namespace kavro::gdi::testing {
namespace {

constexpr COLORREF kKey = RGB(92, 92, 92);
constexpr RECT kEverywhere{-1000, -1000, 5000, 5000};

class ScreenTest : public WindowDcTest {
 protected:
  // The fill goes through a window context, so caption and borders are coloured too and the probes
  // do not depend on the frame.
  HWND Painted(RECT r, COLORREF color, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex_style = 0) {
    HWND h = Make(style, r, nullptr, ex_style);
    HDC dc = GetWindowDC(h);
    Fill(dc, kEverywhere, color);
    ReleaseDC(h, dc);
    return h;
  }
};

TEST_F(ScreenTest, WindowsAreComposedBottomToTopOverTheDesktop) {
  // The screen is 400x300; the checks below require the composed picture to have exactly those
  // dimensions.
  platform::SetScreen({400, 300, {0, 0, 400, 280}});
  HWND lower = Painted({10, 10, 110, 110}, RGB(200, 0, 0));
  Painted({60, 60, 160, 160}, RGB(0, 200, 0));
  // Without WS_VISIBLE the window is not composed, so the desktop shows at its place.
  Painted({200, 10, 260, 60}, RGB(1, 2, 3), WS_POPUP);  // hidden
  Painted({-50, 250, 50, 350}, RGB(0, 0, 200));         // partly off the screen
  HWND minimised = Painted({300, 10, 350, 60}, RGB(4, 5, 6));
  ShowWindow(minimised, SW_MINIMIZE);
  // This layered window has no attributes set and shows as painted beneath the constant-alpha
  // window made at the same place next.
  Painted({300, 200, 400, 300}, RGB(100, 100, 100), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(
      Painted({300, 200, 400, 300}, RGB(200, 200, 200), WS_POPUP | WS_VISIBLE, WS_EX_LAYERED), 0, 128, LWA_ALPHA));

  const platform::PixelBuffer screen = ComposeScreen();
  ASSERT_EQ(screen.width, 400);
  ASSERT_EQ(screen.height, 300);
  struct Probe {
    const char* name;
    POINT at;
    COLORREF expected;
  };
  // For the constant-alpha probe, 200 * 128 / 255 = 100.4 plus 100 * 127 / 255 = 49.8 gives 150.2,
  // which rounds to 150.
  const Probe probes[] = {
      {"desktop", {5, 5}, kDesktopColor},
      {"lower window", {20, 20}, RGB(200, 0, 0)},
      {"upper window over the lower", {70, 70}, RGB(0, 200, 0)},
      {"hidden window", {220, 20}, kDesktopColor},
      {"minimised window", {320, 20}, kDesktopColor},
      {"partly off the screen", {0, 299}, RGB(0, 0, 200)},
      // 200 * 128 / 255 + 100 * 127 / 255
      {"constant alpha over another", {350, 250}, RGB(150, 150, 150)},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(screen.At(p.at.x, p.at.y), Opaque(p.expected));
  }
  // Raising the first window puts its red over the green at (70,70); ScreenAt composes afresh to
  // see it.
  SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ScreenAt(70, 70), Opaque(RGB(200, 0, 0))) << "raised";
}

TEST_F(ScreenTest, AChildUnderANativeWidgetShowsOnlyAroundItsClientArea) {
  // The embedded browser view paints the child's client area on the display:
  // there the picture keeps the parent's pixels, not the child's or its
  // descendants', while the child's border is still its own.
  platform::SetScreen({200, 200, {0, 0, 200, 200}});
  HWND top = Painted({0, 0, 100, 100}, RGB(200, 0, 0));
  // WS_BORDER gives the child a positive client offset, leaving a ring of its own pixels around
  // the client area for the border probe.
  HWND covered = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 70, 70}, top);
  HDC dc = GetWindowDC(covered);
  Fill(dc, kEverywhere, RGB(0, 200, 0));
  ReleaseDC(covered, dc);
  HWND inside = Make(WS_CHILD | WS_VISIBLE, {5, 5, 25, 25}, covered);
  dc = GetWindowDC(inside);
  Fill(dc, kEverywhere, RGB(0, 0, 200));
  ReleaseDC(inside, dc);
  const POINT client = ClientOffset(covered);
  ASSERT_GT(client.x, 0) << "the child needs a border for this test";

  // The picture is composed anew on each call, so it reflects each SetNativeContent change.
  const auto picture_at = [&](int x, int y) { return ComposeWindowPicture(top).At(x, y); };
  EXPECT_EQ(picture_at(30, 30), Opaque(RGB(0, 0, 200))) << "without the widget, the descendant shows";
  platform::SetNativeContent(covered, true);
  struct Probe {
    const char* name;
    POINT at;
    COLORREF expected;
  };
  const Probe probes[] = {
      {"client area", {40, 60}, RGB(200, 0, 0)},
      {"descendant inside it", {30, 30}, RGB(200, 0, 0)},
      {"the child's border", {10, 40}, RGB(0, 200, 0)},
      {"beside the child", {80, 80}, RGB(200, 0, 0)},
  };
  const platform::PixelBuffer picture = ComposeWindowPicture(top);
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(picture.At(p.at.x, p.at.y), Opaque(p.expected));
  }
  platform::SetNativeContent(covered, false);
  EXPECT_EQ(picture_at(40, 60), Opaque(RGB(0, 200, 0))) << "the widget gone, the child shows again";
}

TEST_F(ScreenTest, ScreenPngHoldsTheComposedPicture) {
  platform::SetScreen({64, 48, {0, 0, 64, 48}});
  Painted({8, 8, 40, 30}, RGB(250, 120, 10));
  // The file goes to the test framework's temporary directory and is removed after the check.
  const auto path = std::filesystem::path(::testing::TempDir()) / "kavro-screen-test.png";
  ASSERT_TRUE(WriteScreenPng(path));
  std::ifstream file(path, std::ios::binary);
  // The file is opened in binary mode and istreambuf_iterator copies every byte unchanged into the
  // buffer for decoding.
  const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  platform::PixelBuffer decoded;
  ASSERT_TRUE(DecodePng(bytes, decoded));
  EXPECT_EQ(decoded.pixels, ComposeScreen().pixels);
  std::filesystem::remove(path);
  // Writing into a folder that does not exist must report failure.
  EXPECT_FALSE(WriteScreenPng("/nonexistent-folder/screen.png"));
}

// ---- A launcher-like scene ---------------------------------------------------

constexpr UINT kBackgroundPicture = 185;
constexpr UINT kButtonBitmap = 176;
constexpr UINT kSceneTemplate = 9301;
// The button is created with this control ID so that GetDlgItem can find it for UpdateWindow.
constexpr int kButtonId = 1001;

// The PNG resource's bytes are copied into a global block and wrapped in a stream that frees the
// block when it is released; GDI+ decodes the image from that stream. An absent or empty resource
// yields nullptr.
std::unique_ptr<Gdiplus::Image> LoadPicture(UINT id) {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"PNG");
  const DWORD size = SizeofResource(nullptr, resource);
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  if (!bytes || !size) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(block, TRUE, &stream);
  auto image = std::make_unique<Gdiplus::Image>(stream);
  stream->Release();
  return image;
}

// The key-colour dialog: erased in the key colour through WM_CTLCOLORDLG, an
// owner-draw button painted with a bitmap.
INT_PTR SceneDialogProc(HWND, UINT msg, WPARAM, LPARAM lp) {
  // The brush is created on the first call and reused for every later call; WM_CTLCOLORDLG returns
  // it so the dialog is erased in the key colour, which SetLayeredWindowAttributes then makes
  // see-through.
  static const HBRUSH key_brush = CreateSolidBrush(kKey);
  if (msg == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(key_brush);
  if (msg == WM_DRAWITEM) {
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kButtonBitmap));
    HDC memory = CreateCompatibleDC(dis->hDC);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The bitmap is copied from its top-left into the item's context, sized by rcItem, so only the
    // button's own area is drawn.
    BitBlt(dis->hDC, 0, 0, dis->rcItem.right, dis->rcItem.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return TRUE;
  }
  // Answers non-zero for WM_INITDIALOG and zero for every other unhandled message, leaving those
  // to default dialog processing.
  return msg == WM_INITDIALOG;
}

TEST_F(ScreenTest, LauncherSceneComposesLayerKeyedDialogAndButton) {
  platform::SetScreen({1280, 800, {0, 0, 1280, 760}});
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  // GDI+ must be running before any Image or Graphics is made; its shutdown comes last.
  Gdiplus::GdiplusStartup(&token, &input, nullptr);

  // The translucent background: the picture drawn through GDI+ into a DIB
  // section, handed over with UpdateLayeredWindow.
  auto picture = LoadPicture(kBackgroundPicture);
  ASSERT_TRUE(picture && picture->GetLastStatus() == Gdiplus::Ok);
  const int width = static_cast<int>(picture->GetWidth()), height = static_cast<int>(picture->GetHeight());
  // The window's initial 10x10 is replaced by the picture's size at (100,70) once
  // UpdateLayeredWindow runs.
  HWND background = Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}, nullptr, WS_EX_LAYERED);
  BITMAPINFO info{};
  // A negative height gives a top-down 32-bit DIB matching the picture's size.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, dib);
  {
    // The Graphics object is scoped so that it is destroyed before the memory context is handed to
    // UpdateLayeredWindow.
    Gdiplus::Graphics graphics(memory);
    graphics.DrawImage(picture.get(), 0, 0, width, height);
  }
  POINT to{100, 70}, from{0, 0};
  SIZE size{width, height};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(background, screen, &to, &size, memory, &from, 0, &blend, ULW_ALPHA));
  // The DIB and the memory context are freed right away; the layer keeps its pixels, which the
  // read of WindowPixels below relies on.
  SelectObject(memory, previous);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  // The control dialog over it, its key colour see-through.
  res::DialogTemplate tmpl;
  tmpl.style = WS_POPUP | DS_SETFONT;
  tmpl.ex_style = WS_EX_LAYERED;
  tmpl.font_face = u"MS Shell Dlg";
  tmpl.point_size = 9;
  res::RegisterDialogTemplate(kSceneTemplate, tmpl);
  const auto found = res::FindDialogTemplate(kSceneTemplate);
  HWND dialog = CreateDialogIndirectParamW(nullptr, &*found, nullptr, &SceneDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  SetLayeredWindowAttributes(dialog, kKey, 0, LWA_COLORKEY);
  // The template lacks WS_VISIBLE; SWP_SHOWWINDOW shows the dialog at (400,420), 420x200, on top
  // of the background.
  SetWindowPos(dialog, HWND_TOP, 400, 420, 420, 200, SWP_SHOWWINDOW);
  CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 150, 120, 119, 40, dialog,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), nullptr, nullptr);
  // Pumping and then updating the dialog before its button erases first and then draws the
  // owner-draw item.
  platform::PumpMessages();
  UpdateWindow(dialog);
  UpdateWindow(GetDlgItem(dialog, kButtonId));

  EXPECT_EQ(PixelAt(dialog, 10, 10), Opaque(kKey)) << "erased with the WM_CTLCOLORDLG brush";
  const platform::PixelBuffer composed = ComposeScreen();
  const platform::PixelBuffer& layer = *platform::WindowPixels(background);
  // Premultiplied source-over per channel: the source channel plus the desktop channel times (255
  // - alpha) / 255, rounded by the +127 and capped at 255. For example, alpha 0x80 gives an
  // inverse of 127, and a desktop channel of 200 adds (25400 + 127) / 255 = 100.
  auto over_desktop = [&](std::uint32_t p) {
    // What the background pixel p shows on the desktop, by channel.
    const std::uint32_t inverse = 255 - (p >> 24);
    const std::uint32_t d = Opaque(kDesktopColor);
    std::uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
      out |= std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) + (((d >> shift) & 0xFF) * inverse + 127) / 255)
             << shift;
    return out;
  };
  // Screen (410,430) is dialog pixel (10,10), which is key-coloured, and layer pixel (310,360)
  // once the background's origin (100,70) is subtracted.
  EXPECT_EQ(composed.At(410, 430), over_desktop(layer.At(310, 360))) << "key colour shows the background";
  EXPECT_EQ(composed.At(0, 0), Opaque(kDesktopColor));
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kButtonBitmap));
  platform::PixelBuffer button;
  ASSERT_TRUE(ReadBitmapPixels(bitmap, button));
  DeleteObject(bitmap);
  // The button's screen origin is the dialog's (400,420) plus (150,120), that is (550,540); the
  // bitmap's alpha byte is forced to 0xFF, since the screen is opaque.
  EXPECT_EQ(composed.At(550 + 60, 540 + 20), button.At(60, 20) | 0xFF000000u) << "the button's bitmap";

  // The scene is left in the system temporary directory for people to look at; it is not removed.
  const auto path = std::filesystem::temp_directory_path() / "kavro-launcher-scene.png";
  EXPECT_TRUE(WriteScreenPng(path));
  // The image must be destroyed before GdiplusShutdown, hence the reset first.
  picture.reset();
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
}  // namespace kavro::gdi::testing
