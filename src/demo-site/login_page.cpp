// The login page: a guest sees the login form, a logged-in player the server
// list. Any name logs in; the password is not checked.
#include <glib.h>

#include <optional>

#include "demo-site/demo_site.h"
#include "demo-site/http_util.h"

namespace kavro::demo_site {
namespace {

constexpr char kSessionCookie[] = "kavro_session";
constexpr char kCookieAttributes[] = "; Path=/; Max-Age=86400; HttpOnly; SameSite=Lax";
constexpr glong kMaxNameLength = 24;  // characters, as the form's maxlength

// The form's fields, from the query (GET) or the posted body (POST).
GHashTable* DecodeForm(SoupServerMessage* msg, GHashTable* query) {
  if (std::string_view(soup_server_message_get_method(msg)) != SOUP_METHOD_POST) {
    return query ? g_hash_table_ref(query) : nullptr;
  }
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  GBytes* bytes = soup_message_body_flatten(body);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  const std::string text = data ? std::string(data, size) : std::string();
  g_bytes_unref(bytes);
  return soup_form_decode(text.c_str());
}

// What is wrong with a name typed into the form, or "" when it will do.
const char* NameProblem(const std::string& name) {
  if (name.empty()) return "请输入账号。";
  if (g_utf8_strlen(name.c_str(), -1) > kMaxNameLength) return "账号不能超过 24 个字符。";
  return "";
}

}  // namespace

Html DemoSite::LoginForm(std::string_view error, std::string_view name) const {
  return Html::Trusted(FillTemplate(
      m_files.Text("parts/login-form.html"),
      {{"error",
        error.empty() ? Html::Trusted("") : Html::Trusted("<p class=\"error\">" + Html::Escape(error).str() + "</p>")},
       {"name", Html::Escape(name)}}));
}

Html DemoSite::ServerList(std::string_view player) const {
  return Html::Trusted(FillTemplate(m_files.Text("parts/server-list.html"), {{"player", Html::Escape(player)}}));
}

void DemoSite::ServeLogin(SoupServerMessage* msg, GHashTable* query) {
  GHashTable* form = DecodeForm(msg, query);
  const std::optional<std::string> typedName = Param(form, "name");
  const bool logout = Param(form, "logout").has_value();
  if (form) g_hash_table_unref(form);

  std::string sessionId = RequestCookie(msg, kSessionCookie);
  std::optional<std::string> player;
  if (const std::string* known = sessionId.empty() ? nullptr : m_sessions.Find(sessionId)) player = *known;
  bool newSession = !player.has_value();

  guint status = SOUP_STATUS_OK;
  Html panel = Html::Trusted("");
  if (logout) {
    if (player) m_sessions.Close(sessionId);
    player = "";
    newSession = true;
    panel = LoginForm("", "");
  } else if (typedName) {
    const std::string name = CleanRequestText(*typedName);
    const std::string problem = NameProblem(name);
    if (problem.empty()) {
      // A fresh id at every login, so that an id handed out to a guest never
      // becomes a player's.
      if (player) m_sessions.Close(sessionId);
      player = name;
      newSession = true;
      panel = ServerList(name);
    } else {
      status = SOUP_STATUS_BAD_REQUEST;
      panel = LoginForm(problem, name);
    }
  } else if (player && !player->empty()) {
    panel = ServerList(*player);
  } else {
    panel = LoginForm("", "");
  }

  if (newSession) {
    sessionId = m_sessions.Open(player.value_or(""));
    SetHeader(msg, "Set-Cookie", std::string(kSessionCookie) + "=" + sessionId + kCookieAttributes);
  }
  SendTemplate(msg, status, "login.html", {{"panel", panel}});
}

}  // namespace kavro::demo_site
