// The form in which an address reaches the browser's owner. The engine hands
// out addresses percent-encoded ("server_name=%E4%B8%80%E5%8C%BA"); people and
// the owner's markers expect the text the page wrote ("server_name=一区").
#pragma once

#include <string>
#include <string_view>

namespace kavro::web {

// The address with every percent-encoded UTF-8 sequence of a non-ASCII
// character turned back into that character. Escaped ASCII ("%26", "%3D",
// "%20") stays escaped, so the decoded text never gains a separator the
// address did not have; broken or overlong sequences stay as they were.
std::u16string DisplayAddress(std::string_view engine_uri);

}  // namespace kavro::web
