// The desktop's default handler of a URL scheme, as GIO finds it in
// mimeapps.list and the applications folders. Kept apart from the Windows
// types, whose TRUE and FALSE GLib defines as macros of its own.
#pragma once

#include <optional>
#include <string>

namespace kavro::platform {

// The handler's Exec value (string escapes undone, field codes kept), or null
// when the desktop has no handler for the scheme.
std::optional<std::string> DefaultSchemeHandlerExec(const std::string& scheme);

}  // namespace kavro::platform
