/*
 * Builds pictures of windows and of the whole screen in software from each window's own pixel
 * buffer. ComposeWindowPicture starts from a top-level window's pixels, recursively composes its
 * visible children bottom-up with premultiplied source-over, each clipped to its parent's client
 * area, and applies layering last. ComposeScreen fills the desktop colour and composes each
 * visible, non-minimised top-level window from the bottom up at its window rectangle. A window for
 * which HasNativeContent holds contributes only the pixels outside its client area, and its
 * descendants are not drawn.
 */
#include "platform/gdi/screen_picture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gdi/device_context.h"

namespace kavro::gdi {
namespace {

using platform::PixelBuffer;

// Premultiplied source-over of one pixel.
std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  // inverse is 255 minus the source alpha: an opaque source replaces dst and a fully transparent
  // one leaves it, both without the per-channel loop.
  const std::uint32_t inverse = 255 - (src >> 24);
  if (inverse == 0) return src;
  if (inverse == 255) return dst;
  std::uint32_t out = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    // Each channel, alpha included, is s + d * inverse / 255, rounded and capped at 255: s 64, d
    // 128, source alpha 128 gives 64 + (128 * 127 + 127) / 255 = 64 + 64 = 128.
    out |= std::min<std::uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
  }
  return out;
}

// Composes `src` over `dst` with src's (0, 0) at `at` in dst, only inside
// `clip` (dst coordinates).
void DrawOver(PixelBuffer& dst, const PixelBuffer& src, POINT at, const RECT& clip) {
  // Draws the intersection of dst's bounds, clip and src placed at `at`; when that is empty the
  // loops do nothing. A negative `at` works because left - at.x then starts inside src.
  const int left = std::max({0, static_cast<int>(clip.left), static_cast<int>(at.x)});
  const int top = std::max({0, static_cast<int>(clip.top), static_cast<int>(at.y)});
  const int right = std::min({dst.width, static_cast<int>(clip.right), static_cast<int>(at.x + src.width)});
  const int bottom = std::min({dst.height, static_cast<int>(clip.bottom), static_cast<int>(at.y + src.height)});
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* s = src.Row(y - at.y) + (left - at.x);
    std::uint32_t* d = dst.Row(y);
    for (int x = left; x < right; ++x, ++s) d[x] = Over(*s, d[x]);
  }
}

// DrawOver of all of `src` but the `hole` (dst coordinates).
void DrawOverAround(PixelBuffer& dst, const PixelBuffer& src, POINT at, const RECT& clip, const RECT& hole) {
  // Splits clip minus hole into four bands that never overlap: above the hole, below it, and left
  // and right of it within the hole's rows. A band that falls outside comes out empty and DrawOver
  // skips it.
  DrawOver(dst, src, at, RECT{clip.left, clip.top, clip.right, std::min(clip.bottom, hole.top)});
  DrawOver(dst, src, at, RECT{clip.left, std::max(clip.top, hole.bottom), clip.right, clip.bottom});
  const LONG top = std::max(clip.top, hole.top), bottom = std::min(clip.bottom, hole.bottom);
  DrawOver(dst, src, at, RECT{clip.left, top, std::min(clip.right, hole.left), bottom});
  DrawOver(dst, src, at, RECT{std::max(clip.left, hole.right), top, clip.right, bottom});
}

// GetWindow walks children from the top of the z-order down, so the list is reversed to draw the
// bottom-most first and let later siblings cover earlier ones.
std::vector<HWND> ChildrenBottomUp(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return {children.rbegin(), children.rend()};
}

// Draws the visible descendants of `parent` into `out`, whose (0, 0) lies at
// `origin` on the screen, each inside `clip` narrowed to its parent's client area.
void DrawChildren(PixelBuffer& out, HWND parent, POINT origin, RECT clip) {
  RECT client{};
  GetClientRect(parent, &client);
  POINT client_origin{0, 0};
  ClientToScreen(parent, &client_origin);
  // The client area's screen corner minus origin gives its place in `out`; when nothing is left
  // after narrowing, no descendant at any depth is drawn.
  clip = RECT{std::max(clip.left, client_origin.x - origin.x), std::max(clip.top, client_origin.y - origin.y),
              std::min(clip.right, client_origin.x - origin.x + client.right),
              std::min(clip.bottom, client_origin.y - origin.y + client.bottom)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  for (HWND child : ChildrenBottomUp(parent)) {
    // A hidden child is skipped together with its whole subtree.
    if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    // Window rectangles are in screen coordinates; subtracting origin places the child in `out`.
    const POINT at{r.left - origin.x, r.top - origin.y};
    const PixelBuffer* pixels = platform::WindowPixels(child);
    if (platform::HasNativeContent(child)) {
      // The widget covers the client area, and whatever lies beneath it
      // there (its descendants included); only a frame around it shows.
      RECT client{};
      GetClientRect(child, &client);
      POINT corner{0, 0};
      ClientToScreen(child, &corner);
      const RECT hole{corner.x - origin.x, corner.y - origin.y, corner.x - origin.x + client.right,
                      corner.y - origin.y + client.bottom};
      // No recursion here, because the hole covers the child's descendants.
      if (pixels) DrawOverAround(out, *pixels, at, clip, hole);
      continue;
    }
    // A child without pixels is not drawn itself, but its children still are, clipped to its
    // client area.
    if (pixels) DrawOver(out, *pixels, at, clip);
    DrawChildren(out, child, origin, clip);
  }
}

bool IsLayered(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0; }

// A layered window's key colour and constant alpha; one with alpha of its own
// keeps its pixels as they are.
void ApplyLayering(HWND hwnd, PixelBuffer& pixels) {
  // Windows with per-pixel alpha keep their composed pixels as they are, key and constant alpha
  // included.
  if (platform::HasPerPixelAlpha(hwnd)) return;
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;
  GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags);
  const bool keyed = (flags & LWA_COLORKEY) != 0;
  const std::uint32_t constant = (flags & LWA_ALPHA) ? alpha : 255;
  // Packs the key with red in bits 16 to 23, so it can be compared against the low 24 bits of a
  // pixel word.
  const std::uint32_t key_pixel = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                                  (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
  for (std::uint32_t& p : pixels.pixels) {
    // Alpha is forced to 255 first, so the key is matched on colour alone and constant alpha
    // scales an opaque pixel: with constant 128, each channel of white becomes (255 * 128 + 127) /
    // 255 = 128.
    p |= 0xFF000000u;
    if (keyed && (p & 0x00FFFFFFu) == key_pixel) {
      // Zero is fully transparent in premultiplied form.
      p = 0;
    } else if (constant < 255) {
      std::uint32_t scaled = 0;
      for (int shift = 24; shift >= 0; shift -= 8) scaled |= (((p >> shift) & 0xFF) * constant + 127) / 255 << shift;
      p = scaled;
    }
  }
}

}  // namespace

PixelBuffer ComposeWindowPicture(HWND hwnd) {
  PixelBuffer out;
  ComposeWindowPicture(hwnd, out);
  return out;
}

void ComposeWindowPicture(HWND hwnd, PixelBuffer& into) {
  // A window without a pixel buffer gives an empty picture.
  const PixelBuffer* own = platform::WindowPixels(hwnd);
  if (!own) {
    into = {};
    return;
  }
  into.width = own->width;
  into.height = own->height;
  const bool layered = IsLayered(hwnd);
  // Layered windows keep their raw alpha here; ApplyLayering settles it after the children are
  // drawn.
  if (layered) {
    into.pixels.assign(own->pixels.begin(), own->pixels.end());
  } else {
    // Opaque whatever its pixels say; children drawn over opaque pixels
    // leave them opaque.
    into.pixels.resize(own->pixels.size());
    std::transform(own->pixels.begin(), own->pixels.end(), into.pixels.begin(),
                   [](std::uint32_t p) { return p | 0xFF000000u; });
  }
  RECT r{};
  GetWindowRect(hwnd, &r);
  // The window's top-left screen corner is the origin, and the clip is the whole picture.
  DrawChildren(into, hwnd, POINT{r.left, r.top}, RECT{0, 0, into.width, into.height});
  // Layering runs after the children, so the key colour and constant alpha apply to them too.
  if (layered) ApplyLayering(hwnd, into);
}

PixelBuffer ComposeScreen() {
  const platform::ScreenConfig& screen = platform::Screen();
  // Packed opaque in the same alpha, red, green, blue word order as the pixels.
  const std::uint32_t desktop = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(kDesktopColor)) << 16) |
                                (static_cast<std::uint32_t>(GetGValue(kDesktopColor)) << 8) | GetBValue(kDesktopColor);
  PixelBuffer out(screen.width, screen.height, desktop);
  const std::vector<HWND> topmost_first = platform::TopLevelWindowsInZOrder();
  // The list is topmost first, so it is walked backwards to paint the bottom window first.
  for (auto it = topmost_first.rbegin(); it != topmost_first.rend(); ++it) {
    if (!IsWindowVisible(*it) || IsIconic(*it)) continue;
    RECT r{};
    GetWindowRect(*it, &r);
    DrawOver(out, ComposeWindowPicture(*it), POINT{r.left, r.top}, RECT{0, 0, out.width, out.height});
  }
  return out;
}

bool WriteScreenPng(const std::filesystem::path& path) { return WritePng(ComposeScreen(), path); }

}  // namespace kavro::gdi
