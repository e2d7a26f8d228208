// kavro-demo-site: a small stand-in for the game's web site, so that the
// client runs and is tested without the game's servers. It serves the login
// page with its server list, the game page, the portal pages behind
// /url.php, and cacheable assets, on 127.0.0.1 only.
#pragma once

#include <libsoup/soup.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "demo-site/embedded_files.h"
#include "demo-site/html_text.h"
#include "demo-site/session_store.h"

namespace kavro::demo_site {

class DemoSite {
 public:
  DemoSite();
  ~DemoSite();
  DemoSite(const DemoSite&) = delete;
  DemoSite& operator=(const DemoSite&) = delete;

  // Starts listening on 127.0.0.1:port (0 picks a free port). Gives the
  // site's address, "http://127.0.0.1:PORT/", or an error message.
  bool Listen(uint16_t port, std::string& address, std::string& error);

 private:
  // A reply held back on purpose (the slow page) until its timer fires.
  struct HeldReply {
    DemoSite* site;
    SoupServerMessage* msg;
    guint timer;
    gulong finishedHandler;
  };

  static void OnRequest(SoupServer* server, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer self);
  void Route(SoupServerMessage* msg, std::string_view path, GHashTable* query);

  void ServeLogin(SoupServerMessage* msg, GHashTable* query);
  void ServePortal(SoupServerMessage* msg, GHashTable* query);
  void ServeSlowPage(SoupServerMessage* msg, GHashTable* query);
  void ServePage(SoupServerMessage* msg, std::string_view name);
  void ServeAsset(SoupServerMessage* msg, std::string_view name);

  // Sends a page built from a template; every page gets the game's title.
  void SendTemplate(SoupServerMessage* msg, guint status, std::string_view name, TemplateValues values);
  void SendError(SoupServerMessage* msg, guint status);

  Html LoginForm(std::string_view error, std::string_view name) const;
  Html ServerList(std::string_view player) const;

  static gboolean OnHeldReplyDue(gpointer data);
  static void OnHeldReplyFinished(SoupServerMessage* msg, gpointer data);
  void ReleaseHeldReply(HeldReply* reply, bool send);

  SoupServer* m_server;
  EmbeddedFiles m_files;
  SessionStore m_sessions;
  std::string m_lastModified;  // assets change only with the executable
  std::list<HeldReply> m_held;
};

}  // namespace kavro::demo_site
