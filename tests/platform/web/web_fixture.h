// Shared by the browser tests: a private profile (data and cache folders
// under a fresh temporary home), the demo site as a child process, and an
// engine shown in a window of a given size. Every wait is bounded.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "platform/web/browser_engine.h"
#include "platform/web/wait.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace kavro::web::test {

using namespace std::chrono_literals;

// Points XDG_DATA_HOME and XDG_CACHE_HOME at a fresh folder and opens a
// display: an Xvfb of the process's own where Xvfb is installed, else the
// one given; once per process, before the first engine. Fails the process
// without a display.
void PrepareEnvironment();

// The profile's root folder made by PrepareEnvironment.
std::string ProfileRoot();

// The demo site's address "http://127.0.0.1:PORT" (no trailing slash), started
// on first use and stopped at exit.
std::string SiteOrigin();
std::u16string SiteAddress(std::u16string_view path);

// An engine in a window. Offscreen unless `on_screen`.
class ShownEngine {
 public:
  ShownEngine(int width, int height, bool on_screen = false);
  ~ShownEngine();
  ShownEngine(const ShownEngine&) = delete;
  ShownEngine& operator=(const ShownEngine&) = delete;

  BrowserEngine& Engine() { return m_engine; }
  GtkWidget* Window() const { return m_window; }

  // Runs after each document complete, after the fixture has counted it.
  // (The fixture owns the engine's document-complete hook.)
  void OnDocument(std::function<void()> action) { m_on_document = std::move(action); }

  // Navigates and waits for the next document complete; false on timeout.
  bool Load(std::u16string_view address);
  // Waits for the next document complete.
  bool WaitForDocument(std::chrono::milliseconds timeout = 15s);

  // Runs script in the page and gives its result as text ("error: ..." when
  // it threw); for checking what the page sees.
  std::string Eval(const std::string& script);

  // The view's pixels as the engine draws them (owned by the caller).
  cairo_surface_t* Snapshot();

 private:
  // Before the engine: the profile's folders must be set before it exists.
  struct Prepared {
    Prepared() { PrepareEnvironment(); }
  } m_prepared;
  BrowserEngine m_engine;
  GtkWidget* m_window;
  int m_documents = 0;
  std::function<void()> m_on_document;
};

// Waits until the engine has written what it caches to disk: the profile's
// cache folder holds files and none has come, gone or changed size for a
// second. The engine writes in the background, after the page has loaded
// and even after its view is gone.
bool WaitForDiskCacheToSettle(std::chrono::milliseconds timeout = 20s);

// Lets events run for a while.
void RunEventsFor(std::chrono::milliseconds duration);

// A pixel of a cairo image surface as 0xRRGGBB.
unsigned PixelAt(cairo_surface_t* surface, int x, int y);

}  // namespace kavro::web::test
