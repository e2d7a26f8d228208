/*
 * Sends one HTTP request synchronously through a libsoup session made for that call alone, then
 * reads the whole response into an HttpReply with its status, body and lower-cased header names.
 * Fetch builds the message, adds the caller's headers and any form body, and turns every failure
 * into a reply with status 0 and empty body and headers. Header then looks a value up under the
 * same lower-case key Fetch stores.
 */
#include "demo-site/http_client.h"

#include <libsoup/soup.h>

#include <algorithm>

namespace kavro::demo_site_test {

std::string HttpReply::Header(const std::string& lowerName) const {
  const auto it = headers.find(lowerName);
  // A missing header and an empty one both give "".
  return it == headers.end() ? std::string() : it->second;
}

HttpReply Fetch(const HttpRequest& request) {
  HttpReply reply;
  // Each call has a fresh session with a 10 second timeout, so no connections or state carry over
  // from one call to the next.
  SoupSession* session = soup_session_new_with_options("timeout", 10u, nullptr);
  // The content decoder and sniffer are not wanted: the test checks the
  // bytes and headers as sent.
  soup_session_remove_feature_by_type(session, SOUP_TYPE_CONTENT_DECODER);
  SoupMessage* msg = soup_message_new(request.method.c_str(), request.url.c_str());
  // soup_message_new gives null for a URL it cannot parse; the caller then sees status 0.
  if (!msg) {
    g_object_unref(session);
    return reply;
  }
  // A 3xx answer comes back as it is, Location header included.
  soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
  SoupMessageHeaders* out = soup_message_get_request_headers(msg);
  // Appending keeps every value of a name that appears more than once in the multimap.
  for (const auto& [name, value] : request.headers) soup_message_headers_append(out, name.c_str(), value.c_str());
  if (!request.formBody.empty()) {
    GBytes* body = g_bytes_new(request.formBody.data(), request.formBody.size());
    soup_message_set_request_body_from_bytes(msg, SOUP_FORM_MIME_TYPE_URLENCODED, body);
    g_bytes_unref(body);
  }

  GError* error = nullptr;
  // Null only on a transport failure; an HTTP error status still gives a body.
  GBytes* body = soup_session_send_and_read(session, msg, nullptr, &error);
  if (body) {
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    // An empty body may have null data, which would not be a valid source for assign.
    reply.body.assign(data ? data : "", size);
    g_bytes_unref(body);
    reply.status = soup_message_get_status(msg);
    soup_message_headers_foreach(
        soup_message_get_response_headers(msg),
        [](const char* name, const char* value, gpointer data) {
          std::string lower = name;
          // Lower-casing here lets Header find a name whatever case the server used.
          std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return g_ascii_tolower(c); });
          static_cast<HttpReply*>(data)->headers.emplace(lower, value);
        },
        &reply);
  } else {
    // The reply stays at status 0, so the test sees the failure there.
    g_error_free(error);
  }
  g_object_unref(msg);
  g_object_unref(session);
  return reply;
}

}  // namespace kavro::demo_site_test
