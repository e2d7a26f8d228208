// A window class for tests: records every message its windows receive and
// lets a test answer chosen messages itself; everything else gets default
// processing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/core/window_rects.h"

namespace kavro::test {

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

// A handler returns true when it answered the message (its result in *result).
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>;

struct TestWindows {
  static std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
  }
  static Handler& Answer() {
    static Handler handler;
    return handler;
  }
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Log().push_back({hwnd, msg, wp, lp});
    LRESULT result = 0;
    if (Answer() && Answer()(hwnd, msg, wp, lp, &result)) return result;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  static void Register() {
    WNDCLASSEXW wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Proc;
    wc.lpszClassName = u"KavroTest";
    RegisterClassExW(&wc);
  }
  // Messages `hwnd` received (all windows for null), in order, filtered to `only`.
  static std::vector<UINT> Messages(HWND hwnd, std::vector<UINT> only) {
    std::vector<UINT> out;
    for (const auto& r : Log())
      if ((!hwnd || r.hwnd == hwnd) && std::find(only.begin(), only.end(), r.message) != only.end())
        out.push_back(r.message);
    return out;
  }
  static std::vector<Received> Of(HWND hwnd, UINT message) {
    std::vector<Received> out;
    for (const auto& r : Log())
      if (r.hwnd == hwnd && r.message == message) out.push_back(r);
    return out;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetWindowManager();
    TestWindows::Register();
    TestWindows::Log().clear();
    TestWindows::Answer() = nullptr;
  }
  void TearDown() override {
    TestWindows::Answer() = nullptr;
    platform::ResetWindowManager();
  }
  static HWND Make(DWORD style, RECT r, HWND parent = nullptr, DWORD ex_style = 0, int id = 0) {
    return CreateWindowExW(ex_style, u"KavroTest", u"test", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
};

}  // namespace kavro::test
