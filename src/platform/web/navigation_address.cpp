/*
 * Turns an engine address back into readable text: DisplayAddress walks the bytes, and at each '%'
 * asks EscapedCharacter whether one whole escaped UTF-8 sequence of a non-ASCII character starts
 * there, which reads each "%XY" triple through HexByte. Whatever does not decode is copied byte by
 * byte, and the result becomes UTF-16 only at the end.
 */
#include "platform/web/navigation_address.h"

#include <optional>

#include "platform/core/utf.h"

namespace kavro::web {
namespace {

// The byte of one "%XY" triple at `at`; nothing when fewer than three characters remain, the first
// is not '%' or either digit is not hex, so "%E4" gives 0xE4.
std::optional<unsigned char> HexByte(std::string_view text, std::size_t at) {
  if (at + 3 > text.size() || text[at] != '%') return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const int high = digit(text[at + 1]);
  const int low = digit(text[at + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<unsigned char>(high * 16 + low);
}

// The escaped UTF-8 sequence starting at `at`, decoded, and how many input
// characters it spans; nothing when it is not one well-formed non-ASCII
// character.
std::optional<std::pair<std::string, std::size_t>> EscapedCharacter(std::string_view text, std::size_t at) {
  const auto lead = HexByte(text, at);
  // Leads below 0xC2 are ASCII, continuation bytes or two-byte overlongs, and leads above 0xF4
  // would pass U+10FFFF; either way the escape stays.
  if (!lead || *lead < 0xC2 || *lead > 0xF4) return std::nullopt;
  // Example: "%E4%B8%80" has lead 0xE4, so three bytes; code starts at 0x4, becomes 0x138 after
  // 0xB8 and 0x4E00 after 0x80, spanning nine characters.
  const std::size_t length = *lead < 0xE0 ? 2 : *lead < 0xF0 ? 3 : 4;
  std::string bytes(1, static_cast<char>(*lead));
  char32_t code = *lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = HexByte(text, at + 3 * i);
    if (!next || (*next & 0xC0) != 0x80) return std::nullopt;
    bytes += static_cast<char>(*next);
    code = (code << 6) | (*next & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point.
  const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
  if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
  return std::pair{bytes, 3 * length};
}

}  // namespace

std::u16string DisplayAddress(std::string_view engine_uri) {
  std::string text;
  text.reserve(engine_uri.size());
  for (std::size_t i = 0; i < engine_uri.size();) {
    if (engine_uri[i] == '%') {
      if (auto decoded = EscapedCharacter(engine_uri, i)) {
        text += decoded->first;
        i += decoded->second;
        continue;
      }
    }
    // A '%' that starts no decodable character is copied as it is, like every other byte.
    text += engine_uri[i++];
  }
  return kavro::platform::FromUtf8(text);
}

}  // namespace kavro::web
