// Addresses as the browser's owner sees them: the page's own characters
// back, while escaped ASCII keeps the address's structure.
#include "platform/web/navigation_address.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayAddressTest, DecodesOnlyWholeNonAsciiCharacters) {
  struct Case {
    const char* engine;
    std::u16string shown;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/login.html", u"http://127.0.0.1:8080/login.html"},
      {"http://h/game.html?server_name=%E4%B8%80%E5%8C%BA%C2%B7%E9%9D%92%E9%BE%99&client=1",
       u"http://h/game.html?server_name=一区·青龙&client=1"},
      // Lower-case hex digits and a character outside the basic plane.
      {"http://h/?n=%f0%9f%8e%ae", u"http://h/?n=🎮"},
      // Escaped separators stay escaped: no new "&" or "=" appears.
      {"http://h/?server_name=a%26client%3D1&x=%20", u"http://h/?server_name=a%26client%3D1&x=%20"},
      // Broken sequences are left as they came.
      {"http://h/?a=%E4%B8", u"http://h/?a=%E4%B8"},
      {"http://h/?a=%E4%B8%41", u"http://h/?a=%E4%B8%41"},
      {"http://h/?a=%C0%AF", u"http://h/?a=%C0%AF"},        // overlong "/"
      {"http://h/?a=%ED%A0%80", u"http://h/?a=%ED%A0%80"},  // a surrogate
      {"http://h/?a=%E4%B8%8", u"http://h/?a=%E4%B8%8"},    // cut short
      {"http://h/?a=%zz%", u"http://h/?a=%zz%"},
      {"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    EXPECT_EQ(kavro::web::DisplayAddress(c.engine), c.shown);
  }
}

}  // namespace
