/*
 * Runs the demo web site on a libsoup server. One catch-all handler forwards each request to
 * Route, which checks the method and dispatches by path to the login, portal, slow-page, asset or
 * plain-page senders, or else to a 404. Pages are filled from embedded templates through
 * SendTemplate and marked no-cache. Assets go out with an ETag and a startup Last-Modified, and
 * get a 304 when the browser's copy still matches. Errors use a fixed table of titles and messages
 * with the error.html template, and held replies are released in the destructor before the server
 * is disconnected.
 */
#include "demo-site/demo_site.h"

#include <array>

#include "demo-site/http_util.h"
#include "platform/res/game_title.h"

namespace kavro::demo_site {
namespace {

// Passed to the session store when the site is constructed.
constexpr size_t kMaxSessions = 4096;
constexpr char kAssetPrefix[] = "/assets/";
// Assets may be kept a day; the ETag tells a browser whether its copy is
// still the one this executable serves.
constexpr char kAssetCacheControl[] = "public, max-age=86400";
// Pages are always revalidated: the login page depends on the session.
constexpr char kPageCacheControl[] = "no-cache";

// Pages served as they stand, besides the ones with handlers of their own.
constexpr std::array<std::string_view, 3> kPlainPages = {"game.html", "frames.html", "frame-inner.html"};

struct ErrorText {
  guint status;
  const char* title;
  const char* message;
};
// A status not listed here gets the first row's title and message, though the page still shows its
// own numeric code.
constexpr ErrorText kErrors[] = {
    {SOUP_STATUS_BAD_REQUEST, "请求有误", "请求的参数不正确。"},
    {SOUP_STATUS_NOT_FOUND, "页面不存在", "您访问的页面不存在或已被移除。"},
    {SOUP_STATUS_METHOD_NOT_ALLOWED, "不支持的请求", "该页面不支持这种请求方式。"},
    {SOUP_STATUS_INTERNAL_SERVER_ERROR, "服务器错误", "服务器暂时无法处理您的请求。"},
};

// POST is accepted only where the caller allows it, which Route does for the login page alone;
// every other method gets 405.
bool IsAllowedMethod(std::string_view method, bool postAllowed) {
  return method == SOUP_METHOD_GET || method == SOUP_METHOD_HEAD || (postAllowed && method == SOUP_METHOD_POST);
}

// libsoup returns a newly allocated string, which is copied into the std::string and freed here.
std::string HttpDate(GDateTime* time) {
  gchar* text = soup_date_time_to_string(time, SOUP_DATE_HTTP);
  std::string out = text;
  g_free(text);
  return out;
}

// True when the browser's copy, named by its validators, is still current.
bool ClientCopyIsCurrent(SoupServerMessage* msg, const std::string& etag, const std::string& lastModified) {
  // If-None-Match decides alone when present; If-Modified-Since is consulted only without it, and
  // with neither the copy is not current.
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(msg);
  if (const char* match = soup_message_headers_get_list(headers, "If-None-Match")) {
    // A list of validators, or "*"; a weak "W/" prefix still names our copy.
    const std::string_view list(match);
    return list.find(etag) != std::string_view::npos || list == "*";
  }
  const char* since = soup_message_headers_get_one(headers, "If-Modified-Since");
  if (!since) return false;
  // Either date failing to parse counts as not current, so the full reply is sent. Example: a
  // browser echoing back the exact Last-Modified string gives equal times, compare returns 0, and
  // the asset is answered with 304.
  GDateTime* sinceTime = soup_date_time_new_from_http_string(since);
  GDateTime* modified = soup_date_time_new_from_http_string(lastModified.c_str());
  const bool current = sinceTime && modified && g_date_time_compare(modified, sinceTime) <= 0;
  if (sinceTime) g_date_time_unref(sinceTime);
  if (modified) g_date_time_unref(modified);
  return current;
}

}  // namespace

// A null path in soup_server_add_handler makes OnRequest receive every request; m_lastModified is
// fixed at startup, so after a restart only a matching ETag still yields 304.
DemoSite::DemoSite()
    : m_server(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "server-header", "kavro-demo-site", nullptr))),
      m_sessions(kMaxSessions) {
  GDateTime* now = g_date_time_new_now_utc();
  m_lastModified = HttpDate(now);
  g_date_time_unref(now);
  soup_server_add_handler(m_server, nullptr, &DemoSite::OnRequest, this, nullptr);
}

DemoSite::~DemoSite() {
  while (!m_held.empty()) ReleaseHeldReply(&m_held.front(), false);
  soup_server_disconnect(m_server);
  g_object_unref(m_server);
}

bool DemoSite::Listen(uint16_t port, std::string& address, std::string& error) {
  GError* err = nullptr;
  // The site is for this machine only: never listen on outside interfaces.
  if (!soup_server_listen_local(m_server, port, SOUP_SERVER_LISTEN_IPV4_ONLY, &err)) {
    error = err->message;
    g_error_free(err);
    return false;
  }
  // With port 0 libsoup picks the port, so the real one is read from the first listening URI; the
  // list and its URIs are freed below.
  GSList* uris = soup_server_get_uris(m_server);
  if (!uris) {
    error = "the server has no listening address";
    return false;
  }
  address = "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data))) + "/";
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  return true;
}

void DemoSite::OnRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query, gpointer self) {
  // self is the DemoSite registered in the constructor; a null path is routed as an empty path.
  static_cast<DemoSite*>(self)->Route(msg, path ? path : "", query);
}

void DemoSite::Route(SoupServerMessage* msg, std::string_view path, GHashTable* query) {
  const std::string_view method = soup_server_message_get_method(msg);
  const bool isLogin = path == "/login.html";
  if (!IsAllowedMethod(method, isLogin)) {
    SetHeader(msg, "Allow", isLogin ? "GET, HEAD, POST" : "GET, HEAD");
    SendError(msg, SOUP_STATUS_METHOD_NOT_ALLOWED);
    return;
  }
  // The root redirects with 302, with a small link body for clients that do not follow Location.
  if (path == "/") {
    SetHeader(msg, "Location", "/login.html");
    SendBody(msg, SOUP_STATUS_FOUND, ContentTypeFor(".html"),
             "<!DOCTYPE html><meta charset=\"utf-8\"><a href=\"/login.html\">登录页</a>");
    return;
  }
  if (isLogin) return ServeLogin(msg, query);
  if (path == "/url.php") return ServePortal(msg, query);
  if (path == "/slow.html") return ServeSlowPage(msg, query);
  // The leading slash is stripped, so "/assets/site.css" is looked up as "assets/site.css", the
  // name form EmbeddedFiles uses.
  if (path.starts_with(kAssetPrefix)) return ServeAsset(msg, path.substr(1));
  for (std::string_view page : kPlainPages) {
    if (path.substr(1) == page) return ServePage(msg, page);
  }
  SendError(msg, SOUP_STATUS_NOT_FOUND);
}

void DemoSite::ServePage(SoupServerMessage* msg, std::string_view name) { SendTemplate(msg, SOUP_STATUS_OK, name, {}); }

void DemoSite::ServeAsset(SoupServerMessage* msg, std::string_view name) {
  // Only files of the assets folder are reachable here (the name keeps its
  // "assets/" prefix), and nothing comes from the disk, so no path can reach
  // a template or escape the bundle.
  const EmbeddedFile* file = m_files.Find(name);
  if (!file) return SendError(msg, SOUP_STATUS_NOT_FOUND);
  // The caching headers are set before the freshness test so a 304 carries the same ETag and
  // Cache-Control as a full reply.
  SetHeader(msg, "Cache-Control", kAssetCacheControl);
  SetHeader(msg, "ETag", file->etag);
  SetHeader(msg, "Last-Modified", m_lastModified);
  if (ClientCopyIsCurrent(msg, file->etag, m_lastModified)) {
    // Only the status is set, so the 304 goes out without a body.
    soup_server_message_set_status(msg, SOUP_STATUS_NOT_MODIFIED, nullptr);
    return;
  }
  SendBody(msg, SOUP_STATUS_OK, file->contentType, file->data);
}

void DemoSite::SendTemplate(SoupServerMessage* msg, guint status, std::string_view name, TemplateValues values) {
  const std::string_view page = m_files.Text(name);
  // A missing template becomes a 500 error page rather than an empty 200.
  if (page.empty()) return SendError(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR);
  // game_title is appended after the caller's values; FillTemplate uses the last matching value,
  // so this one wins over any caller-supplied game_title.
  values.emplace_back("game_title", Html::Escape(res::kGameTitleUtf8));
  SetHeader(msg, "Cache-Control", kPageCacheControl);
  SendBody(msg, status, ContentTypeFor(name), FillTemplate(page, values));
}

void DemoSite::SendError(SoupServerMessage* msg, guint status) {
  // Example: status 404 matches the second row; an unlisted 418 keeps row 0's texts but shows code
  // 418.
  const ErrorText* text = &kErrors[0];
  for (const ErrorText& e : kErrors) {
    if (e.status == status) text = &e;
  }
  const std::string_view page = m_files.Text("error.html");
  const std::string code = std::to_string(status);
  // Without error.html the body is plain text such as the code followed by the title, sent as
  // text/plain.
  const std::string body = page.empty() ? code + " " + text->title
                                        : FillTemplate(page, {{"code", Html::Escape(code)},
                                                              {"title", Html::Escape(text->title)},
                                                              {"message", Html::Escape(text->message)},
                                                              {"game_title", Html::Escape(res::kGameTitleUtf8)}});
  SetHeader(msg, "Cache-Control", kPageCacheControl);
  SendBody(msg, status, page.empty() ? "text/plain; charset=utf-8" : ContentTypeFor(".html"), body);
}

}  // namespace kavro::demo_site
