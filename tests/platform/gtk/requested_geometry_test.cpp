// Our own requests' echoes against the desktop window manager's own moves.
#include "platform/gtk/requested_geometry.h"

#include <gtest/gtest.h>

namespace {

using kavro::gtk::RequestedGeometry;

constexpr SIZE kSize{400, 300};

TEST(RequestedGeometry, EchoesOfADragChangeNothingEvenWhenTheyArriveLate) {
  RequestedGeometry g;
  // A drag: three moves asked for before the first answer comes.
  for (LONG x : {10, 20, 30}) EXPECT_TRUE(g.RequestPosition({x, 5}));
  EXPECT_TRUE(g.RequestSize(kSize));
  const POINT believed{30, 5};
  EXPECT_FALSE(g.Confirm({10, 5}, kSize, believed, kSize).any());
  EXPECT_FALSE(g.Confirm({20, 5}, kSize, believed, kSize).any());
  EXPECT_FALSE(g.Confirm({30, 5}, kSize, believed, kSize).any());
  // Where the window is already: nothing new either.
  EXPECT_FALSE(g.Confirm({30, 5}, kSize, believed, kSize).any());
}

TEST(RequestedGeometry, WhatWasNotAskedForIsTheWindowManagersDoing) {
  struct Case {
    const char* what;
    POINT reported;
    SIZE reported_size;
    bool moved;
    bool resized;
  };
  const Case cases[] = {
      {"moved by the desktop", {300, 200}, kSize, true, false},
      {"resized by the desktop", {10, 5}, {800, 600}, false, true},
      {"snapped: both", {0, 0}, {960, 1040}, true, true},
  };
  for (const Case& c : cases) {
    RequestedGeometry g;
    g.RequestPosition({10, 5});
    g.RequestSize(kSize);
    const auto change = g.Confirm(c.reported, c.reported_size, {10, 5}, kSize);
    EXPECT_EQ(change.moved.has_value(), c.moved) << c.what;
    EXPECT_EQ(change.resized.has_value(), c.resized) << c.what;
    if (c.moved) {
      EXPECT_EQ(change.moved->x, c.reported.x) << c.what;
    }
  }
}

TEST(RequestedGeometry, AnOverruledRequestIsNotMistakenForALaterEcho) {
  RequestedGeometry g;
  g.RequestPosition({10, 5});
  g.RequestSize(kSize);
  // The desktop put the window elsewhere instead.
  ASSERT_TRUE(g.Confirm({50, 60}, kSize, {10, 5}, kSize).moved);
  // The window manager of the client follows; asking for the same place again
  // is not needed, and a later echo of the overruled request is news again.
  EXPECT_FALSE(g.RequestPosition({50, 60}));
  const auto late = g.Confirm({10, 5}, kSize, {50, 60}, kSize);
  ASSERT_TRUE(late.moved);
  EXPECT_EQ(late.moved->x, 10);
}

TEST(RequestedGeometry, AMoveAnsweredBeforeTheResizeAskedWithItIsNoResize) {
  RequestedGeometry g;
  g.RequestPosition({10, 5});
  g.RequestSize(kSize);
  ASSERT_FALSE(g.Confirm({10, 5}, kSize, {10, 5}, kSize).any());
  // Moved and shrunk in one step: the move arrives first, with the size the
  // window had, and the new size after it.
  const SIZE small{120, 80};
  g.RequestPosition({30, 40});
  g.RequestSize(small);
  EXPECT_FALSE(g.Confirm({30, 40}, kSize, {30, 40}, small).any());
  EXPECT_FALSE(g.Confirm({30, 40}, small, {30, 40}, small).any());
  // Without a move of ours answered, a size other than the one asked for is
  // still the window manager's.
  g.RequestSize(kSize);
  const auto refused = g.Confirm({30, 40}, small, {30, 40}, kSize);
  ASSERT_TRUE(refused.resized);
  EXPECT_EQ(refused.resized->cx, small.cx);
}

// The display's size is known from every notification, also from those that
// were no news (while the window settled after a change of state), and it
// survives forgetting the requests: the move that answers a later restore
// still comes with the size the display had, and is no resize.
TEST(RequestedGeometry, AMoveAfterSettlingIsMeasuredAgainstTheSizeTheDisplayHas) {
  RequestedGeometry g;
  const SIZE maximised{1928, 1088};  // the display's size, not the one asked for
  g.RequestPosition({0, 0});
  g.RequestSize({1920, 1080});
  g.NoteDisplayedSize(maximised);  // answered while settling: no news
  g.Forget();                      // settled
  g.RequestPosition({0, 0});
  g.RequestSize({1920, 1080});
  const SIZE restored{1000, 600};
  g.RequestPosition({460, 240});
  g.RequestSize(restored);
  EXPECT_FALSE(g.Confirm({460, 240}, maximised, {460, 240}, restored).any());
  EXPECT_FALSE(g.Confirm({460, 240}, restored, {460, 240}, restored).any());
}

TEST(RequestedGeometry, RepeatsAreNotSentAndForgettingSendsAgain) {
  RequestedGeometry g;
  EXPECT_TRUE(g.RequestPosition({1, 2}));
  EXPECT_FALSE(g.RequestPosition({1, 2}));
  EXPECT_TRUE(g.RequestSize(kSize));
  EXPECT_FALSE(g.RequestSize(kSize));
  g.Forget();
  EXPECT_TRUE(g.RequestPosition({1, 2}));
  EXPECT_TRUE(g.RequestSize(kSize));
}

TEST(RequestedGeometry, AWindowManagerThatNeverAnswersDoesNotGrowTheQueueForever) {
  RequestedGeometry g;
  for (LONG x = 0; x < 10000; ++x) g.RequestPosition({x, 0});
  // The newest requests are still recognised.
  EXPECT_FALSE(g.Confirm({9999, 0}, {0, 0}, {9999, 0}, {0, 0}).moved);
}

}  // namespace
