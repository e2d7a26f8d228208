// The session store keeps at most its capacity, forgetting the oldest first,
// and hands out ids nobody can guess or reuse.
#include "demo-site/session_store.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kavro::demo_site {
namespace {

TEST(SessionStore, ForgetsTheOldestSessionWhenFull) {
  SessionStore store(2);
  const std::string first = store.Open("first");
  const std::string second = store.Open("");
  const std::string third = store.Open("third");

  EXPECT_EQ(store.Find(first), nullptr);
  ASSERT_NE(store.Find(second), nullptr);
  EXPECT_EQ(*store.Find(second), "") << "a guest's session";
  ASSERT_NE(store.Find(third), nullptr);
  EXPECT_EQ(*store.Find(third), "third");

  // A closed session makes room: nothing else is forgotten for the next one.
  store.Close(second);
  EXPECT_EQ(store.Find(second), nullptr);
  const std::string fourth = store.Open("fourth");
  EXPECT_NE(store.Find(third), nullptr);
  EXPECT_NE(store.Find(fourth), nullptr);

  store.Close("not-a-session");
  EXPECT_NE(store.Find(third), nullptr);
}

TEST(SessionStore, IdsAreUniqueAndFitACookie) {
  SessionStore store(1000);
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    const std::string id = store.Open("p");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 200u);
}

}  // namespace
}  // namespace kavro::demo_site
