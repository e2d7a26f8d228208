// The presenter end to end: a program on the platform layer runs on an X
// server of the test's own and is driven with real X input. Its windows must
// be where the window manager has them, show its pixels (see-through where
// transparent or key-coloured), pass clicks through those pixels to what is
// below, follow a caption drag, and its message box and menu must be real and
// modal while its timers keep running.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "e2e/harness.h"
#include "platform/gtk/presenter_test_layout.h"

namespace {

using namespace kavro::e2e;
using namespace kavro::presenter_test;

// Splits a COLORREF into the harness's Rgb so it can be compared with screenshot pixels.
Rgb ColorOf(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Every channel may differ by up to tolerance, 3 by default: (10, 120, 30) and (12, 118, 33) are
// near, (10, 120, 34) is not.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Formats an optional pixel for failure messages, giving "none" when the screenshot had no pixel
// there.
std::string Describe(const std::optional<Rgb>& c) {
  if (!c) return "none";
  return "rgb(" + std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b) + ")";
}

// Reads a report of the form word, name, left, top, right, bottom and turns it into a geometry
// with width and height: "WINDOW panel 10 20 110 70" gives (10, 20, 100, 50).
Geometry ParseWindowLine(const std::string& line) {
  std::istringstream in(line);
  std::string word, name;
  int l, t, r, b;
  in >> word >> name >> l >> t >> r >> b;
  return Geometry{l, t, r - l, b - t};
}

// Each test starts the program on its own X server, waits for READY, then finds the program's two
// windows by their sizes and keeps their X ids.
class PresenterEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
    app_ = Program::Start(x_, KAVRO_PRESENTER_TEST_APP);
    ASSERT_TRUE(app_);
    ASSERT_TRUE(app_->WaitForLine("READY")) << "the program did not come up";
    auto panel = WaitForWindow(x_, app_->pid(), kPanelWidth, kPanelHeight);
    auto controls = WaitForWindow(x_, app_->pid(), kControlsWidth, kControlsHeight);
    ASSERT_TRUE(panel && controls) << "windows not on the display";
    panel_ = *panel;
    controls_ = *controls;
  }

  // These convert client points into screen points; a control panel point also adds the control
  // panel's offset inside the panel.
  Point PanelPoint(int x, int y) const { return {kPanelOrigin.x + x, kPanelOrigin.y + y}; }
  Point ControlsPoint(int x, int y) const {
    return {kPanelOrigin.x + kControlsOffset.x + x, kPanelOrigin.y + kControlsOffset.y + y};
  }

  XServer x_;
  std::unique_ptr<Program> app_;
  // X window ids of the panel and the control panel, zero until SetUp finds them.
  unsigned long panel_ = 0;
  unsigned long controls_ = 0;
};

// The X geometry must match the window manager's rectangles. After a pause for the first frames,
// sampled pixels must match what each window drew.
TEST_F(PresenterEndToEnd, WindowsShowTheirPixelsAtTheirRectangles) {
  EXPECT_EQ(WindowGeometry(x_, panel_), (Geometry{kPanelOrigin.x, kPanelOrigin.y, kPanelWidth, kPanelHeight}));
  EXPECT_EQ(WindowGeometry(x_, controls_),
            (Geometry{kPanelOrigin.x + kControlsOffset.x, kPanelOrigin.y + kControlsOffset.y, kControlsWidth,
                      kControlsHeight}));
  std::this_thread::sleep_for(300ms);  // the first frames
  const auto shot = OutputDir("presenter") / "windows.png";
  ASSERT_TRUE(Screenshot(x_, shot));

  struct Case {
    const char* what;
    Point at;
    Rgb expected;
  };
  const Rgb desktop{0, 0, 0};
  // PanelColorAt takes a row of the panel, so a key-coloured point of the control panel expects
  // the panel's colour at the control panel's offset plus its own row.
  const Case cases[] = {
      {"title band of the panel", PanelPoint(300, 20), ColorOf(kTitleColor)},
      {"panel gradient beside the control panel", PanelPoint(20, 200), ColorOf(PanelColorAt(200))},
      {"card of the control panel", ControlsPoint(390, 130), ColorOf(kCardFace)},
      {"key-coloured area shows the panel below", ControlsPoint(200, 200),
       ColorOf(PanelColorAt(kControlsOffset.y + 200))},
      {"transparent hole shows the desktop", PanelPoint((kHole.left + kHole.right) / 2, (kHole.top + kHole.bottom) / 2),
       desktop},
      {"rounded corner outside the panel's shape", PanelPoint(1, 1), desktop},
      {"desktop beside the windows", Point{kPanelOrigin.x - 10, kPanelOrigin.y + 100}, desktop},
  };
  for (const Case& c : cases) {
    const auto pixel = PixelAt(shot, c.at.x, c.at.y);
    EXPECT_TRUE(pixel && Near(*pixel, c.expected))
        << c.what << ": " << Describe(pixel) << " instead of " << Describe(c.expected);
  }
}

// Each press prints a DOWN line with the window that took it and the point in that window's client
// coordinates. A press on key-coloured pixels goes to the panel below, so its expected point has
// the control panel's offset added.
TEST_F(PresenterEndToEnd, ClicksGoThroughSeeThroughPixelsToTheWindowBelow) {
  struct Case {
    const char* what;
    Point at;
    std::string expected;
  };
  const Case cases[] = {
      {"opaque card", ControlsPoint(100, 40), "DOWN controls 100 40"},
      {"key-coloured pixel of the control panel", ControlsPoint(200, 180),
       "DOWN panel " + std::to_string(kControlsOffset.x + 200) + " " + std::to_string(kControlsOffset.y + 180)},
      {"panel beside the control panel", PanelPoint(30, 150), "DOWN panel 30 150"},
  };
  for (const Case& c : cases) {
    Click(x_, c.at);
    EXPECT_EQ(app_->WaitForLine("DOWN").value_or("nothing"), c.expected) << c.what;
  }
  // The hole in the panel belongs to no window of the program: the next press
  // reported is the one after it.
  Click(x_, PanelPoint((kHole.left + kHole.right) / 2, (kHole.top + kHole.bottom) / 2));
  Click(x_, PanelPoint(40, 160));
  EXPECT_EQ(app_->WaitForLine("DOWN").value_or("nothing"), "DOWN panel 40 160");
}

// The play button's face must change from its normal colour to its pressed colour after a press at
// its centre, and the 300 ms pause gives the repaint time to reach the screen.
TEST_F(PresenterEndToEnd, RepaintedPixelsReachTheScreen) {
  const Point face = ControlsPoint(kPlayFacePoint.x, kPlayFacePoint.y);
  const auto before = OutputDir("presenter") / "before-press.png";
  ASSERT_TRUE(Screenshot(x_, before));
  EXPECT_TRUE(Near(PixelAt(before, face.x, face.y).value_or(Rgb{}), ColorOf(kPlayFace)))
      << Describe(PixelAt(before, face.x, face.y));
  Click(x_, ControlsPoint((kPlayButton.left + kPlayButton.right) / 2, (kPlayButton.top + kPlayButton.bottom) / 2));
  ASSERT_TRUE(app_->WaitForLine("DOWN controls"));
  std::this_thread::sleep_for(300ms);
  const auto after = OutputDir("presenter") / "after-press.png";
  ASSERT_TRUE(Screenshot(x_, after));
  EXPECT_TRUE(Near(PixelAt(after, face.x, face.y).value_or(Rgb{}), ColorOf(kPlayPressedFace)))
      << Describe(PixelAt(after, face.x, face.y));
}

// Dragging the caption by (170, 110) must move both windows by that amount, the control panel
// keeping its offset. The program reports WINDOW lines when the move loop ends, and the X geometry
// must then agree with them.
TEST_F(PresenterEndToEnd, CaptionDragMovesTheWindowsByTheDraggedDistance) {
  const int dx = 170, dy = 110;
  Drag(x_, PanelPoint(260, 20), PanelPoint(260 + dx, 20 + dy));
  const auto panel_line = app_->WaitForLine("WINDOW panel");
  const auto controls_line = app_->WaitForLine("WINDOW controls");
  ASSERT_TRUE(panel_line && controls_line) << "the move loop did not end";
  const Geometry panel{kPanelOrigin.x + dx, kPanelOrigin.y + dy, kPanelWidth, kPanelHeight};
  const Geometry controls{panel.x + kControlsOffset.x, panel.y + kControlsOffset.y, kControlsWidth, kControlsHeight};
  EXPECT_EQ(ParseWindowLine(*panel_line), panel) << *panel_line;
  EXPECT_EQ(ParseWindowLine(*controls_line), controls) << *controls_line;
  EXPECT_EQ(WaitForGeometry(x_, panel_, panel), panel);
  EXPECT_EQ(WaitForGeometry(x_, controls_, controls), controls);

  std::this_thread::sleep_for(200ms);
  const auto shot = OutputDir("presenter") / "moved.png";
  ASSERT_TRUE(Screenshot(x_, shot));
  EXPECT_TRUE(Near(PixelAt(shot, panel.x + 300, panel.y + 20).value_or(Rgb{}), ColorOf(kTitleColor)));
  // The default (1, 1, 1) is not black, so a missing pixel fails instead of passing as the
  // desktop.
  EXPECT_TRUE(Near(PixelAt(shot, kPanelOrigin.x + 20, kPanelOrigin.y + 20).value_or(Rgb{1, 1, 1}), Rgb{0, 0, 0}))
      << "the old place is the desktop again";
}

// The click makes the control panel take the key, so m is reported as 77 and the box opens. The
// BOX line must give answer 6 and a TIMERS figure of at least 3.
TEST_F(PresenterEndToEnd, MessageBoxIsAnsweredWithARealKeyWhileTimersRun) {
  Click(x_, ControlsPoint(100, 40));  // activates the control panel
  ASSERT_TRUE(app_->WaitForLine("DOWN controls"));
  Key(x_, "m");
  ASSERT_EQ(app_->WaitForLine("KEY").value_or("nothing"), "KEY controls 77");
  std::this_thread::sleep_for(600ms);  // the box is up; timers run under it
  const auto shot = OutputDir("presenter") / "message-box.png";
  Screenshot(x_, shot);
  Key(x_, "Return");
  const auto box = app_->WaitForLine("BOX");
  ASSERT_TRUE(box) << "the box did not answer";
  int answer = 0, timers = 0;
  // On a line that does not match, both values stay zero, which fails both expectations.
  std::sscanf(box->c_str(), "BOX %d TIMERS %d", &answer, &timers);
  EXPECT_EQ(answer, 6) << "Return chooses Yes, the default button";
  EXPECT_GE(timers, 3) << "timers stopped while the box was open";
}

// Button 3 opens the popup menu; Down and Return must choose kMenuPlay, and Escape must close it
// with 0 reported.
TEST_F(PresenterEndToEnd, PopupMenuChoosesWithRealKeysAndDismissesWithEscape) {
  Click(x_, ControlsPoint(100, 40), 3);
  std::this_thread::sleep_for(400ms);
  const auto shot = OutputDir("presenter") / "menu.png";
  Screenshot(x_, shot);
  Key(x_, "Down");
  Key(x_, "Return");
  EXPECT_EQ(app_->WaitForLine("MENU").value_or("nothing"), "MENU " + std::to_string(kMenuPlay));

  Click(x_, ControlsPoint(100, 40), 3);
  std::this_thread::sleep_for(400ms);
  Key(x_, "Escape");
  EXPECT_EQ(app_->WaitForLine("MENU").value_or("nothing"), "MENU 0");
}

// The keys must be offered in order as the virtual keys of A, X, B and F2. The entry is expected
// to end up with "ab".
TEST_F(PresenterEndToEnd, KeysTypedIntoAnEmbeddedEntryPassPreTranslationFirst) {
  Click(x_, ControlsPoint(kNameField.left + 20, (kNameField.top + kNameField.bottom) / 2));
  ASSERT_TRUE(app_->WaitForLine("DOWN name")) << "the press reaches the window manager too";
  for (const char* key : {"a", "x", "b", "F2"}) Key(x_, key);
  for (const char* offered : {"OFFER 65", "OFFER 88", "OFFER 66", "OFFER 113"})
    EXPECT_EQ(app_->WaitForLine("OFFER").value_or("nothing"), offered);
  EXPECT_EQ(app_->WaitForLine("ENTRY").value_or("nothing"), "ENTRY ab") << "X was taken before the entry saw it";
  const auto shot = OutputDir("presenter") / "entry.png";
  Screenshot(x_, shot);
}

// The swatch widget sits over a key-coloured part of the control panel. It must show and take
// clicks only while shown, and it must follow a move.
TEST_F(PresenterEndToEnd, EmbeddedWidgetOverKeyColourShowsAndTakesClicksWhileShown) {
  auto centre = [&](const RECT& r) { return ControlsPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
  // Counts every WIDGET line printed so far, so a press that reaches the widget shows as a rise in
  // the count.
  auto widget_presses = [&] {
    int n = 0;
    for (const std::string& line : app_->AllLines()) n += line.rfind("WIDGET", 0) == 0;
    return n;
  };
  auto pixel = [&](const char* name, Point at) {
    std::this_thread::sleep_for(300ms);
    const auto shot = OutputDir("presenter") / name;
    EXPECT_TRUE(Screenshot(x_, shot));
    return PixelAt(shot, at.x, at.y);
  };
  // A press that falls through must reach the panel at the same screen point, in panel
  // coordinates, and must add no WIDGET line.
  auto expect_falls_through = [&](Point at, const char* what) {
    const int before = widget_presses();
    Click(x_, at);
    const Point panel{at.x - kPanelOrigin.x, at.y - kPanelOrigin.y};
    EXPECT_EQ(app_->WaitForLine("DOWN").value_or("nothing"),
              "DOWN panel " + std::to_string(panel.x) + " " + std::to_string(panel.y))
        << what;
    EXPECT_EQ(widget_presses(), before) << what;
  };
  // A press on the shown widget must print a WIDGET line, and the window manager's DOWN must go to
  // the swatch window.
  auto expect_widget_takes = [&](Point at, const char* what) {
    Click(x_, at);
    EXPECT_TRUE(app_->WaitForLine("WIDGET")) << what << ": the widget got no press";
    EXPECT_EQ(app_->WaitForLine("DOWN").value_or("nothing").rfind("DOWN swatch", 0), 0u)
        << what << ": the window manager's press went elsewhere";
  };
  int card_clicks = 0;
  // Each call clicks the card 30 pixels further right, at 60, 90, 120 and so on, so that no two
  // clicks land on one place.
  auto key_to_controls = [&](const char* key) {
    // On the card, the control panel takes the keys; never twice at one
    // place, which would be a double click.
    Click(x_, ControlsPoint(60 + 30 * card_clicks++, 40));
    ASSERT_TRUE(app_->WaitForLine("DOWN controls"));
    Key(x_, key);
    ASSERT_TRUE(app_->WaitForLine("KEY controls"));
  };
  const Rgb swatch = ColorOf(kSwatchColor);
  const Point first = centre(kSwatch), second = centre(kSwatchMoved);

  auto shown = pixel("swatch.png", first);
  EXPECT_TRUE(shown && Near(*shown, swatch)) << "the widget over key colour is cut out: " << Describe(shown);
  expect_widget_takes(first, "shown");

  key_to_controls("h");
  auto hidden = pixel("swatch-hidden.png", first);
  // While the widget is hidden, its place must show the panel's colour at that row, with the
  // screen y turned into a panel row.
  EXPECT_TRUE(hidden && Near(*hidden, ColorOf(PanelColorAt(first.y - kPanelOrigin.y)))) << Describe(hidden);
  expect_falls_through(first, "hidden");

  key_to_controls("j");  // moved while hidden
  key_to_controls("h");  // shown at its new place
  auto moved = pixel("swatch-moved.png", second);
  EXPECT_TRUE(moved && Near(*moved, swatch)) << Describe(moved);
  expect_widget_takes(second, "moved");
  expect_falls_through(first, "where it was before the move");

  key_to_controls("d");  // the widget goes, its key-coloured window stays
  expect_falls_through(second, "detached");
}

// After q the program must exit with status zero and leave no X windows under its process id.
TEST_F(PresenterEndToEnd, WindowsLeaveTheDisplayWithTheProgram) {
  Click(x_, PanelPoint(30, 150));
  ASSERT_TRUE(app_->WaitForLine("DOWN panel"));
  Key(x_, "q");
  EXPECT_EQ(app_->Wait(), 0);
  EXPECT_TRUE(WindowsOf(x_, app_->pid()).empty());
}

}  // namespace
