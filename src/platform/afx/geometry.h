// The framework's point, size and rectangle classes over the platform records.
#pragma once

#include <utility>

#include "platform/core/types.h"

class CSize : public SIZE {
 public:
  CSize() = default;
  // x becomes cx and y becomes cy.
  CSize(int x, int y) : SIZE{x, y} {}
  CSize(SIZE s) : SIZE(s) {}  // NOLINT: converts implicitly as in the framework
  friend bool operator==(const CSize&, const CSize&) = default;
};

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(POINT p) : POINT(p) {}  // NOLINT
  // From a packed lParam: signed low word x, high word y.
  explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  CPoint operator+(SIZE s) const { return {x + s.cx, y + s.cy}; }
  CPoint operator-(SIZE s) const { return {x - s.cx, y - s.cy}; }
  // Two points differ by a size: (5,7) - (2,3) gives CSize(3,4).
  CSize operator-(POINT p) const { return {x - p.x, y - p.y}; }
  friend bool operator==(const CPoint&, const CPoint&) = default;
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}                // NOLINT
  // A null pointer gives the all-zero rectangle.
  CRect(const RECT* r) : RECT(r ? *r : RECT{}) {}  // NOLINT
  // (10,20) with size (30,40) gives the rectangle (10,20,40,60).
  CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}

  // Width and Height come out negative for a rectangle that is not normalized.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // Integer division truncates toward zero: left 0 and right 5 give x 2, and left -5 and right 0
  // give x -2.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // A zero or negative width or height counts as empty. (5,5,5,5) is empty, but it is not null:
  // IsRectNull needs all four edges at 0.
  BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
  BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
  // Left and top edges inside, right and bottom outside.
  BOOL PtInRect(POINT p) const { return (p.x >= left && p.x < right && p.y >= top && p.y < bottom) ? TRUE : FALSE; }
  void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
  void SetRectEmpty() { *this = CRect(); }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  // Every side moves out, so the width grows by 2*dx: (0,0,10,10) inflated by (2,3) becomes
  // (-2,-3,12,13).
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // The size is kept; only the top-left corner moves to (x,y).
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  void NormalizeRect();
  BOOL IntersectRect(const RECT& a, const RECT& b);
  BOOL UnionRect(const RECT& a, const RECT& b);

  // These conversions let a CRect go wherever a RECT pointer is expected.
  operator LPRECT() { return this; }         // NOLINT
  operator LPCRECT() const { return this; }  // NOLINT
  friend bool operator==(const CRect&, const CRect&) = default;
};

// (10,0,0,5) becomes (0,0,10,5).
inline void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

inline BOOL CRect::IntersectRect(const RECT& a, const RECT& b) {
  // The result takes the larger left and top and the smaller right and bottom. Disjoint (0,0,5,5)
  // and (10,10,20,20) give (10,10,5,5), which is empty, so it is replaced by the all-zero
  // rectangle and FALSE is returned.
  CRect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
          a.bottom < b.bottom ? a.bottom : b.bottom);
  *this = r.IsRectEmpty() ? CRect() : r;
  return IsRectEmpty() ? FALSE : TRUE;
}

inline BOOL CRect::UnionRect(const RECT& a, const RECT& b) {
  const CRect ca(a), cb(b);
  // An empty input is ignored rather than merged: (0,0,0,0) with (1,1,4,4) gives (1,1,4,4), not
  // (0,0,4,4). When both are empty, b is copied and the result is FALSE.
  if (ca.IsRectEmpty()) {
    *this = cb;
  } else if (cb.IsRectEmpty()) {
    *this = ca;
  } else {
    *this = CRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                  a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
  }
  return IsRectEmpty() ? FALSE : TRUE;
}
