// The image button: owner drawing whatever its style, the state from draw
// requests, hover and leave, the pressed and disabled pictures, the caption's
// place, key-coloured pixels left to the parent, and clicks anywhere in its
// rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skin/button_ex.h"
#include "skin_fixture.h"
#include "window_fixture.h"

namespace kavro::skin::testing {
namespace {

using platform::AdvanceClock;
using platform::InjectMouseDown;
using platform::InjectMouseMove;
using platform::InjectMouseUp;
using platform::PumpMessages;

using enum CButtonEx::ButtonState;

constexpr UINT kButtonId = 1004;
// The launcher's close button: three different pictures.
constexpr UINT kCloseNormal = 145, kCloseHover = 146, kClosePressed = 147;
// A portal plate: its normal and pressed pictures are the same bitmap.
constexpr UINT kPlateNormal = 174, kPlateHover = 173;

constexpr std::uint32_t kKey = 0x5C5C5Cu;

class ButtonHost : public CDialog {
 public:
  ButtonHost() : CDialog(kPopupTemplate, nullptr) {}
  int m_clicks = 0;

 protected:
  void OnClicked() { ++m_clicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonHost, CDialog)
ON_BN_CLICKED(kButtonId, &ButtonHost::OnClicked)
END_MESSAGE_MAP()

platform::PixelBuffer ResourcePixels(UINT id) {
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
  platform::PixelBuffer p = BitmapPixels(bitmap);
  DeleteObject(bitmap);
  return p;
}

// Whether `shown` (the button's pixels) holds picture `id` wherever the
// normal picture and that picture are both opaque, and leaves the pixels
// outside the normal picture's shape as `outside`.
::testing::AssertionResult Shows(const platform::PixelBuffer& shown, UINT id, UINT normalId, std::uint32_t outside) {
  const platform::PixelBuffer picture = ResourcePixels(id);
  const platform::PixelBuffer normal = ResourcePixels(normalId);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const bool inShape = Rgb(normal.At(x, y)) != kKey;
      if (inShape && Rgb(picture.At(x, y)) != kKey && shown.At(x, y) != picture.At(x, y))
        return ::testing::AssertionFailure() << "picture " << id << " differs at " << x << "," << y;
      if (!inShape && shown.At(x, y) != outside)
        return ::testing::AssertionFailure() << "painted outside the shape at " << x << "," << y;
    }
  return ::testing::AssertionSuccess();
}

class ButtonExTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_host = std::make_unique<ButtonHost>();
    ASSERT_TRUE(m_host->Create(kPopupTemplate, nullptr));
    m_host->MoveWindow(0, 0, 400, 300);
    m_host->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    m_button.reset();
    m_host.reset();
    WindowTest::TearDown();
  }
  // A button at (20, 30) in the host, sized after its pictures.
  void MakeButton(UINT normal, UINT hover, UINT pressed, DWORD style = WS_CHILD | WS_VISIBLE,
                  const char16_t* caption = u"") {
    const platform::PixelBuffer p = ResourcePixels(normal);
    m_button = std::make_unique<CButtonEx>();
    ASSERT_TRUE(m_button->Create(caption, style, CRect(20, 30, 20 + p.width, 30 + p.height), m_host.get(), kButtonId));
    m_button->SetBitmaps(normal, hover, pressed);
    PumpMessages();
  }
  const platform::PixelBuffer& Shown() const { return *platform::WindowPixels(*m_button); }

  // Draws a draw request with `itemState` into a fresh canvas filled with
  // `background`, and returns the canvas.
  platform::PixelBuffer DrawRequest(UINT itemState, COLORREF background = RGB(0, 0, 255)) {
    CRect client;
    m_button->GetClientRect(&client);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(dc, client.Width(), client.Height());
    HGDIOBJ old = SelectObject(dc, canvas);
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = kButtonId;
    dis.itemAction = ODA_SELECT;  // ignored
    dis.itemState = itemState;
    dis.hwndItem = *m_button;
    dis.hDC = dc;
    dis.rcItem = client;
    m_button->DrawItem(&dis);
    SelectObject(dc, old);
    platform::PixelBuffer out = BitmapPixels(canvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    return out;
  }

  std::unique_ptr<ButtonHost> m_host;
  std::unique_ptr<CButtonEx> m_button;
};

TEST_F(ButtonExTest, MakesItselfOwnerDrawnAndBorderless) {
  for (DWORD style : {WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, WS_CHILD | WS_VISIBLE | WS_BORDER,
                      WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON}) {
    SCOPED_TRACE(style);
    MakeButton(kCloseNormal, kCloseHover, kClosePressed, style);
    EXPECT_EQ(m_button->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_FALSE(m_button->GetStyle() & WS_BORDER);
    EXPECT_EQ(m_button->GetButtonState(), Normal);
    EXPECT_STREQ(m_button->GetRuntimeClass()->m_lpszClassName, "CButtonEx");
  }
}

TEST_F(ButtonExTest, DrawRequestsChooseNormalPressedOrDisabled) {
  const COLORREF blue = RGB(0, 0, 255);
  struct Case {
    const char* name;
    UINT itemState;
    CButtonEx::ButtonState state;
    UINT picture;
  } cases[] = {
      {"nothing", 0, Normal, kCloseNormal},
      {"focus", ODS_FOCUS, Normal, kCloseNormal},
      {"selected without focus", ODS_SELECTED, Normal, kCloseNormal},
      {"focus and selected", ODS_FOCUS | ODS_SELECTED, Pressed, kClosePressed},
      {"disabled", ODS_DISABLED, Disabled, kClosePressed},
      {"disabled, focus and selected", ODS_DISABLED | ODS_FOCUS | ODS_SELECTED, Disabled, kClosePressed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeButton(kCloseNormal, kCloseHover, kClosePressed);
    const platform::PixelBuffer shown = DrawRequest(c.itemState, blue);
    EXPECT_EQ(m_button->GetButtonState(), c.state);
    EXPECT_TRUE(Shows(shown, c.picture, kCloseNormal, Opaque(blue)));
  }
}

TEST_F(ButtonExTest, HoverAndLeave) {
  MakeButton(kCloseNormal, kCloseHover, kClosePressed);
  InjectMouseMove({30, 40});
  PumpMessages();
  EXPECT_EQ(m_button->GetButtonState(), Hover);
  EXPECT_TRUE(Shows(Shown(), kCloseHover, kCloseNormal, Shown().At(0, 0)));

  InjectMouseMove({300, 200});  // onto the host
  PumpMessages();
  EXPECT_EQ(m_button->GetButtonState(), Normal);
  EXPECT_TRUE(Shows(Shown(), kCloseNormal, kCloseNormal, Shown().At(0, 0)));

  // Back in, then resting: hover notifications keep the hover picture.
  InjectMouseMove({31, 41});
  PumpMessages();
  AdvanceClock(1000);
  EXPECT_EQ(m_button->GetButtonState(), Hover);
}

TEST_F(ButtonExTest, EnteringWithTheButtonHeldKeepsThePictureUntilHover) {
  MakeButton(kCloseNormal, kCloseHover, kClosePressed);
  InjectMouseDown({300, 200});  // pressed on the host
  InjectMouseMove({30, 40});
  PumpMessages();
  EXPECT_EQ(m_button->GetButtonState(), Normal);
  AdvanceClock(1000);  // hovering while still held: nothing
  EXPECT_EQ(m_button->GetButtonState(), Normal);
  InjectMouseUp({30, 40});
  PumpMessages();
  AdvanceClock(1000);  // released and resting
  EXPECT_EQ(m_button->GetButtonState(), Hover);
}

TEST_F(ButtonExTest, PressShowsPressedAndReleaseShowsNormal) {
  MakeButton(kCloseNormal, kCloseHover, kClosePressed);
  InjectMouseMove({34, 44});
  InjectMouseDown({34, 44});
  PumpMessages();
  EXPECT_EQ(m_button->GetButtonState(), Pressed);
  EXPECT_TRUE(Shows(Shown(), kClosePressed, kCloseNormal, Shown().At(0, 0)));
  InjectMouseUp({34, 44});
  PumpMessages();
  EXPECT_EQ(m_button->GetButtonState(), Normal);  // though the mouse is still over it
  EXPECT_TRUE(Shows(Shown(), kCloseNormal, kCloseNormal, Shown().At(0, 0)));
  EXPECT_EQ(m_host->m_clicks, 1);
}

TEST_F(ButtonExTest, DisabledShowsThePressedPictureAndIgnoresTheMouse) {
  MakeButton(kCloseNormal, kCloseHover, kClosePressed);
  m_button->EnableWindow(FALSE);
  PumpMessages();
  EXPECT_EQ(m_button->GetButtonState(), Disabled);
  EXPECT_TRUE(Shows(Shown(), kClosePressed, kCloseNormal, Shown().At(0, 0)));
  m_button->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(m_button->GetButtonState(), Disabled);
}

TEST_F(ButtonExTest, AClickOnAKeyColouredCornerStillPresses) {
  MakeButton(kPlateNormal, kPlateHover, kPlateNormal);
  ASSERT_EQ(Rgb(ResourcePixels(kPlateNormal).At(0, 0)), kKey);
  InjectMouseDown({20, 30});
  InjectMouseUp({20, 30});
  PumpMessages();
  EXPECT_EQ(m_host->m_clicks, 1);
}

// The caption's painted pixels: where drawing with the caption differs from
// drawing without it.
RECT CaptionBox(const platform::PixelBuffer& with, const platform::PixelBuffer& without) {
  RECT box{with.width, with.height, 0, 0};
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x)
      if (with.At(x, y) != without.At(x, y)) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box.right ? box : RECT{};
}

TEST_F(ButtonExTest, CaptionStartsAt21And0AndSinksWhenPressed) {
  MakeButton(kPlateNormal, kPlateHover, kPlateNormal, WS_CHILD | WS_VISIBLE, u"Go");
  struct Case {
    UINT itemState;
    platform::PixelBuffer with, without;
  } cases[] = {{0, {}, {}}, {ODS_FOCUS | ODS_SELECTED, {}, {}}, {ODS_DISABLED, {}, {}}};
  for (auto& c : cases) {
    m_button->SetWindowText(u"Go");
    c.with = DrawRequest(c.itemState);
    m_button->SetWindowText(u"");
    c.without = DrawRequest(c.itemState);
  }
  const RECT normal = CaptionBox(cases[0].with, cases[0].without);
  const RECT pressed = CaptionBox(cases[1].with, cases[1].without);
  ASSERT_NE(normal, RECT{});
  EXPECT_GE(normal.left, 21);
  EXPECT_LE(normal.left, 23);  // the first glyph's side bearing
  EXPECT_EQ(pressed.left, normal.left + 1);
  EXPECT_EQ(pressed.right, normal.right + 1);
  EXPECT_EQ(pressed.bottom, normal.bottom + 1);
  // The glyphs' top edge lies on the plate's dark rim, where the faintest
  // antialiasing of some substituted faces (Nimbus Sans for Arial) shows in
  // one state and not in the other.
  EXPECT_GE(pressed.top, normal.top);
  EXPECT_LE(pressed.top, normal.top + 1);
  EXPECT_EQ(CaptionBox(cases[2].with, cases[2].without), RECT{});  // no caption when disabled
}

}  // namespace
}  // namespace kavro::skin::testing
