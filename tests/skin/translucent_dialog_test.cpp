// The translucent dialog: creation with its companion, the per-pixel-alpha
// layer from the PNG, the companion carried on every move, recomposition on
// size changes only, the drag on press, the maximised mode and its relays,
// and centring on the work area.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/screen_picture.h"
#include "skin/skin_images.h"
#include "skin/translucent_dialog.h"
#include "skin_fixture.h"
#include "window_fixture.h"

namespace kavro::skin::testing {
namespace {

using platform::InjectMouseDown;
using platform::InjectMouseMove;
using platform::InjectMouseUp;
using platform::PumpMessages;

// The size the tests expect from picture 185, and the size Companion sets on itself.
constexpr int kWidth = 1065;
constexpr int kHeight = 655;

// Incremented by each Companion destructor; tests zero it just before the destruction they check,
// so companions of earlier tests do not count.
int g_companionsDestroyed = 0;

// The launcher's control dialog in small: it takes the picture's size.
class Companion : public CStandardDialog {
 public:
  // A template id that is not registered makes Create fail, which one test uses to get a companion
  // object with no window.
  explicit Companion(CWnd* parent, UINT templateId = kPopupTemplate) : CStandardDialog(templateId, parent) {}
  ~Companion() override { ++g_companionsDestroyed; }
  BOOL OnInitDialog() override {
    CStandardDialog::OnInitDialog();
    // SWP_NOMOVE keeps the position given by the background and sets only the size, so the pair
    // shares one size.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE);
    return TRUE;
  }
};

class Background : public CTranslucentDialog {
 public:
  // Picture 185 is the one the tests treat as loading; 186 is used where loading must fail.
  explicit Background(bool withCompanion, bool centre = false, UINT imageId = 185)
      : CTranslucentDialog(kCaptionTemplate, nullptr, imageId, u"PNG") {
    m_withCompanion = withCompanion;
    m_bCenterOnWorkArea = centre;
  }
  // These accessors expose protected members of the base for the checks below.
  CStandardDialog* Companion() const { return m_pCompanion; }
  bool MaximizedMode() const { return m_bMaximizedMode; }
  Gdiplus::Image* Image() const { return m_pImage; }
  BLENDFUNCTION Blend() const { return m_blend; }
  int m_initLayerCalls = 0;
  DWORD m_styleAtInitLayer = 0;

 protected:
  CStandardDialog* CreateCompanion() override {
    // The elaborated class specifier is needed because the member function Companion() hides the
    // class name inside this class.
    return m_withCompanion ? new class Companion(this, m_companionTemplate) : nullptr;
  }
  // Records how often the hook runs and the style at that moment, checked later to be once and
  // after the maximise box is set.
  void OnInitLayer() override {
    ++m_initLayerCalls;
    m_styleAtInitLayer = GetStyle();
  }

 private:
  bool m_withCompanion = true;

 public:
  // Public so a test can change the companion's template between construction and Create.
  UINT m_companionTemplate = kPopupTemplate;
};

// Counts pixel updates of one window: each composition is one.
class PixelUpdates : public platform::WindowObserver {
 public:
  explicit PixelUpdates(HWND hwnd) : m_hwnd(hwnd) { platform::AddWindowObserver(this); }
  ~PixelUpdates() override { platform::RemoveWindowObserver(this); }
  // The comparison adds 1 only for updates of the watched window and 0 for any other.
  void OnPixelsChanged(HWND hwnd, const RECT&) override { m_count += hwnd == m_hwnd; }
  int count() const { return m_count; }

 private:
  HWND m_hwnd;
  int m_count = 0;
};

class TranslucentDialogTest : public WindowTest {
 protected:
  // The pump lets messages queued during creation be handled before the test inspects the windows.
  std::unique_ptr<Background> Open(bool withCompanion = true, bool centre = false, UINT imageId = 185) {
    auto dialog = std::make_unique<Background>(withCompanion, centre, imageId);
    EXPECT_TRUE(dialog->Create(kCaptionTemplate, nullptr));
    PumpMessages();
    return dialog;
  }
  ImageLibrary m_library;
};

TEST_F(TranslucentDialogTest, CreationPlacesTheCompanionOverTheClientArea) {
  auto dialog = Open();
  ASSERT_NE(dialog->Companion(), nullptr);
  HWND companion = *dialog->Companion();
  EXPECT_TRUE(IsWindowVisible(companion));
  EXPECT_EQ(GetParent(companion), dialog->m_hWnd);  // owned by the background
  const RECT window = WindowRect(*dialog);
  EXPECT_EQ(window.right - window.left, kWidth);
  EXPECT_EQ(window.bottom - window.top, kHeight);
  // The companion's window rect must equal the background's client area in screen coordinates.
  EXPECT_EQ(WindowRect(companion), ClientScreenRect(*dialog));
  EXPECT_EQ(ClientScreenRect(*dialog), window);  // no caption, no frame left

  const DWORD style = dialog->GetStyle();
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(dialog->GetExStyle() & WS_EX_LAYERED);
  EXPECT_TRUE(platform::HasPerPixelAlpha(*dialog));

  // The hook ran exactly once during creation.
  EXPECT_EQ(dialog->m_initLayerCalls, 1);
  EXPECT_TRUE(dialog->m_styleAtInitLayer & WS_MAXIMIZEBOX);  // styles set before the hook
  const BLENDFUNCTION blend = dialog->Blend();
  EXPECT_EQ(blend.BlendOp, AC_SRC_OVER);
  EXPECT_EQ(blend.BlendFlags, 0);
  EXPECT_EQ(blend.SourceConstantAlpha, 255);
  EXPECT_EQ(blend.AlphaFormat, AC_SRC_ALPHA);
  EXPECT_EQ(dialog->SendMessage(WM_ERASEBKGND), TRUE);
}

TEST_F(TranslucentDialogTest, WithoutCompanionTheWindowTakesThePicturesSize) {
  auto dialog = Open(false);
  EXPECT_EQ(dialog->Companion(), nullptr);
  const RECT window = WindowRect(*dialog);
  EXPECT_EQ(window.right - window.left, kWidth);
  EXPECT_EQ(window.bottom - window.top, kHeight);
  dialog->MoveWindow(10, 10, kWidth, kHeight);  // nothing to carry, nothing breaks
}

// A companion object whose window cannot be made (no such template) is kept
// and deleted, but neither sizes, follows nor receives anything.
TEST_F(TranslucentDialogTest, ACompanionWithoutWindowLeavesThePicturesSize) {
  // Built by hand instead of through Open so the template can be changed before Create.
  auto dialog = std::make_unique<Background>(true);
  dialog->m_companionTemplate = 9999;
  ASSERT_TRUE(dialog->Create(kCaptionTemplate, nullptr));
  PumpMessages();
  ASSERT_NE(dialog->Companion(), nullptr);
  EXPECT_EQ(dialog->Companion()->GetSafeHwnd(), nullptr);
  // With no companion window to take a size from, the window keeps the picture's 1065 x 655 at the
  // origin.
  EXPECT_EQ(WindowRect(*dialog), (RECT{0, 0, kWidth, kHeight}));
  dialog->MoveWindow(30, 30, kWidth, kHeight);
  dialog->SendMessage(WM_SET_MAXIMIZED_MODE, 1);
  dialog->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  MSG msg;
  // No WM_SYSCOMMAND is left queued after the minimise in maximised mode, so nothing was posted
  // towards the windowless companion.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE));
  g_companionsDestroyed = 0;
  dialog.reset();
  // The companion object is deleted with the background even though its window was never made.
  EXPECT_EQ(g_companionsDestroyed, 1);
}

TEST_F(TranslucentDialogTest, TheLayerIsThePictureUnscaled) {
  auto dialog = Open();
  const platform::PixelBuffer* pixels = platform::WindowPixels(*dialog);
  const platform::PixelBuffer& picture = dialog->Image()->Pixels();
  ASSERT_EQ(pixels->width, picture.width);
  ASSERT_EQ(pixels->height, picture.height);
  // Pixel for pixel equal: the layer is the picture with no scaling.
  EXPECT_TRUE(pixels->pixels == picture.pixels);

  // On the screen: the picture's opaque pixels as they are, its transparent
  // margin showing the desktop.
  dialog->MoveWindow(50, 40, kWidth, kHeight);
  PumpMessages();
  const platform::PixelBuffer screen = gdi::ComposeScreen();
  // With kWidth / 2 = 532 and kHeight / 2 = 327, screen (582, 367) is compared with picture (532,
  // 327).
  EXPECT_EQ(screen.At(50 + kWidth / 2, 40 + kHeight / 2), picture.At(kWidth / 2, kHeight / 2));
  // The window's top-left pixel is transparent, so the composed screen shows the opaque desktop
  // colour there.
  EXPECT_EQ(screen.At(50, 40), Opaque(gdi::kDesktopColor));
}

TEST_F(TranslucentDialogTest, TransparentPixelsLetPressesThrough) {
  // A recording window under the whole work area, to receive whatever the transparent pixels let
  // through.
  const HWND beneath = Recorder::Make({0, 0, 1920, 1040});
  auto dialog = Open(false);
  dialog->MoveWindow(100, 100, kWidth, kHeight);
  const platform::PixelBuffer& picture = dialog->Image()->Pixels();
  ASSERT_EQ(picture.At(0, 0) >> 24, 0u);  // the soft edge's outermost pixel
  ASSERT_EQ(picture.At(kWidth / 2, kHeight / 2) >> 24, 255u);
  // (100, 100) is the window's top-left pixel, whose alpha is 0, so the point belongs to the
  // window beneath.
  EXPECT_EQ(WindowFromPoint({100, 100}), beneath);
  EXPECT_EQ(WindowFromPoint({100 + kWidth / 2, 100 + kHeight / 2}), dialog->m_hWnd);
}

TEST_F(TranslucentDialogTest, EveryMoveCarriesTheCompanion) {
  auto dialog = Open();
  HWND companion = *dialog->Companion();
  // Negative and far positions check that the companion follows off the screen's edges too.
  const POINT moves[] = {{10, 20}, {300, 400}, {-50, -30}, {1800, 1000}};
  for (const POINT& p : moves) {
    SCOPED_TRACE(p.x);
    dialog->MoveWindow(p.x, p.y, kWidth, kHeight);
    EXPECT_EQ(WindowRect(companion), ClientScreenRect(*dialog));
  }
  // Minimising and restoring move the window too, and the companion with it.
  dialog->ShowWindow(SW_MINIMIZE);
  EXPECT_EQ(WindowRect(companion), ClientScreenRect(*dialog));
  dialog->ShowWindow(SW_RESTORE);
  PumpMessages();
  EXPECT_EQ(WindowRect(companion), ClientScreenRect(*dialog));
  // After restoring, client area and window rect coincide again because the background has no
  // frame.
  EXPECT_EQ(WindowRect(companion), WindowRect(*dialog));
  EXPECT_TRUE(IsWindowVisible(companion));
}

// Only a restore and a real resize recompose; a plain move and a minimise leave the layer as it
// is.
TEST_F(TranslucentDialogTest, OnlyNonEmptySizeChangesRecompose) {
  auto dialog = Open();
  PixelUpdates updates(*dialog);
  struct Step {
    const char* name;
    void (*act)(Background&);
    bool recomposes;
  } steps[] = {
      {"move", [](Background& d) { d.MoveWindow(40, 50, kWidth, kHeight); }, false},
      {"minimise", [](Background& d) { d.ShowWindow(SW_MINIMIZE); }, false},
      {"restore", [](Background& d) { d.ShowWindow(SW_RESTORE); }, true},
      {"resize", [](Background& d) { d.MoveWindow(40, 50, 800, 500); }, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    const int before = updates.count();
    s.act(*dialog);
    PumpMessages();
    // Only whether the count rose is compared, not by how much.
    EXPECT_EQ(updates.count() > before, s.recomposes);
  }
}

// Whether the press lands on the background or on the companion, the pair moves together.
TEST_F(TranslucentDialogTest, PressOnEitherWindowDragsThePair) {
  struct Case {
    const char* name;
    POINT offset;      // where the press lands, from the window's top-left corner
    bool paintOpaque;  // the companion shows a non-key pixel there
  } cases[] = {
      {"the picture, through the companion's key colour", {kWidth / 2, kHeight / 2}, false},
      {"the companion's own pixels, passed on to the background", {kWidth / 2, kHeight / 2}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dialog = Open();
    dialog->MoveWindow(200, 150, kWidth, kHeight);
    PumpMessages();  // the companion repaints its key-coloured background
    HWND companion = *dialog->Companion();
    const POINT at{200 + c.offset.x, 150 + c.offset.y};
    if (c.paintOpaque) {
      // RGB(92, 92, 93) is not the key: the companion shows it and takes the press.
      platform::WindowPixels(companion)->Row(c.offset.y)[c.offset.x] = Opaque(RGB(92, 92, 93));
    }
    EXPECT_EQ(WindowFromPoint(at), c.paintOpaque ? companion : dialog->m_hWnd);
    InjectMouseDown(at);
    InjectMouseMove({at.x + 30, at.y + 40});
    InjectMouseMove({at.x + 70, at.y - 20});
    InjectMouseUp({at.x + 70, at.y - 20});
    PumpMessages();
    const RECT moved = WindowRect(*dialog);
    // Only the final pointer offset counts: 200 + 70 = 270 and 150 - 20 = 130; the move by (30,
    // 40) in between leaves no trace.
    EXPECT_EQ(moved.left, 270);
    EXPECT_EQ(moved.top, 130);
    EXPECT_EQ(WindowRect(companion), moved);
  }
}

TEST_F(TranslucentDialogTest, MaximisedModeEnlargesThePictureAndStopsCarrying) {
  auto dialog = Open();
  HWND companion = *dialog->Companion();
  dialog->MoveWindow(0, 0, kWidth, kHeight);
  const RECT companionBefore = WindowRect(companion);
  // The lParam 77 goes with the message, and the answer checked is 0.
  EXPECT_EQ(dialog->SendMessage(WM_SET_MAXIMIZED_MODE, 1, 77), 0);
  EXPECT_TRUE(dialog->MaximizedMode());

  dialog->MoveWindow(100, 100, kWidth, kHeight);
  // In maximised mode a move of the background leaves the companion where it was.
  EXPECT_EQ(WindowRect(companion), companionBefore);

  // The next composition: the picture scaled to (w + 24) x (h + 24) at (-12, -12).
  dialog->UpdateLayer();
  // A reference drawn independently: the picture scaled with smoothing off, 12 pixels cropped on
  // each side.
  HDC reference = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kWidth;
  // A positive height gives a bottom-up DIB of the same size as the layer.
  bmi.bmiHeader.biHeight = kHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP canvas = CreateDIBSection(reference, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);  // transparent black
  HGDIOBJ old = SelectObject(reference, canvas);
  {
    Gdiplus::Graphics g(reference);
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g.DrawImage(dialog->Image(), -12, -12, kWidth + 24, kHeight + 24);
  }
  SelectObject(reference, old);
  const platform::PixelBuffer expected = BitmapPixels(canvas);
  DeleteObject(canvas);
  DeleteDC(reference);
  const platform::PixelBuffer& layer = *platform::WindowPixels(*dialog);
  ASSERT_EQ(layer.width, kWidth);
  EXPECT_TRUE(layer.pixels == expected.pixels);
  // The scaled layer must differ from the unscaled picture, or the comparison above would prove
  // nothing.
  EXPECT_FALSE(layer.pixels == dialog->Image()->Pixels().pixels);

  // Turned off again: carried, and the picture at its own size.
  dialog->SendMessage(WM_SET_MAXIMIZED_MODE, 0);
  dialog->MoveWindow(120, 90, kWidth, kHeight);
  EXPECT_EQ(WindowRect(companion), ClientScreenRect(*dialog));
  dialog->UpdateLayer();
  // Back at its own size, the layer equals the picture again.
  EXPECT_TRUE(platform::WindowPixels(*dialog)->pixels == dialog->Image()->Pixels().pixels);
}

TEST_F(TranslucentDialogTest, MaximisedModeRelaysMinimiseAndRestore) {
  struct Case {
    WPARAM mode;
    UINT command;
    bool companionIconic, companionZoomed;
  } cases[] = {
      {1, SC_MINIMIZE, true, false},
      {1, SC_RESTORE, false, true},
      {0, SC_MINIMIZE, false, false},
      {1, SC_MINIMIZE | 2, false, false},  // only the exact commands are relayed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto dialog = Open();
    HWND companion = *dialog->Companion();
    dialog->SendMessage(WM_SET_MAXIMIZED_MODE, c.mode);
    // A restore is only meaningful after a minimise, so the background is minimised first.
    if (c.command == SC_RESTORE) dialog->ShowWindow(SW_MINIMIZE);
    dialog->SendMessage(WM_SYSCOMMAND, c.command, 0);
    PumpMessages();
    // != FALSE turns the platform's BOOL into a bool for comparison.
    EXPECT_EQ(IsIconic(companion) != FALSE, c.companionIconic);
    EXPECT_EQ(IsZoomed(companion) != FALSE, c.companionZoomed);
  }
}

TEST_F(TranslucentDialogTest, CentresOnTheWorkArea) {
  // A client area of 1059 x 652 with the caption and the fixed frame is a
  // window of 1065 x 681.
  res::DialogTemplate tmpl;
  tmpl.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  tmpl.cx = 706;
  tmpl.cy = 401;
  tmpl.font_face = u"MS Shell Dlg";
  tmpl.point_size = 8;
  res::RegisterDialogTemplate(kCaptionTemplate, tmpl);
  RECT window{0, 0, 1059, 652};
  AdjustWindowRect(&window, WS_POPUP | WS_CAPTION, FALSE);
  ASSERT_EQ(window.right - window.left, 1065);
  ASSERT_EQ(window.bottom - window.top, 681);
  // A 1920 x 1080 screen whose work area ends at 1040.
  platform::SetScreen({1920, 1080, RECT{0, 0, 1920, 1040}});

  for (bool withCompanion : {true, false}) {
    SCOPED_TRACE(withCompanion);
    auto dialog = Open(withCompanion, true);
    // 427 is (1920 - 1065) / 2 rounded down and 179 is (1040 - 681) / 2 rounded down: the top is
    // centred on the captioned height of 681, not the final 655.
    EXPECT_EQ(WindowRect(*dialog), (RECT{427, 179, 427 + kWidth, 179 + kHeight}));
  }
}

TEST_F(TranslucentDialogTest, AMissingPictureGivesAnEmptyLayer) {
  struct Case {
    bool withCompanion;
    int width, height;  // the companion's size, or the failed picture's (none)
  } cases[] = {{true, kWidth, kHeight}, {false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.withCompanion);
    // Picture 186 fails to load: the image object still exists but reports a status other than Ok.
    auto dialog = Open(c.withCompanion, false, 186);
    ASSERT_NE(dialog->Image(), nullptr);
    EXPECT_NE(dialog->Image()->GetLastStatus(), Gdiplus::Ok);
    const RECT window = WindowRect(*dialog);
    // With a companion the window takes the companion's size; without one it takes the failed
    // picture's size of zero.
    EXPECT_EQ(window.right - window.left, c.width);
    EXPECT_EQ(window.bottom - window.top, c.height);
    dialog->UpdateLayer();
    // An empty layer: every pixel is zero, transparent black.
    for (std::uint32_t pixel : platform::WindowPixels(*dialog)->pixels) ASSERT_EQ(pixel, 0u);
  }
}

TEST_F(TranslucentDialogTest, DestructionDeletesTheCompanion) {
  auto dialog = Open();
  HWND companion = *dialog->Companion();
  g_companionsDestroyed = 0;
  dialog.reset();
  EXPECT_EQ(g_companionsDestroyed, 1);
  // The companion's window is destroyed along with its object.
  EXPECT_FALSE(IsWindow(companion));
}

}  // namespace
}  // namespace kavro::skin::testing
