// Small helpers for reading requests and writing replies with libsoup.
#pragma once

#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>

namespace kavro::demo_site {

// Sets the status and the body; the body is copied. HEAD requests get the
// same headers without the body.
void SendBody(SoupServerMessage* msg, guint status, const std::string& contentType, std::string_view body);

void SetHeader(SoupServerMessage* msg, const char* name, const std::string& value);

// A form or query value as sent (not yet cleaned), or nothing when the key
// is absent. `params` may be null.
std::optional<std::string> Param(GHashTable* params, const char* key);

// The value of one cookie of the request, or "" without it.
std::string RequestCookie(SoupServerMessage* msg, const char* name);

}  // namespace kavro::demo_site
