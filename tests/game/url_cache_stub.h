// A URL cache of the engine's kind for the game's tests: one page and one
// cookie. Kept behind this header because the URL-cache and image headers
// of the platform cannot be included together.
#pragma once

#include <set>
#include <string>

namespace kavro::game::testing {

// Installs a fresh stub holding the page and the cookie; Remove takes it out.
void InstallStubUrlCache();
void RemoveStubUrlCache();
std::set<std::u16string> StubUrlCacheUrls();

inline constexpr char16_t kStubPageUrl[] = u"http://127.0.0.1:1/game.html";
inline constexpr char16_t kStubCookieUrl[] = u"Cookie:player@127.0.0.1/";

}  // namespace kavro::game::testing
