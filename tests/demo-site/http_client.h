// A small synchronous HTTP client for the tests, on libsoup. Redirects are
// not followed and no cookies are kept, so that a test sees exactly what the
// site answered.
#pragma once

#include <map>
#include <string>

namespace kavro::demo_site_test {

struct HttpReply {
  unsigned status = 0;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;

  // The first value of a header, or "".
  std::string Header(const std::string& lowerName) const;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::multimap<std::string, std::string> headers;
  std::string formBody;  // sent as application/x-www-form-urlencoded when set
};

HttpReply Fetch(const HttpRequest& request);
inline HttpReply Get(const std::string& url) { return Fetch({"GET", url, {}, {}}); }

}  // namespace kavro::demo_site_test
