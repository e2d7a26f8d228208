// The bytes compiled into the executable from res/, by path inside the bundle.
// Internal to the resource table.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kavro::res {

// Every resource lies under this prefix: "<prefix>/<type>/<name>", where an
// integer type or name is written in decimal and a string one in upper case
// ("/kavro/res/2/137", "/kavro/res/PNG/185"), and the string table is
// "<prefix>/strings.txt".
inline constexpr std::string_view kBundlePrefix = "/kavro/res";

// The bytes at `path`, valid for the life of the process; nullopt when the
// bundle has no such file.
std::optional<std::span<const std::byte>> LookupBundle(std::string_view path);

}  // namespace kavro::res
