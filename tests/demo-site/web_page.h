// Test helper: one page in a real WebKit view, off screen, with its script
// reachable from the test. Every wait is bounded.
#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace kavro::demo_site_test {

class WebPage {
 public:
  WebPage(int width, int height);
  ~WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Loads the address and waits until the load has finished.
  bool Load(const std::string& url);

  // Runs a script that starts a navigation (a click, a form submission) and
  // waits until the new page has loaded.
  bool Navigate(const std::string& script);

  // Runs a script expression and gives its value as a string, or
  // "error: ..." when it threw.
  std::string Eval(const std::string& script);

  // Evaluates the script until it gives `expected` (within a few seconds) and
  // returns its last value.
  std::string EvalUntil(const std::string& script, const std::string& expected);

  // Resizes the view and waits until the page has seen the new size.
  bool Resize(int width, int height);

  // Lets the page run for a while (animations, timers).
  void Wait(int milliseconds);

 private:
  bool WaitForLoad(void (*start)(WebPage*, const std::string&), const std::string& what);

  GtkWidget* m_window;
  WebKitWebView* m_view;
};

}  // namespace kavro::demo_site_test
