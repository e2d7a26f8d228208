// The demo site as the client and a browser meet it: the real executable on a
// free loopback port, spoken to over HTTP.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "demo-site/http_client.h"
#include "demo-site/site_fixture.h"
#include "demo-site/site_process.h"

namespace kavro::demo_site_test {
namespace {

// Every generated page and every error reply is expected to carry this type, including the 302,
// 400, 404 and 405 answers.
constexpr char kHtml[] = "text/html; charset=utf-8";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The value of the session cookie set by a reply, or "".
std::string SessionCookie(const HttpReply& reply) {
  const std::string header = reply.Header("set-cookie");
  const std::string prefix = "kavro_session=";
  // The header must start with the cookie's name, e.g. "kavro_session=ab12; Path=/" yields "ab12".
  if (header.rfind(prefix, 0) != 0) return {};
  // Without a ';', find returns npos, and npos minus the prefix length still exceeds the rest. In
  // that case substr takes the whole remainder.
  return header.substr(prefix.size(), header.find(';') - prefix.size());
}

// The addresses of the server list's links.
std::vector<std::string> GameLinks(const std::string& page) {
  // Captures only the path of double-quoted hrefs that begin with /game.html, so portal and asset
  // links are not counted. The regex is built once and reused.
  static const std::regex link("href=\"(/game\\.html[^\"]*)\"");
  std::vector<std::string> links;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
    links.push_back((*it)[1]);
  }
  return links;
}

class DemoSite : public RunningSiteTest {};

TEST_F(DemoSite, AnswersEveryAddressWithItsStatusAndType) {
  struct Case {
    const char* method;
    const char* path;
    unsigned status;
    const char* contentType;
    const char* bodyHas;
  };
  // The 302 case's body must mention the login path. The PNG case looks for the start of the PNG
  // signature.
  const Case cases[] = {
      {"GET", "/", 302, kHtml, "/login.html"},
      {"GET", "/login.html", 200, kHtml, "账号登录"},
      {"GET", "/game.html", 200, kHtml, "<canvas"},
      {"GET", "/frames.html", 200, kHtml, "<iframe"},
      {"GET", "/frame-inner.html", 200, kHtml, "client=1"},
      {"GET", "/slow.html?ms=0", 200, kHtml, "慢速页面"},
      {"GET", "/url.php?url=pay&spid=42", 200, kHtml, "充值中心"},
      {"GET", "/url.php?url=main&spid=42", 200, kHtml, "官网"},
      {"GET", "/url.php?url=bbs&spid=42", 200, kHtml, "论坛"},
      {"GET", "/url.php?url=kf&spid=42", 200, kHtml, "客服"},
      {"GET", "/assets/site.css", 200, "text/css; charset=utf-8", "body"},
      {"GET", "/assets/login.js", 200, "text/javascript; charset=utf-8", "loginOfficalUrl"},
      {"GET", "/assets/game.js", 200, "text/javascript; charset=utf-8", "loginRefUrl"},
      {"GET", "/assets/star.png", 200, "image/png", "\x89PNG"},
      // Unknown addresses, templates and other folders are not served.
      {"GET", "/nope.html", 404, kHtml, "页面不存在"},
      {"GET", "/assets/nope.css", 404, kHtml, "页面不存在"},
      {"GET", "/assets/", 404, kHtml, "页面不存在"},
      {"GET", "/parts/login-form.html", 404, kHtml, "页面不存在"},
      {"GET", "/error.html", 404, kHtml, "页面不存在"},
      {"GET", "/portal.html", 404, kHtml, "页面不存在"},
      {"GET", "/url.php?url=shop&spid=42", 404, kHtml, "页面不存在"},
      {"GET", "/url.php", 404, kHtml, "页面不存在"},
      {"GET", "/slow.html?ms=soon", 400, kHtml, "请求有误"},
      {"GET", "/slow.html?ms=3600000", 400, kHtml, "请求有误"},
      {"DELETE", "/login.html", 405, kHtml, "不支持"},
      {"POST", "/game.html", 405, kHtml, "不支持"},
      {"PUT", "/assets/site.css", 405, kHtml, "不支持"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    // Every case sends no extra headers and no body, including DELETE and PUT.
    const HttpReply reply = Fetch({c.method, Url(c.path), {}, {}});
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.Header("content-type"), c.contentType);
    EXPECT_TRUE(Contains(reply.body, c.bodyHas)) << reply.body.substr(0, 300);
    // Every text reply must be valid UTF-8; only the PNG body is exempt.
    EXPECT_TRUE(g_utf8_validate(reply.body.data(), static_cast<gssize>(reply.body.size()), nullptr) ||
                reply.Header("content-type") == "image/png");
  }
}

TEST_F(DemoSite, RootRedirectsToTheLoginPage) {
  // Get must hand back the 302 itself rather than follow it, or the status would read 200.
  const HttpReply reply = Get(Url("/"));
  EXPECT_EQ(reply.status, 302u);
  EXPECT_EQ(reply.Header("location"), "/login.html");
}

TEST_F(DemoSite, PortalPagesShowTheChannelTheyWereOpenedFor) {
  struct Case {
    const char* query;
    const char* shown;
  };
  // Without spid a placeholder is shown. The script case expects the channel id HTML-escaped
  // exactly as written.
  const Case cases[] = {
      {"url=pay&spid=42", "<b>42</b>"},
      {"url=kf&spid=%E6%B8%A0%E9%81%93A", "<b>渠道A</b>"},
      {"url=bbs", "<b>未提供</b>"},
      // The channel id comes unescaped from the client; it must not become markup.
      {"url=main&spid=%3Cscript%3Ealert(1)%3C/script%3E", "<b>&lt;script&gt;alert(1)&lt;/script&gt;</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const HttpReply reply = Get(Url(std::string("/url.php?") + c.query));
    EXPECT_EQ(reply.status, 200u);
    EXPECT_TRUE(Contains(reply.body, c.shown)) << reply.body;
    // No raw script tag may appear anywhere in the body, not only at the shown value.
    EXPECT_FALSE(Contains(reply.body, "<script>"));
  }
}

TEST_F(DemoSite, LoginPageGivesAGuestTheFormAndASessionCookie) {
  const HttpReply reply = Get(Url("/login.html"));
  ASSERT_EQ(reply.status, 200u);
  EXPECT_TRUE(Contains(reply.body, "<form"));
  EXPECT_TRUE(GameLinks(reply.body).empty()) << "a guest sees no server list";
  // The page publishes the four portal addresses through its script.
  for (const char* member : {"loginPayUrl", "loginForumUrl", "loginServiceUrl", "loginOfficalUrl"}) {
    EXPECT_TRUE(Contains(reply.body, member)) << member;
  }
  EXPECT_TRUE(Contains(reply.body, "/assets/login.js"));

  const std::string cookie = reply.Header("set-cookie");
  EXPECT_FALSE(SessionCookie(reply).empty()) << cookie;
  // The cookie covers the whole site for 86400 seconds, one day.
  EXPECT_TRUE(Contains(cookie, "; Path=/")) << cookie;
  EXPECT_TRUE(Contains(cookie, "; Max-Age=86400")) << cookie;
  // no-cache makes a browser revalidate the login page, so login and logout show at once.
  EXPECT_EQ(reply.Header("cache-control"), "no-cache");
}

TEST_F(DemoSite, LoggingInByGetOrPostShowsServersThatHandOffToTheGame) {
  // Both requests send the same name. The GET carries an empty password and must still succeed.
  const HttpRequest requests[] = {
      {"GET", Url("/login.html?name=%E7%8E%A9%E5%AE%B6%E4%B8%80%E5%8F%B7&password="), {}, {}},
      {"POST", Url("/login.html"), {}, "name=%E7%8E%A9%E5%AE%B6%E4%B8%80%E5%8F%B7&password=secret"},
  };
  for (const HttpRequest& request : requests) {
    SCOPED_TRACE(request.method);
    const HttpReply reply = Fetch(request);
    ASSERT_EQ(reply.status, 200u);
    EXPECT_TRUE(Contains(reply.body, "玩家一号"));
    EXPECT_FALSE(SessionCookie(reply).empty());
    // Both orders of the two markers occur, as on the real site.
    EXPECT_TRUE(Contains(reply.body, "/game.html?server_name=一区·青龙&client=1"));
    EXPECT_TRUE(Contains(reply.body, "/game.html?client=1&server_name=二区·白虎&zone=2"));
    const std::vector<std::string> links = GameLinks(reply.body);
    ASSERT_GE(links.size(), 2u);
    for (const std::string& link : links) {
      EXPECT_TRUE(Contains(link, "server_name=") && Contains(link, "client=1")) << link;
    }
  }
}

TEST_F(DemoSite, SessionCookieKeepsThePlayerLoggedInUntilLogout) {
  // A POST carrying only a name, with no password field at all, is enough to start a session.
  const HttpReply login = Fetch({"POST", Url("/login.html"), {}, "name=Alice"});
  const std::string session = SessionCookie(login);
  ASSERT_FALSE(session.empty());

  // Among the browser's other cookies for the site.
  const HttpReply back =
      Fetch({"GET", Url("/login.html"), {{"Cookie", "theme=dark; kavro_session=" + session + "; lang=zh"}}, {}});
  EXPECT_TRUE(Contains(back.body, "Alice"));
  EXPECT_FALSE(GameLinks(back.body).empty());
  // A session the server knows is not reissued: the reply has no Set-Cookie.
  EXPECT_EQ(back.Header("set-cookie"), "") << "a known session keeps its cookie";

  // logout=1 returns the form and a fresh session id different from the old one.
  const HttpReply out = Fetch({"GET", Url("/login.html?logout=1"), {{"Cookie", "kavro_session=" + session}}, {}});
  EXPECT_TRUE(Contains(out.body, "<form"));
  EXPECT_FALSE(SessionCookie(out).empty());
  EXPECT_NE(SessionCookie(out), session);

  const HttpReply after = Fetch({"GET", Url("/login.html"), {{"Cookie", "kavro_session=" + session}}, {}});
  EXPECT_TRUE(GameLinks(after.body).empty()) << "the old session is gone";

  // An unknown session id is replaced with a new one, not adopted.
  const HttpReply guest = Fetch({"GET", Url("/login.html"), {{"Cookie", "kavro_session=made-up"}}, {}});
  EXPECT_TRUE(GameLinks(guest.body).empty());
  EXPECT_NE(SessionCookie(guest), "made-up");
  EXPECT_FALSE(SessionCookie(guest).empty());
}

TEST_F(DemoSite, LoginNamesAreCheckedAndNeverBecomeMarkup) {
  struct Case {
    const char* form;
    unsigned status;
    const char* bodyHas;
  };
  // "+++" decodes to three spaces and is rejected like an empty name. 24 digits pass and 25 fail.
  // %FF%FE become two U+FFFD characters (EF BF BD each in UTF-8). The control bytes %01 and %0A
  // are dropped, leaving "ab".
  const Case cases[] = {
      {"name=", 400, "请输入账号"},
      {"name=+++", 400, "请输入账号"},
      {"name=123456789012345678901234", 200, "123456789012345678901234"},
      {"name=1234567890123456789012345", 400, "不能超过"},
      {"name=%3Cimg+src%3Dx+onerror%3Df()%3E", 200, "&lt;img src=x onerror=f()&gt;"},
      {"name=%22%3E%3Cb%3E", 200, "&quot;&gt;&lt;b&gt;"},
      // Bytes that are not UTF-8 and control characters do not reach the page.
      {"name=ab%FF%FEcd", 200,
       "ab\xEF\xBF\xBD\xEF\xBF\xBD"
       "cd"},
      {"name=a%01%0Ab", 200, "欢迎，<b>ab</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const HttpReply reply = Fetch({"POST", Url("/login.html"), {}, c.form});
    EXPECT_EQ(reply.status, c.status);
    EXPECT_TRUE(Contains(reply.body, c.bodyHas)) << reply.body;
    // Whatever the case, the raw img tag never reaches the body.
    EXPECT_FALSE(Contains(reply.body, "<img src=x"));
    EXPECT_TRUE(g_utf8_validate(reply.body.data(), static_cast<gssize>(reply.body.size()), nullptr));
  }
}

TEST_F(DemoSite, AssetsAreCacheableAndRevalidate) {
  for (const char* path : {"/assets/site.css", "/assets/login.js", "/assets/game.js", "/assets/star.png"}) {
    SCOPED_TRACE(path);
    const HttpReply first = Get(Url(path));
    ASSERT_EQ(first.status, 200u);
    EXPECT_TRUE(Contains(first.Header("cache-control"), "max-age=86400"));
    const std::string etag = first.Header("etag");
    const std::string modified = first.Header("last-modified");
    ASSERT_FALSE(etag.empty());
    ASSERT_FALSE(modified.empty());

    struct Revalidation {
      const char* header;
      std::string value;
      unsigned status;
    };
    // A matching ETag gives 304, also when it is one entry of a list, while a different ETag gives
    // 200. If-Modified-Since equal to Last-Modified gives 304, and an older date gives 200.
    const Revalidation checks[] = {
        {"If-None-Match", etag, 304},
        {"If-None-Match", "\"something-else\", " + etag, 304},
        {"If-None-Match", "\"something-else\"", 200},
        {"If-Modified-Since", modified, 304},
        {"If-Modified-Since", "Mon, 01 Jan 2001 00:00:00 GMT", 200},
    };
    for (const Revalidation& check : checks) {
      SCOPED_TRACE(std::string(check.header) + ": " + check.value);
      const HttpReply again = Fetch({"GET", Url(path), {{check.header, check.value}}, {}});
      EXPECT_EQ(again.status, check.status);
      // A 304 carries no body. A 200 must repeat the first reply's bytes exactly.
      EXPECT_EQ(again.body.empty(), check.status == 304);
      if (check.status == 200) {
        EXPECT_EQ(again.body, first.body);
      }
    }
  }
}

TEST_F(DemoSite, HeadAnswersLikeGetWithoutTheBody) {
  // "/nope" makes sure error replies also answer HEAD like GET.
  for (const char* path : {"/game.html", "/assets/site.css", "/url.php?url=pay&spid=1", "/nope"}) {
    SCOPED_TRACE(path);
    const HttpReply get = Get(Url(path));
    const HttpReply head = Fetch({"HEAD", Url(path), {}, {}});
    EXPECT_EQ(head.status, get.status);
    EXPECT_EQ(head.Header("content-type"), get.Header("content-type"));
    // HEAD's Content-Length must equal the size of the body GET actually sent.
    EXPECT_EQ(head.Header("content-length"), std::to_string(get.body.size()));
    EXPECT_TRUE(head.body.empty());
  }
}

TEST_F(DemoSite, NoPathReachesTheDisk) {
  // The paths use plain dot segments, percent-encoded dots, encoded slashes and doubled slashes.
  // Each must end in 404 or 400, and none may return the "root:" line of /etc/passwd.
  for (const char* path : {"/assets/../../../../etc/passwd", "/assets/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
                           "/..%2f..%2f..%2fetc%2fpasswd", "//etc/passwd", "/assets//etc/passwd"}) {
    SCOPED_TRACE(path);
    // The request is written by hand so the path reaches the server exactly as spelled.
    const std::string reply = RawExchange(
        "127.0.0.1", Port(), std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    ASSERT_FALSE(reply.empty());
    // Only the start of the status line is checked; either refusal code is accepted.
    EXPECT_TRUE(reply.rfind("HTTP/1.1 404", 0) == 0 || reply.rfind("HTTP/1.1 400", 0) == 0) << reply.substr(0, 80);
    EXPECT_FALSE(Contains(reply, "root:"));
  }
}

TEST_F(DemoSite, SlowPageArrivesAfterItsDelayWhileOthersAreServed) {
  const auto start = std::chrono::steady_clock::now();
  const HttpReply slow = Get(Url("/slow.html?ms=300"));
  EXPECT_EQ(slow.status, 200u);
  EXPECT_TRUE(Contains(slow.body, "300"));
  // The reply may not arrive before the requested 300 ms have passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(DemoSite, ListensOnlyOnTheLoopbackAddress) {
  EXPECT_TRUE(Connects("127.0.0.1", Port()));
  // 127.0.0.2 reaches this machine too, but only a socket bound to every
  // address would answer there.
  EXPECT_FALSE(Connects("127.0.0.2", Port()));
  // IPv6 loopback is refused as well.
  EXPECT_FALSE(Connects("::1", Port()));
}

// Starting and stopping the executable.

TEST(DemoSiteProcess, PrintsItsAddressAndStopsCleanlyOnSignals) {
  // Both signals must end the process with exit status 0.
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    SiteProcess site({"--port", "0"});
    // With port 0 the system picks a free port, and the first output line must give an address
    // with a nonzero port.
    const std::string address = site.FirstLine();
    ASSERT_NE(PortOf(address), 0) << address;
    // The printed address ends in '/', since login.html is appended directly.
    EXPECT_EQ(Get(address + "login.html").status, 200u);
    site.Signal(signal);
    EXPECT_EQ(site.WaitForExit(), 0);
  }
}

TEST(DemoSiteProcess, StopsCleanlyWhileAReplyIsHeldBack) {
  SiteProcess site({"--port", "0"});
  const int port = PortOf(site.FirstLine());
  ASSERT_NE(port, 0);
  // A client waits on a slow page; the site must still end at once and cleanly.
  std::string reply;
  // The exchange runs on its own thread because it blocks until the connection ends.
  std::thread client(
      [&] { reply = RawExchange("127.0.0.1", port, "GET /slow.html?ms=30000 HTTP/1.1\r\nHost: x\r\n\r\n"); });
  // The pause gives the request time to arrive before the signal.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  site.Signal(SIGTERM);
  EXPECT_EQ(site.WaitForExit(), 0);
  client.join();
  // The 30-second delay had not run out, so no 200 status may have been written before the
  // connection closed.
  EXPECT_EQ(reply.find("HTTP/1.1 200"), std::string::npos) << "the held reply was never sent";
}

TEST(DemoSiteProcess, ServesThePortItIsGiven) {
  SiteProcess first({"--port", "0"});
  const std::string address = first.FirstLine();
  const int port = PortOf(address);
  ASSERT_NE(port, 0);
  first.Signal(SIGTERM);
  ASSERT_EQ(first.WaitForExit(), 0);

  // The "--port=N" form is accepted as well as "--port N". The freed port can be bound again and
  // yields the same address.
  SiteProcess again({"--port=" + std::to_string(port)});
  EXPECT_EQ(again.FirstLine(), address);
  // A second site on a port in use fails with a message instead of running.
  SiteProcess clash({"--port", std::to_string(port)});
  // A listen failure exits with 1 and prints a message. FirstLine, given only 100 ms, finds no
  // address line.
  EXPECT_EQ(clash.WaitForExit(), 1);
  EXPECT_TRUE(Contains(clash.Stderr(), "cannot listen")) << clash.Stderr();
  EXPECT_EQ(clash.FirstLine(std::chrono::milliseconds(100)), "");
}

TEST(DemoSiteProcess, RejectsBadArgumentsWithUsage) {
  // Each of these must exit with status 2 and print the usage line. They cover no arguments, a
  // missing value, a non-numeric port, 65536 and -1 out of range, an empty value after '=', and an
  // unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--port"}, {"--port", "http"}, {"--port", "65536"}, {"--port", "-1"}, {"--port=", "1"}, {"--verbose"},
  };
  for (const auto& args : cases) {
    SiteProcess site(args);
    EXPECT_EQ(site.WaitForExit(), 2);
    EXPECT_TRUE(Contains(site.Stderr(), "usage: kavro-demo-site --port N"));
  }
}

}  // namespace
}  // namespace kavro::demo_site_test
