// Skin images: resource bitmaps that know their size, caption-button records
// with their own contexts, and the PNG background decoded from the resources.
#include <gtest/gtest.h>

#include <memory>

#include "platform/res/resources.h"
#include "skin/skin_images.h"
#include "skin_fixture.h"

namespace kavro::skin::testing {
namespace {

struct BitmapCase {
  UINT id;
  LONG width, height;
  bool loads;
};

TEST(MyCBitmapTest, LoadFillsTheHeaderOnlyOnSuccess) {
  const BitmapCase cases[] = {
      {145, 29, 29, true},   // the launcher's close button
      {182, 28, 28, true},   // its minimise button
      {174, 119, 40, true},  // a portal plate
      {143, 6, 27, true},    // a frame piece
      {9999, 0, 0, false},   // no such bitmap
      {185, 0, 0, false},    // the PNG is not a bitmap resource
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    MyCBitmap bitmap;
    EXPECT_EQ(bitmap.LoadBitmap(c.id) != FALSE, c.loads);
    EXPECT_EQ(bitmap.GetSafeHandle() != nullptr, c.loads);
    EXPECT_EQ(bitmap.m_info.bmWidth, c.width);
    EXPECT_EQ(bitmap.m_info.bmHeight, c.height);
  }
}

TEST(MyCBitmapTest, SecondLoadKeepsTheFirstBitmap) {
  MyCBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(145));
  HGDIOBJ first = bitmap.GetSafeHandle();
  EXPECT_FALSE(bitmap.LoadBitmap(174));
  EXPECT_EQ(bitmap.GetSafeHandle(), first);
  EXPECT_EQ(bitmap.m_info.bmWidth, 29);
}

// What the caption button's context shows at (x, y), read through a blit the
// way the owner draws it.
std::uint32_t BlitPixel(CDC& source, int x, int y) {
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(target, 1, 1);
  HGDIOBJ old = SelectObject(target, canvas);
  BitBlt(target, 0, 0, 1, 1, source.GetSafeHdc(), x, y, SRCCOPY);
  SelectObject(target, old);
  const std::uint32_t pixel = BitmapPixels(canvas).At(0, 0);
  DeleteObject(canvas);
  DeleteDC(target);
  return pixel;
}

TEST(CaptionButtonTest, RecordsFromTheSameIdsAreIndependent) {
  // A caption button pair: normal 148, hot 149.
  auto first = std::make_unique<CaptionButton>(3, 148, 149, nullptr);
  CaptionButton second(3, 148, 149, nullptr);
  EXPECT_EQ(second.id, 3);
  EXPECT_EQ(second.rect, RECT{});
  EXPECT_EQ(second.normal.m_info.bmWidth, 18);
  EXPECT_EQ(second.hot.m_info.bmHeight, 18);
  EXPECT_NE(first->normal.GetSafeHandle(), second.normal.GetSafeHandle());
  EXPECT_NE(first->hot.GetSafeHandle(), second.hot.GetSafeHandle());
  EXPECT_NE(first->normalDC.GetSafeHdc(), second.normalDC.GetSafeHdc());
  EXPECT_NE(first->hotDC.GetSafeHdc(), second.hotDC.GetSafeHdc());

  const std::uint32_t normal = BlitPixel(first->normalDC, 9, 9);
  const std::uint32_t hot = BlitPixel(first->hotDC, 9, 9);
  EXPECT_NE(normal, hot);  // the hot picture differs from the normal one
  first.reset();
  EXPECT_EQ(BlitPixel(second.normalDC, 9, 9), normal);
  EXPECT_EQ(BlitPixel(second.hotDC, 9, 9), hot);
}

TEST(CaptionButtonTest, MissingBitmapsLeaveEmptyPictures) {
  CaptionButton button(1, 9998, 9999, nullptr);
  EXPECT_EQ(button.normal.GetSafeHandle(), nullptr);
  EXPECT_EQ(button.hot.m_info.bmWidth, 0);
  EXPECT_NE(button.normalDC.GetSafeHdc(), nullptr);  // still a context to blit from
}

struct ImageCase {
  UINT id;
  const char16_t* type;
  bool ok;
};

TEST(LoadImageResourceTest, DecodesThePngOrGivesAFailedImage) {
  ImageLibrary library;
  const ImageCase cases[] = {
      {185, u"PNG", true},     {185, u"png", true},  // type names compare without regard to case
      {186, u"PNG", false},                          // no such resource
      {185, u"GIF", false},                          // wrong type
      {145, RT_BITMAP, false},                       // a resource that is not a picture file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::unique_ptr<Gdiplus::Image> image(LoadImageResource(c.id, c.type));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetLastStatus() == Gdiplus::Ok, c.ok);
    EXPECT_EQ(image->GetWidth(), c.ok ? 1065u : 0u);
    EXPECT_EQ(image->GetHeight(), c.ok ? 655u : 0u);
  }
}

TEST(LoadImageResourceTest, TheBackgroundHasSoftEdgesAndAnOpaqueMiddle) {
  ImageLibrary library;
  std::unique_ptr<Gdiplus::Image> image(LoadImageResource(185, u"PNG"));
  const auto& p = image->Pixels();
  ASSERT_EQ(p.width, 1065);
  int transparent = 0, partial = 0;
  for (std::uint32_t v : p.pixels) {
    transparent += (v >> 24) == 0;
    partial += (v >> 24) != 0 && (v >> 24) != 255;
  }
  EXPECT_GT(transparent, 0);
  EXPECT_GT(partial, 0);
  EXPECT_EQ(p.At(532, 327) >> 24, 255u);
}

TEST(LoadImageResourceTest, ImagesMadeBeforeTheLibraryStartsFail) {
  std::unique_ptr<Gdiplus::Image> image(LoadImageResource(185, u"PNG"));
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->GetLastStatus(), Gdiplus::Ok);
}

}  // namespace
}  // namespace kavro::skin::testing
