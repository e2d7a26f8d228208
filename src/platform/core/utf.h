// UTF-8 <-> UTF-16 conversion at the boundaries with GTK, WebKit and the file
// system. Invalid input never fails: ill-formed sequences become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kavro::platform {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace kavro::platform
