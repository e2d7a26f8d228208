// kavro-demo-site --port N
// Serves the demo of the game's web site on 127.0.0.1:N (0 picks a free
// port), prints its address on the first line of standard output, and runs
// until SIGINT or SIGTERM.
#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo-site/demo_site.h"

namespace {

constexpr char kUsage[] = "usage: kavro-demo-site --port N   (N from 0 to 65535; 0 picks a free port)\n";

bool ParsePort(int argc, char** argv, uint16_t& port) {
  const char* text = nullptr;
  if (argc == 3 && std::strcmp(argv[1], "--port") == 0) {
    text = argv[2];
  } else if (argc == 2 && std::strncmp(argv[1], "--port=", 7) == 0) {
    text = argv[1] + 7;
  } else {
    return false;
  }
  guint64 value = 0;
  if (!g_ascii_string_to_unsigned(text, 10, 0, 65535, &value, nullptr)) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

gboolean OnStopSignal(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  uint16_t port = 0;
  if (!ParsePort(argc, argv, port)) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Installed before the address is printed: whoever reads it may stop the
  // site at once and expects a clean exit.
  const guint intSource = g_unix_signal_add(SIGINT, OnStopSignal, loop);
  const guint termSource = g_unix_signal_add(SIGTERM, OnStopSignal, loop);

  int status = 0;
  {
    kavro::demo_site::DemoSite site;
    std::string address;
    std::string error;
    if (site.Listen(port, address, error)) {
      std::printf("%s\n", address.c_str());
      std::fflush(stdout);
      g_main_loop_run(loop);
    } else {
      std::fprintf(stderr, "kavro-demo-site: cannot listen on 127.0.0.1:%u: %s\n", port, error.c_str());
      status = 1;
    }
  }

  g_source_remove(intSource);
  g_source_remove(termSource);
  g_main_loop_unref(loop);
  return status;
}
