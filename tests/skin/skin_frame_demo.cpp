// A small program for the end-to-end frame test: one skinned dialog on the
// real display, 800 x 600 at (100, 100), its client area filled with one
// colour. F8 switches full screen. It prints
//   SCREEN <width> <height> <work area left top right bottom>
//   READY
// once shown, and then whenever they change
//   RECT <window rect>       STATE normal|maximized|minimized|fullscreen|hidden
//   HOT <hot button id>      BUTTON <id of a caption button that acted>
// Closing the window ends the program with 0.
#include <cstdio>

#include "platform/gtk/presenter.h"
#include "skin/skin_dialog_base.h"

namespace {

constexpr COLORREF kClientColor = RGB(40, 110, 160);

class FrameDemo : public CSkinDialogBase {
 public:
  FrameDemo() : CSkinDialogBase(130) {}

  BOOL OnInitDialog() override {
    CSkinDialogBase::OnInitDialog();
    SetWindowText(u"Kavro frame");
    SetWindowPos(nullptr, 100, 100, 800, 600, SWP_NOZORDER);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    std::printf("SCREEN %d %d %d %d %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                static_cast<int>(work.left), static_cast<int>(work.top), static_cast<int>(work.right),
                static_cast<int>(work.bottom));
    Report();
    std::printf("READY\n");
    std::fflush(stdout);
    return TRUE;
  }

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F8) {
      ToggleFullScreen();
      return TRUE;
    }
    return CSkinDialogBase::PreTranslateMessage(pMsg);
  }

  void OnCaptionButton(int id) override {
    std::printf("BUTTON %d\n", id);
    std::fflush(stdout);
    CSkinDialogBase::OnCaptionButton(id);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = CSkinDialogBase::WindowProc(message, wParam, lParam);
    if (IsWindow(m_hWnd) && m_bInitialized) Report();
    return result;
  }

  void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kClientColor);
  }

  DECLARE_MESSAGE_MAP()

 private:
  const char* State() const {
    if (!IsWindowVisible()) return "hidden";
    if (IsIconic()) return "minimized";
    if (IsZoomed()) return "maximized";
    return m_bFullScreen ? "fullscreen" : "normal";
  }

  void Report() {
    RECT r{};
    GetWindowRect(&r);
    if (r != m_lastRect) {
      m_lastRect = r;
      std::printf("RECT %d %d %d %d\n", static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                  static_cast<int>(r.bottom));
    }
    if (const char* state = State(); state != m_lastState) {
      m_lastState = state;
      std::printf("STATE %s\n", state);
    }
    if (m_nHotButton != m_lastHot) {
      m_lastHot = m_nHotButton;
      std::printf("HOT %d\n", m_nHotButton);
    }
    std::fflush(stdout);
  }

  RECT m_lastRect{};
  const char* m_lastState = "";
  int m_lastHot = 0;
};

BEGIN_MESSAGE_MAP(FrameDemo, CSkinDialogBase)
ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv) {
  if (!kavro::gtk::Initialize(&argc, &argv)) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  {
    FrameDemo dialog;
    dialog.DoModal();
  }
  std::printf("CLOSED\n");
  std::fflush(stdout);
  kavro::gtk::Shutdown();
  return 0;
}
