/*
 * Sets up the browser tests' process-wide environment and wraps a WebKit engine for them.
 * PrepareEnvironment runs once: it makes a temporary profile root, points the XDG folders into it,
 * picks a display and starts GTK. SiteOrigin starts the demo site lazily and takes its address
 * from the site's first line of output. ShownEngine counts document completions, so Load and
 * WaitForDocument wait for that count to rise. Eval and Snapshot turn WebKit's asynchronous
 * callbacks into bounded waits by running events through WaitUntil until a heap-held state is
 * marked done.
 */
#include "platform/web/web_fixture.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "e2e/harness.h"
#include "platform/core/utf.h"
#include "platform/web/wait.h"

namespace kavro::web::test {
namespace {

// The demo site for the whole test process.
class SiteProcess {
 public:
  // Leaves m_origin empty when the pipe or fork fails, or when the site prints nothing in time;
  // SiteOrigin treats an empty origin as a failed start.
  SiteProcess() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      // The site goes with the test, however the test ends: a survivor
      // would keep the test runner waiting on its output.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      // The child's standard output goes into the pipe, so the parent can read the address line
      // from it.
      dup2(out[1], STDOUT_FILENO);
      execl(KAVRO_DEMO_SITE_PATH, KAVRO_DEMO_SITE_PATH, "--port", "0", static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit skips the atexit handlers and static destructors
      // inherited from the parent.
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c = 0;
    // Reads one byte at a time until the first newline. Each poll waits up to 10000 ms for the
    // next byte, so a site that falls silent ends the read with whatever has arrived.
    while (m_pid > 0) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0 || read(out[0], &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    close(out[0]);
    while (!line.empty() && line.back() == '/') line.pop_back();
    m_origin = line;
  }
  ~SiteProcess() {
    // Runs when the static in SiteOrigin is destroyed at exit; waitpid reaps the child after
    // SIGTERM.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& Origin() const { return m_origin; }

 private:
  pid_t m_pid = -1;
  std::string m_origin;
};

// Empty until PrepareEnvironment fills it; the atexit handler, ProfileRoot and
// WaitForDiskCacheToSettle all read it here.
std::string& Root() {
  static std::string root;
  return root;
}

}  // namespace

void PrepareEnvironment() {
  // A function-local static initialiser, so the lambda runs once even when several engines or
  // threads call this function.
  static const bool prepared = [] {
    char folder[] = "/tmp/kavro-web-test-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    Root() = folder;
    // Removes the whole profile tree at exit, ignoring errors, such as a root that is already
    // gone.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Root(), ignored);
    });
    setenv("XDG_DATA_HOME", (Root() + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (Root() + "/cache").c_str(), 1);
    // Classic scroll bars that take room, so that a shown bar can be seen
    // from the page (overlay bars take none).
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    // An X server of the process's own: the keyboard focus and the pointer
    // belong to a whole server, and the window manager's windows take the
    // focus when they become active, so test processes that share a server
    // take keys typed for one another. Without Xvfb, the display given.
    static std::unique_ptr<kavro::e2e::XServer> server;
    // The server is static so Xvfb stays up until the process exits; when it fails to start,
    // DISPLAY keeps its inherited value.
    if (std::system("command -v Xvfb >/dev/null 2>&1") == 0) {
      server = std::make_unique<kavro::e2e::XServer>();
      if (server->ok()) setenv("DISPLAY", server->display().c_str(), 1);
    }
    if (!gtk_init_check(nullptr, nullptr)) {
      std::fputs("no display: run under xvfb-run\n", stderr);
      std::abort();
    }
    return true;
  }();
  (void)prepared;
}

std::string ProfileRoot() { return Root(); }

std::string SiteOrigin() {
  static SiteProcess site;
  if (site.Origin().empty()) throw std::runtime_error("kavro-demo-site did not start");
  return site.Origin();
}

std::u16string SiteAddress(std::u16string_view path) {
  return kavro::platform::FromUtf8(SiteOrigin()) + std::u16string(path);
}

ShownEngine::ShownEngine(int width, int height, bool on_screen)
    : m_window(on_screen ? gtk_window_new(GTK_WINDOW_TOPLEVEL) : gtk_offscreen_window_new()) {
  gtk_window_set_default_size(GTK_WINDOW(m_window), width, height);
  gtk_widget_set_size_request(m_engine.Widget(), width, height);
  gtk_container_add(GTK_CONTAINER(m_window), m_engine.Widget());
  gtk_widget_show_all(m_window);
  // The count rises before the user's action runs, so a wait that is checked from within that
  // action already sees the new document.
  m_engine.SetDocumentCompleteHook([this] {
    ++m_documents;
    if (m_on_document) m_on_document();
  });
}

ShownEngine::~ShownEngine() { gtk_widget_destroy(m_window); }

// Only a completion after this call counts; one that arrived before it does not satisfy the wait.
bool ShownEngine::WaitForDocument(std::chrono::milliseconds timeout) {
  const int before = m_documents;
  return WaitUntil([&] { return m_documents > before; }, timeout);
}

bool ShownEngine::Load(std::u16string_view address) {
  // Read before Navigate, so a document that completes during Navigate itself still counts.
  const int before = m_documents;
  if (!m_engine.Navigate(address)) return false;
  return WaitUntil([&] { return m_documents > before; }, 15s);
}

std::string ShownEngine::Eval(const std::string& script) {
  struct Pending {
    bool done = false;
    std::string value;
  };
  // Kept on the heap because the callback can arrive after a timed-out return; it is deleted only
  // once the callback has run.
  auto* pending = new Pending;
  auto* view = WEBKIT_WEB_VIEW(m_engine.Widget());
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<Pending*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          state->value = text ? text : "";
          g_free(text);
          g_object_unref(value);
        } else {
          state->value = std::string("error: ") + (error ? error->message : "");
          if (error) g_error_free(error);
        }
        state->done = true;
      },
      pending);
  if (!WaitUntil([pending] { return pending->done; }, 10s)) return "error: no answer";  // leaks the late state
  std::string value = pending->value;
  delete pending;
  return value;
}

cairo_surface_t* ShownEngine::Snapshot() {
  struct Pending {
    bool done = false;
    cairo_surface_t* surface = nullptr;
  };
  auto* pending = new Pending;
  webkit_web_view_get_snapshot(
      WEBKIT_WEB_VIEW(m_engine.Widget()), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<Pending*>(data);
        // The error is discarded, so a failed snapshot yields a null surface; the caller releases
        // a non-null one with cairo_surface_destroy.
        state->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        state->done = true;
      },
      pending);
  if (!WaitUntil([pending] { return pending->done; }, 10s)) return nullptr;
  cairo_surface_t* surface = pending->surface;
  delete pending;
  return surface;
}

void RunEventsFor(std::chrono::milliseconds duration) {
  // The predicate never holds, so WaitUntil runs events for the whole duration.
  WaitUntil([] { return false; }, duration);
}

bool WaitForDiskCacheToSettle(std::chrono::milliseconds timeout) {
  const std::string folder = Root() + "/cache";
  // What the cache folder holds: every file with its size.
  const auto state = [&] {
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_regular_file(ignored)) files.emplace_back(it->path().string(), it->file_size(ignored));
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  // The folder settles once it is non-empty and unchanged for kQuiet. For example, if the last
  // change is seen at 0.3 s, the wait returns true no sooner than 1.3 s.
  constexpr auto kQuiet = 1s;
  auto last = state();
  auto unchanged_since = std::chrono::steady_clock::now();
  return WaitUntil(
      [&] {
        auto now = state();
        if (now != last) {
          last = std::move(now);
          unchanged_since = std::chrono::steady_clock::now();
        }
        // An empty cache folder never settles, so the wait returns false at the timeout when
        // nothing was cached.
        return !last.empty() && std::chrono::steady_clock::now() - unchanged_since >= kQuiet;
      },
      timeout);
}

unsigned PixelAt(cairo_surface_t* surface, int x, int y) {
  // The flush makes sure pending drawing has reached the pixel data before it is read.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, data + y * stride + x * 4, 4);
  // Cairo's 32-bit pixels are native-endian words with alpha in the top byte, so the mask leaves
  // 0xRRGGBB.
  return pixel & 0xFFFFFF;
}

}  // namespace kavro::web::test
