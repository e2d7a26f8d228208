// What a window message costs on its way to a handler: every mouse move over
// a skinned window, every timer tick and every paint passes through the
// framework's window procedure and a chain of message maps. Baseline: the same
// message sent to a plain window procedure, measured in the same run; the
// posted case adds the queue and the pre-translation chain.
#include <benchmark/benchmark.h>

#include "platform/afx/framework.h"
#include "platform/core/window_manager.h"

namespace {

int g_moves = 0;

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MOUSEMOVE) {
    ++g_moves;
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class CBaseDlg : public CWnd {
 protected:
  void OnTimer(UINT_PTR) {}
  void OnSize(UINT, int, int) {}
  void OnMove(int, int) {}
  void OnPaint() { Default(); }
  void OnClose() {}
  LRESULT OnNcHitTest(CPoint p) { return CWnd::OnNcHitTest(p); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseDlg, CWnd)
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

// The handler sits in the middle class of three, as in the skinned windows.
class CMiddleDlg : public CBaseDlg {
 protected:
  void OnMouseMove(UINT, CPoint) { ++g_moves; }
  void OnLButtonDown(UINT, CPoint) {}
  void OnLButtonUp(UINT, CPoint) {}
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMiddleDlg, CBaseDlg)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class CLeafDlg : public CMiddleDlg {
 protected:
  void OnSysCommand(UINT, LPARAM) { Default(); }
  void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLeafDlg, CMiddleDlg)
ON_WM_SYSCOMMAND()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

HWND PlainWindow() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &PlainProc;
  wc.lpszClassName = u"BenchPlain";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, u"BenchPlain", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

void BM_BaselineSendToPlainProcedure(benchmark::State& state) {
  kavro::platform::ResetWindowManager();
  HWND hwnd = PlainWindow();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
}
BENCHMARK(BM_BaselineSendToPlainProcedure);

void BM_SendThroughMessageMaps(benchmark::State& state) {
  kavro::platform::ResetWindowManager();
  CLeafDlg wnd;
  wnd.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)));
}
BENCHMARK(BM_SendThroughMessageMaps);

void BM_PostAndPumpThroughPreTranslation(benchmark::State& state) {
  kavro::platform::ResetWindowManager();
  CLeafDlg wnd;
  wnd.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
  for (auto _ : state) {
    wnd.PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    kavro::platform::PumpMessages();
  }
}
BENCHMARK(BM_PostAndPumpThroughPreTranslation);

}  // namespace

BENCHMARK_MAIN();
