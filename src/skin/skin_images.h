// The image holders of the skinned windows: a bitmap that knows its size, the
// two pictures of a caption button kept ready for blitting, and PNG images
// decoded from the resources.
#pragma once

#include "platform/afx/afx_gdi.h"
#include "platform/gdi/gdiplus.h"

// A resource bitmap that remembers its header, so that frame pieces can be
// laid out by their size. m_info stays all zero until a load succeeds.
class MyCBitmap : public CBitmap {
 public:
  BOOL LoadBitmap(UINT id);

  BITMAP m_info{};
};

// One caption button: its normal and hot pictures, each selected into a
// memory context of its own so that drawing the button is a single blit.
// The owner lays out `rect` (window coordinates); the record never changes it.
struct CaptionButton {
  // `reference` is the context the memory contexts are made compatible with;
  // null means the screen.
  CaptionButton(int buttonId, UINT normalBitmapId, UINT hotBitmapId, CDC* reference);
  ~CaptionButton();
  CaptionButton(const CaptionButton&) = delete;
  CaptionButton& operator=(const CaptionButton&) = delete;

  int id;
  RECT rect{};
  MyCBitmap normal;
  MyCBitmap hot;
  CDC normalDC;
  CDC hotDC;

 private:
  HGDIOBJ m_normalDCBitmap = nullptr;  // what the contexts held before, put back before deletion
  HGDIOBJ m_hotDCBitmap = nullptr;
};

// Decodes the resource `id` of type `type` (for instance u"PNG") into an
// image the caller owns. A missing or undecodable resource still gives an
// image, whose status is not Ok and which has no size and draws nothing.
// Null only when the image object itself cannot be allocated.
Gdiplus::Image* LoadImageResource(UINT id, LPCWSTR type);
