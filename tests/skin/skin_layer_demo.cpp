// A small program for the end-to-end drag test: the launcher's pair of
// windows built from the skin classes alone, on the real display. The
// translucent background shows the PNG background; its colour-keyed
// companion carries the four portal plates and a close button (Cancel,
// which closes both). Once shown it prints "READY"; every time the
// companion is moved it prints
//   MOVED <background window rect> <companion window rect>
// as eight integers.
#include <cstdio>

#include "platform/gdi/gdiplus.h"
#include "platform/gtk/presenter.h"
#include "skin/button_ex.h"
#include "skin/translucent_dialog.h"

namespace {

constexpr UINT kBackgroundTemplate = 1007;
constexpr UINT kControlTemplate = 102;
constexpr int kWidth = 1065;
constexpr int kHeight = 655;

void PrintRects(HWND background, HWND companion) {
  RECT b{}, c{};
  GetWindowRect(background, &b);
  GetWindowRect(companion, &c);
  std::printf("MOVED %d %d %d %d %d %d %d %d\n", b.left, b.top, b.right, b.bottom, c.left, c.top, c.right, c.bottom);
  std::fflush(stdout);
}

struct Plate {
  UINT id;
  RECT rect;
  UINT normal, hover, pressed;
};

// The portal plates and the close button where the launcher has them.
constexpr Plate kPlates[] = {
    {1001, {281, 528, 400, 568}, 178, 177, 178},
    {1002, {423, 528, 542, 568}, 180, 179, 180},
    {1003, {565, 528, 684, 568}, 176, 175, 176},
    {1004, {707, 528, 826, 568}, 174, 173, 174},
    {IDCANCEL, {kWidth - 185, 107, kWidth - 156, 136}, 145, 146, 147},
};

class Panel : public CStandardDialog {
 public:
  explicit Panel(CWnd* parent) : CStandardDialog(kControlTemplate, parent) {}

  BOOL OnInitDialog() override {
    CStandardDialog::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE);
    SetWindowText(u"skin demo panel");
    for (std::size_t i = 0; i < std::size(kPlates); ++i) {
      const Plate& p = kPlates[i];
      m_buttons[i].Create(u"", WS_CHILD | WS_VISIBLE, p.rect, this, p.id);
      m_buttons[i].SetBitmaps(p.normal, p.hover, p.pressed);
    }
    return TRUE;
  }

 protected:
  void OnMove(int x, int y) {
    CStandardDialog::OnMove(x, y);
    if (CWnd* parent = GetParent()) PrintRects(*parent, m_hWnd);
  }
  DECLARE_MESSAGE_MAP()

 private:
  CButtonEx m_buttons[std::size(kPlates)];
};

BEGIN_MESSAGE_MAP(Panel, CStandardDialog)
ON_WM_MOVE()
END_MESSAGE_MAP()

class Background : public CTranslucentDialog {
 public:
  Background() : CTranslucentDialog(kBackgroundTemplate, nullptr) { m_bCenterOnWorkArea = true; }

 protected:
  CStandardDialog* CreateCompanion() override { return new Panel(this); }
  void OnInitLayer() override {}
  BOOL OnInitDialog() override {
    CTranslucentDialog::OnInitDialog();
    std::printf("READY\n");
    std::fflush(stdout);
    return TRUE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!kavro::gtk::Initialize(&argc, &argv)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  {
    Background background;
    background.DoModal();
  }
  Gdiplus::GdiplusShutdown(token);
  kavro::gtk::Shutdown();
  return 0;
}
