/*
 * Thin wrappers over libsoup that set a reply's status, body and headers and read query values and
 * cookies from a request.
 */
#include "demo-site/http_util.h"

namespace kavro::demo_site {

void SendBody(SoupServerMessage* msg, guint status, const std::string& contentType, std::string_view body) {
  soup_server_message_set_status(msg, status, nullptr);
  // SOUP_MEMORY_COPY lets callers pass a temporary string as the body.
  soup_server_message_set_response(msg, contentType.c_str(), SOUP_MEMORY_COPY, body.data(), body.size());
}

void SetHeader(SoupServerMessage* msg, const char* name, const std::string& value) {
  // Replacing rather than appending means a second call for the same header keeps only the last
  // value.
  soup_message_headers_replace(soup_server_message_get_response_headers(msg), name, value.c_str());
}

std::optional<std::string> Param(GHashTable* params, const char* key) {
  if (!params) return std::nullopt;
  const auto* value = static_cast<const char*>(g_hash_table_lookup(params, key));
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string RequestCookie(SoupServerMessage* msg, const char* name) {
  const char* header = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Cookie");
  if (!header) return {};
  // Example: the header "a=1; kavro_session=xyz" looked up with kavro_session gives "xyz"; the
  // table is destroyed after the value is copied.
  GHashTable* cookies = soup_header_parse_semi_param_list(header);
  std::string value;
  if (const auto* found = static_cast<const char*>(g_hash_table_lookup(cookies, name))) value = found;
  g_hash_table_destroy(cookies);
  return value;
}

}  // namespace kavro::demo_site
