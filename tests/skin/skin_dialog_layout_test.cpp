// The skinned dialog frame's data, metrics and painting: template 130 whatever
// the subclass asks for, the pieces and buttons made at creation, the client
// rectangle and button layout of the normal, maximised and full-screen
// states, and the frame, icon, caption text and buttons on the window's
// picture.
#include <gtest/gtest.h>

#include <string>

#include "skin_dialog_fixture.h"

namespace kavro::skin::testing {
namespace {

using platform::PumpMessages;

// The fixture's MoveWindow(100, 100, 800, 600) gives the window this size.
constexpr int kWidth = 800, kHeight = 600;

// This test builds its own window manager state and clears it again, because it does not run under
// the window fixture. The dialog is given an owner window, yet m_pParentWnd stays null. The
// runtime class reads CSkinDialogBase because TestSkinDialog declares none of its own. Before
// Create, only the icon is loaded: there are no buttons, no frame bitmaps and no flags.
TEST(SkinDialogConstruction, TakesTemplate130WithoutParentAndStartsEmpty) {
  platform::ResetWindowManager();
  HWND owner = Recorder::Make({0, 0, 100, 100});
  TestSkinDialog dialog(kPopupTemplate, CWnd::FromHandle(owner));
  EXPECT_EQ(dialog.m_nIDTemplate, 130u);
  EXPECT_EQ(dialog.m_pParentWnd, nullptr);
  EXPECT_STREQ(dialog.GetRuntimeClass()->m_lpszClassName, "CSkinDialogBase");
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_TRUE(dialog.m_buttons.empty());
  EXPECT_EQ(dialog.m_pBtnClose, nullptr);
  EXPECT_NE(dialog.m_hIcon, nullptr) << "icon 128";
  EXPECT_EQ(dialog.m_rcIcon, RECT{});
  EXPECT_EQ(dialog.m_nHotButton, 0);
  EXPECT_FALSE(dialog.m_bInitialized);
  EXPECT_FALSE(dialog.m_bFullScreen);
  for (const MyCBitmap& piece : dialog.m_frame) EXPECT_EQ(piece.GetSafeHandle(), nullptr);
  platform::ResetWindowManager();
}

using SkinDialogCreation = SkinDialogTest;

// Every frame piece is 6 pixels wide. Pieces 1 and 2 are 27 high and the others 5. The loop reads
// pieces[i], so kFramePieceCount must not exceed 8.
TEST_F(SkinDialogCreation, LoadsTheEightPiecesAndElevenButtonsInIdOrder) {
  const SIZE pieces[] = {{6, 5}, {6, 27}, {6, 27}, {6, 5}, {6, 5}, {6, 5}, {6, 5}, {6, 5}};
  for (int i = 0; i < CSkinDialogBase::kFramePieceCount; ++i) {
    EXPECT_EQ(m_dialog->m_frame[i].m_info.bmWidth, pieces[i].cx) << "piece " << i;
    EXPECT_EQ(m_dialog->m_frame[i].m_info.bmHeight, pieces[i].cy) << "piece " << i;
  }
  // The role pointers, listed in id order, must be the same objects as the entries of m_buttons.
  const CaptionButton* roles[] = {m_dialog->m_pBtnClose,    m_dialog->m_pBtnMaximize, m_dialog->m_pBtnRestore,
                                  m_dialog->m_pBtnMinimize, m_dialog->m_pBtnTray,     m_dialog->m_pBtnSettings,
                                  m_dialog->m_pBtnService,  m_dialog->m_pBtnForum,    m_dialog->m_pBtnHome,
                                  m_dialog->m_pBtnPay,      m_dialog->m_pBtnRefresh};
  ASSERT_EQ(m_dialog->m_buttons.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    const CaptionButton* b = m_dialog->m_buttons[static_cast<std::size_t>(i)];
    EXPECT_EQ(b->id, i + 1);
    EXPECT_EQ(b, roles[i]) << "role of button " << i + 1;
    // Ids 1 to 5 (Close, Maximize, Restore, Minimize, Tray) are 18 pixels wide and the rest 38.
    // All hot bitmaps are 18 high.
    const int width = i < 5 ? 18 : 38;
    EXPECT_EQ(b->normal.m_info.bmWidth, width);
    EXPECT_EQ(b->hot.m_info.bmWidth, width);
    EXPECT_EQ(b->hot.m_info.bmHeight, 18);
  }
}

// The caption font keeps the dialog font's face and height and changes only the weight, from
// FW_NORMAL to FW_BOLD.
TEST_F(SkinDialogCreation, InitialisationSetsBothIconsAndABoldCopyOfTheDialogFont) {
  EXPECT_TRUE(m_dialog->m_bInitialized);
  EXPECT_EQ(m_dialog->GetIcon(TRUE), m_dialog->m_hIcon);
  EXPECT_EQ(m_dialog->GetIcon(FALSE), m_dialog->m_hIcon);
  LOGFONTW dialogFont{}, captionFont{};
  ASSERT_NE(m_dialog->GetFont(), nullptr) << "template 130 names a font";
  m_dialog->GetFont()->GetLogFont(&dialogFont);
  ASSERT_NE(m_dialog->m_fontCaption.GetSafeHandle(), nullptr);
  m_dialog->m_fontCaption.GetLogFont(&captionFont);
  EXPECT_EQ(std::u16string(captionFont.lfFaceName), u"MS Shell Dlg");
  EXPECT_EQ(captionFont.lfHeight, dialogFont.lfHeight);
  EXPECT_EQ(dialogFont.lfWeight, FW_NORMAL);
  EXPECT_EQ(captionFont.lfWeight, FW_BOLD);
}

// Destroying the window empties the button list, nulls the role pointers and frees the caption
// font. The object itself is still deleted in TearDown.
TEST_F(SkinDialogCreation, DestroyingFreesTheButtonsAndTheCaptionFont) {
  m_dialog->DestroyWindow();
  EXPECT_TRUE(m_dialog->m_buttons.empty());
  EXPECT_EQ(m_dialog->m_pBtnClose, nullptr);
  EXPECT_EQ(m_dialog->m_pBtnRefresh, nullptr);
  EXPECT_EQ(m_dialog->m_fontCaption.GetSafeHandle(), nullptr);
}

// ---- Metrics and button layout ----------------------------------------------

struct Layout {
  const char* name;
  RECT window, client;
  // Indexed by id - 1, in window coordinates. An empty rectangle means the button has no place in
  // that state.
  RECT buttons[11];  // by id
  RECT icon;
};

void ExpectLayout(const TestSkinDialog& dialog, const Layout& expected) {
  SCOPED_TRACE(expected.name);
  // The window and client rectangles are in screen coordinates; the button and icon rectangles are
  // in window coordinates.
  EXPECT_EQ(WindowRect(dialog.m_hWnd), expected.window);
  EXPECT_EQ(ClientScreenRect(dialog.m_hWnd), expected.client);
  for (int id = 1; id <= 11; ++id) EXPECT_EQ(ButtonRect(dialog, id), expected.buttons[id - 1]) << "button " << id;
  EXPECT_EQ(dialog.m_rcIcon, expected.icon);
}

// Close ends 5 pixels from the right edge (800 - 5 = 795) and is 18 wide, so it starts at 777.
// Each button to its left sits 2 pixels further on: Maximize 757, Minimize 737, Tray 717. The
// 38-wide buttons then follow 40 apart: 677, 637 and so on down to 477. Restore has no place here.
// The client area is the window less 6 at each side, 23 at the top and 5 at the bottom.
constexpr Layout kNormalLayout{"normal 800 x 600 at (100, 100)",
                               kNormalWindow,
                               kNormalClient,
                               {{777, 3, 795, 21},
                                {757, 3, 775, 21},
                                {},
                                {737, 3, 755, 21},
                                {717, 3, 735, 21},
                                {677, 3, 715, 21},
                                {637, 3, 675, 21},
                                {597, 3, 635, 21},
                                {557, 3, 595, 21},
                                {517, 3, 555, 21},
                                {477, 3, 515, 21}},
                               {5, 3, 21, 19}};

// The maximised window overhangs the screen by 8 on each side, so every position shifts by 8.
// Close ends at window x 1928 (screen 1920), and y 9 is screen row 1. Maximize loses its place and
// Restore takes the slot at 1890.
constexpr Layout kMaximizedLayout{"maximised on 1920 x 1080 with a 1920 x 1040 work area",
                                  kMaximizedWindow,
                                  kMaximizedClient,
                                  {{1910, 9, 1928, 27},
                                   {},
                                   {1890, 9, 1908, 27},
                                   {1870, 9, 1888, 27},
                                   {1850, 9, 1868, 27},
                                   {1810, 9, 1848, 27},
                                   {1770, 9, 1808, 27},
                                   {1730, 9, 1768, 27},
                                   {1690, 9, 1728, 27},
                                   {1650, 9, 1688, 27},
                                   {1610, 9, 1648, 27}},
                                  {13, 9, 29, 25}};

using SkinDialogLayout = SkinDialogTest;

TEST_F(SkinDialogLayout, NormalMaximisedAndRestoredAgain) {
  ExpectLayout(*m_dialog, kNormalLayout);
  m_dialog->ShowWindow(SW_MAXIMIZE);
  ExpectLayout(*m_dialog, kMaximizedLayout);
  // Close is the last 18 pixels of the screen's width, one pixel below its top.
  const RECT close = ButtonRect(*m_dialog, kCaptionClose);
  EXPECT_EQ(OnScreen({close.left, close.top}), (POINT{1902, 1}));
  EXPECT_EQ(OnScreen({close.right, close.bottom}), (POINT{1920, 19}));
  m_dialog->ShowWindow(SW_RESTORE);
  ExpectLayout(*m_dialog, kNormalLayout);
}

TEST_F(SkinDialogLayout, WithoutMinimiseAndMaximiseBoxesTrayIsNextToClose) {
  // SWP_FRAMECHANGED makes the frame calculation run again with the new style. Removing Minimize
  // and Maximize frees two 20-pixel slots: Tray moves from 717 to 757, and every 38-wide button
  // moves right by 40.
  m_dialog->ModifyStyle(WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0, SWP_FRAMECHANGED);
  const Layout expected{"no min/max boxes",
                        kNormalWindow,
                        kNormalClient,
                        {{777, 3, 795, 21},
                         {},
                         {},
                         {},
                         {757, 3, 775, 21},
                         {717, 3, 755, 21},
                         {677, 3, 715, 21},
                         {637, 3, 675, 21},
                         {597, 3, 635, 21},
                         {557, 3, 595, 21},
                         {517, 3, 555, 21}},
                        {5, 3, 21, 19}};
  ExpectLayout(*m_dialog, expected);
}

TEST_F(SkinDialogLayout, TheFirstFrameCalculationComesBeforeTheButtonsExist) {
  // A fresh window: its client rectangle already has the skin's frame, and
  // the buttons get their places only from the next calculation.
  TestSkinDialog fresh;
  ASSERT_TRUE(fresh.Create(130));
  const RECT w = WindowRect(fresh.m_hWnd);
  // The client insets (6, 23, 6, 5) are already in force straight after Create, while every button
  // rectangle is still empty.
  EXPECT_EQ(ClientScreenRect(fresh.m_hWnd), (RECT{w.left + 6, w.top + 23, w.right - 6, w.bottom - 5}));
  for (int id = 1; id <= 11; ++id) EXPECT_TRUE(CRect(fresh.m_buttons[id - 1]->rect).IsRectEmpty()) << id;
  // The next frame calculation, caused by the move, places the buttons, with Close at the same 777
  // as in the normal layout.
  fresh.MoveWindow(100, 100, kWidth, kHeight);
  EXPECT_EQ(ButtonRect(fresh, kCaptionClose), (RECT{777, 3, 795, 21}));
}

struct FullScreenCase {
  const char* name;
  bool maximizedFirst;
  RECT window, client;
};

// Full screen always places the client area at the screen's top-left corner, whichever state it
// starts from. From maximised, the window extends 8 beyond the screen at the sides and bottom and
// 31 (23 + 8) above it.
TEST_F(SkinDialogLayout, FullScreenCoversTheScreenAndLeavesMaximised) {
  const FullScreenCase cases[] = {
      {"from maximised", true, {-8, -31, 1928, 1088}, {0, 0, 1920, 1080}},
      // The bottom frame is 5 pixels and the left one 6: the client area ends
      // one row above the screen's bottom, as the frame calculation gives it.
      {"from normal", false, {-6, -23, 1926, 1085}, {0, 0, 1920, 1079}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_dialog->ShowWindow(c.maximizedFirst ? SW_MAXIMIZE : SW_RESTORE);
    m_dialog->ToggleFullScreen();
    EXPECT_TRUE(m_dialog->m_bFullScreen);
    EXPECT_FALSE(m_dialog->IsZoomed());
    EXPECT_EQ(WindowRect(Hwnd()), c.window);
    EXPECT_EQ(ClientScreenRect(Hwnd()), c.client);
    WINDOWPLACEMENT placement{};
    m_dialog->GetWindowPlacement(&placement);
    // While full screen, the placement's normal rectangle is the full-screen rectangle. The state
    // held before is kept in m_wpSaved.
    EXPECT_EQ(placement.rcNormalPosition, c.window);
    EXPECT_EQ(m_dialog->m_wpSaved.showCmd, static_cast<UINT>(c.maximizedFirst ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL));

    m_dialog->ToggleFullScreen();
    EXPECT_FALSE(m_dialog->m_bFullScreen);
    EXPECT_TRUE(m_dialog->IsZoomed()) << "leaving always ends maximised";
    ExpectLayout(*m_dialog, kMaximizedLayout);
    m_dialog->GetWindowPlacement(&placement);
    // Each case ends restored to the normal layout, so the next case starts from the same place.
    EXPECT_EQ(placement.rcNormalPosition, kNormalWindow) << "the restored rectangle from before";
    m_dialog->ShowWindow(SW_RESTORE);
    ExpectLayout(*m_dialog, kNormalLayout);
  }
}

// With the work area starting at y 32, the maximised window top is 32 - 8 = 24, and the client
// area starts at 32 + 23 = 55. The icon rectangle is in window coordinates, so it does not move.
TEST_F(SkinDialogLayout, UnderATopPanelTheClientAreaStaysOnTheWorkArea) {
  platform::ScreenConfig screen;
  screen.work_area = RECT{0, 32, 1920, 1080};
  platform::SetScreen(screen);
  m_dialog->ShowWindow(SW_MAXIMIZE);
  EXPECT_EQ(WindowRect(Hwnd()), (RECT{-8, 24, 1928, 1088}));
  EXPECT_EQ(ClientScreenRect(Hwnd()), (RECT{0, 55, 1920, 1080}));
  const RECT close = ButtonRect(*m_dialog, kCaptionClose);
  EXPECT_EQ(OnScreen({close.left, close.top}), (POINT{1902, 33})) << "one pixel below the panel";
  EXPECT_EQ(m_dialog->m_rcIcon, (RECT{13, 9, 29, 25}));

  // Full screen ignores the work area and gives the same rectangle as with no panel.
  m_dialog->ToggleFullScreen();
  EXPECT_EQ(WindowRect(Hwnd()), (RECT{-8, -31, 1928, 1088}));
  EXPECT_EQ(ClientScreenRect(Hwnd()), (RECT{0, 0, 1920, 1080})) << "over the panel too";
  m_dialog->ToggleFullScreen();
  // Leaving full screen maximises back onto the work area.
  EXPECT_EQ(WindowRect(Hwnd()), (RECT{-8, 24, 1928, 1088}));
  m_dialog->ShowWindow(SW_RESTORE);
  EXPECT_EQ(WindowRect(Hwnd()), kNormalWindow);
}

// ---- Painting -----------------------------------------------------------------

// `piece` drawn to a width x height bitmap the way the frame draws it.
platform::PixelBuffer Drawn(const MyCBitmap& piece, int width, int height, bool stretch) {
  // With stretch, the whole bitmap is scaled to width x height. Without it, the bitmap is copied
  // unscaled from its top-left corner.
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen), target = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldSource = SelectObject(source, piece.GetSafeHandle());
  HGDIOBJ oldTarget = SelectObject(target, canvas);
  if (stretch) {
    StretchBlt(target, 0, 0, width, height, source, 0, 0, piece.m_info.bmWidth, piece.m_info.bmHeight, SRCCOPY);
  } else {
    BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
  }
  // Both bitmaps are selected out of the DCs before they are deleted, and the canvas is out of
  // every DC before its pixels are read and the canvas is freed.
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  platform::PixelBuffer out = BitmapPixels(canvas);
  DeleteObject(canvas);
  return out;
}

// Compares `shown` (window coordinates) with `expected` placed at `at`.
::testing::AssertionResult Shows(const platform::PixelBuffer& picture, const platform::PixelBuffer& expected, POINT at,
                                 RECT shown) {
  // Only pixels inside `shown` are compared. expected is indexed relative to `at`, and a picture
  // pixel outside the window also counts as a difference.
  for (int y = shown.top; y < shown.bottom; ++y)
    for (int x = shown.left; x < shown.right; ++x)
      if (!picture.Contains(x, y) || Rgb(picture.At(x, y)) != Rgb(expected.At(x - at.x, y - at.y)))
        return ::testing::AssertionFailure() << "differs at (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

using SkinDialogPainting = SkinDialogTest;

// dest is where a piece is drawn, and shown leaves out whatever later pieces, buttons or the icon
// draw over it. For example, the left end spans rows 0 to 23, but the left border starts at row 5,
// so only rows 0 to 5 are compared. The corner pieces are 6 x 5 drawn at 6 x 5, so they are copied
// unscaled.
TEST_F(SkinDialogPainting, EveryPieceOfTheNormalFrameAtItsPlace) {
  m_dialog->SetWindowText(u"");  // no caption text over the strip
  Repaint();
  const auto picture = Picture();
  const int w = kWidth, h = kHeight;
  struct Piece {
    CSkinDialogBase::FramePiece piece;
    RECT dest;   // where the piece is drawn, window coordinates
    RECT shown;  // the part of it that stays visible
    bool stretch;
  } pieces[] = {
      {CSkinDialogBase::kCaptionLeftEnd, {0, 0, 6, 23}, {0, 0, 6, 5}, true},
      {CSkinDialogBase::kCaptionMiddle, {6, 0, w - 6, 23}, {21, 0, 477, 23}, true},
      {CSkinDialogBase::kCaptionMiddle, {6, 0, w - 6, 23}, {6, 0, w - 6, 3}, true},
      // Column 794 lies under Close (777 to 795) and column 5 under the icon.
      {CSkinDialogBase::kCaptionRightEnd, {w - 6, 0, w, 23}, {w - 5, 0, w, 5}, true},
      {CSkinDialogBase::kLeftBorder, {0, 5, 6, h - 5}, {0, 5, 5, h - 5}, true},
      {CSkinDialogBase::kLeftBorder, {0, 5, 6, h - 5}, {0, 19, 6, h - 5}, true},
      {CSkinDialogBase::kRightBorder, {w - 6, 5, w, h - 5}, {w - 5, 5, w, h - 5}, true},
      {CSkinDialogBase::kRightBorder, {w - 6, 5, w, h - 5}, {w - 6, 21, w, h - 5}, true},
      {CSkinDialogBase::kBottomLeftCorner, {0, h - 5, 6, h}, {0, h - 5, 6, h}, false},
      {CSkinDialogBase::kBottomBorder, {6, h - 5, w - 6, h}, {6, h - 5, w - 6, h}, true},
      {CSkinDialogBase::kBottomRightCorner, {w - 6, h - 5, w, h}, {w - 6, h - 5, w, h}, false},
  };
  for (const auto& p : pieces) {
    const auto expected =
        Drawn(m_dialog->m_frame[p.piece], p.dest.right - p.dest.left, p.dest.bottom - p.dest.top, p.stretch);
    EXPECT_TRUE(Shows(picture, expected, {p.dest.left, p.dest.top}, p.shown)) << "piece " << p.piece;
  }
  // Buttons without a place, such as Restore in the normal state, are skipped.
  for (const CaptionButton* b : m_dialog->m_buttons) {
    if (CRect(b->rect).IsRectEmpty()) continue;
    EXPECT_TRUE(ShowsBitmapAt(picture, static_cast<HBITMAP>(b->normal.GetSafeHandle()), {b->rect.left, b->rect.top}))
        << "button " << b->id;
  }
}

TEST_F(SkinDialogPainting, TheIconIsDrawnAt16By16OverTheStrip) {
  m_dialog->SetWindowText(u"");
  Repaint();
  const auto picture = Picture();
  // The strip with the icon drawn over it where the frame draws it.
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, kWidth, 23);
  HGDIOBJ oldTarget = SelectObject(target, canvas);
  HGDIOBJ oldSource = SelectObject(source, m_dialog->m_frame[CSkinDialogBase::kCaptionMiddle].GetSafeHandle());
  // The middle piece (6 x 27) is stretched from x 6 over width 800 - 12 and height 23, as the
  // frame draws it.
  StretchBlt(target, 6, 0, kWidth - 12, 23, source, 0, 0, 6, 27, SRCCOPY);
  DrawIconEx(target, 5, 3, m_dialog->m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  const auto expected = BitmapPixels(canvas);
  DeleteObject(canvas);
  // The comparison starts at column 6, because in the window column 5 has the left border under
  // the icon's transparent pixels.
  EXPECT_TRUE(Shows(picture, expected, {0, 0}, {6, 3, 21, 19}));
  // The icon is not the plain strip.
  const auto strip = Drawn(m_dialog->m_frame[CSkinDialogBase::kCaptionMiddle], kWidth - 12, 23, true);
  // The icon area must differ from the bare strip, which proves that some icon pixels were
  // actually drawn.
  EXPECT_FALSE(Shows(picture, strip, {6, 0}, {6, 3, 21, 19}));
}

TEST_F(SkinDialogPainting, MaximisedOnlyTheStripIconTextAndButtons) {
  m_dialog->ShowWindow(SW_MAXIMIZE);
  m_dialog->SetWindowText(u"");
  Repaint();
  const auto picture = Picture();
  // The strip reaches 3 rows below the caption's visible end: 23 + 8 + 3.
  const auto strip = Drawn(m_dialog->m_frame[CSkinDialogBase::kCaptionMiddle], 1936, 34, true);
  // Only columns 30 to 1600 are compared: right of the icon (ends at 29), left of the leftmost
  // button (1610).
  EXPECT_TRUE(Shows(picture, strip, {0, 0}, {30, 0, 1600, 34}));
  // No borders: the sides and the bottom are never drawn.
  constexpr std::uint32_t kUnpainted = 0;
  // Window points on the left, right and bottom edges, all outside the strip, must stay at 0.
  for (POINT p : {POINT{0, 100}, POINT{4, 600}, POINT{1933, 600}, POINT{900, 1053}})
    EXPECT_EQ(Rgb(picture.At(p.x, p.y)), kUnpainted) << p;
  // In the maximised state Restore is drawn at Maximize's old place, (1890, 9).
  EXPECT_TRUE(ShowsBitmapAt(picture, static_cast<HBITMAP>(m_dialog->m_pBtnRestore->normal.GetSafeHandle()), {1890, 9}));
}

// The caption text as the frame draws it, on the strip.
platform::PixelBuffer CaptionWith(const CSkinDialogBase& dialog, const std::u16string& text, COLORREF color) {
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, kWidth, 23);
  HGDIOBJ oldTarget = SelectObject(target, canvas);
  HGDIOBJ oldSource = SelectObject(source, dialog.m_frame[CSkinDialogBase::kCaptionMiddle].GetSafeHandle());
  StretchBlt(target, 6, 0, kWidth - 12, 23, source, 0, 0, 6, 27, SRCCOPY);
  HGDIOBJ oldFont = SelectObject(target, dialog.m_fontCaption.GetSafeHandle());
  SetTextColor(target, color);
  SetBkMode(target, TRANSPARENT);
  // The text starts at (25, 3), in the caption font, with a transparent background over the strip.
  TextOutW(target, 25, 3, text.c_str(), static_cast<int>(text.size()));
  SelectObject(target, oldFont);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  auto out = BitmapPixels(canvas);
  DeleteObject(canvas);
  return out;
}

// The caption text is always title + ' ' + server name, so an empty server name leaves a trailing
// space. It is white when m_bInitialized is set and RGB(18, 93, 9) when it is not.
TEST_F(SkinDialogPainting, CaptionTextIsTheTitleASpaceAndTheServerName) {
  struct Case {
    const char16_t* title;
    const char16_t* server;
    bool initialized;
    std::u16string shown;
    COLORREF color;
  } cases[] = {
      {u"A", u"S1", true, u"A S1", RGB(255, 255, 255)},
      {u"A", u"", true, u"A ", RGB(255, 255, 255)},
      {u"Kavro", u"Server 7", false, u"Kavro Server 7", RGB(18, 93, 9)},
  };
  for (const auto& c : cases) {
    // The server name comes from the shared settings; the fixture clears it before and after each
    // test.
    LauncherSettings.serverName = c.server;
    m_dialog->SetWindowText(c.title);
    m_dialog->m_bInitialized = c.initialized;
    Repaint();
    // Up to the leftmost button, right of the icon.
    EXPECT_TRUE(Shows(Picture(), CaptionWith(*m_dialog, c.shown, c.color), {0, 0}, {21, 3, 477, 21}))
        << std::string(c.shown.begin(), c.shown.end());
  }
  // Not the same picture as without the server's name.
  LauncherSettings.serverName = u"S1";
  m_dialog->SetWindowText(u"A");
  m_dialog->m_bInitialized = true;
  Repaint();
  // "A " and "A S1" must give different pictures, so the server name really shows.
  EXPECT_FALSE(Shows(Picture(), CaptionWith(*m_dialog, u"A ", RGB(255, 255, 255)), {0, 0}, {21, 3, 477, 21}));
}

TEST_F(SkinDialogPainting, APieceThatFailedToLoadDrawsNothingAndCountsAsZeroByZero) {
  m_dialog->SetWindowText(u"");
  // The state a failed load leaves: no handle, an all-zero header.
  MyCBitmap& leftEnd = m_dialog->m_frame[CSkinDialogBase::kCaptionLeftEnd];
  // With the handle deleted and the header zeroed, the left end counts as 0 x 0. The middle then
  // starts at x 0, still ending at 800 - 6, and the left border runs from y 0.
  leftEnd.DeleteObject();
  leftEnd.m_info = BITMAP{};
  Repaint();
  const auto picture = Picture();
  // The middle now starts at x = 0 and the left border at y = 0.
  const auto strip = Drawn(m_dialog->m_frame[CSkinDialogBase::kCaptionMiddle], kWidth - 6, 23, true);
  // Only the columns right of the border and the rows above the icon are compared.
  EXPECT_TRUE(Shows(picture, strip, {0, 0}, {6, 0, 21, 3}));
  const auto border = Drawn(m_dialog->m_frame[CSkinDialogBase::kLeftBorder], 6, kHeight - 5, true);
  EXPECT_TRUE(Shows(picture, border, {0, 0}, {0, 0, 5, kHeight - 5}));  // the icon covers column 5
}

TEST_F(SkinDialogPainting, ActivationRepaintsTheFrameWithoutTheSystemsHandling) {
  // Scribble over the frame, then deactivate and activate: both repaint it.
  const auto before = Picture();
  for (BOOL active : {FALSE, TRUE}) {
    {
      // The DC is scoped so it is released before the activation message repaints.
      CWindowDC dc(m_dialog.get());
      dc.FillSolidRect(0, 0, kWidth, 23, RGB(1, 2, 3));
    }
    // Both deactivation and activation answer TRUE and restore the frame's exact pixels, so the
    // active and inactive frames look the same.
    EXPECT_EQ(m_dialog->SendMessage(WM_NCACTIVATE, active, 0), TRUE);
    EXPECT_TRUE(Shows(Picture(), before, {0, 0}, {0, 0, kWidth, 23})) << "active " << active;
  }
  // WM_ERASEBKGND answers FALSE.
  EXPECT_EQ(m_dialog->SendMessage(WM_ERASEBKGND, 0, 0), FALSE);
}

}  // namespace
}  // namespace kavro::skin::testing
