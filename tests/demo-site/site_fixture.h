// A test suite's own demo site: the real executable, started on a free
// loopback port before the suite's first test and stopped after its last.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demo-site/site_process.h"

namespace kavro::demo_site_test {

class RunningSiteTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // Fails each test at once when the site never said where it listens.
  void SetUp() override;

  // The site's address for `path`, which starts with "/".
  static std::string Url(const std::string& path) { return s_base + path.substr(1); }
  // "http://127.0.0.1:PORT", as pages see their own origin.
  static std::string Origin() { return s_base.substr(0, s_base.size() - 1); }
  static int Port() { return PortOf(s_base); }

 private:
  static std::unique_ptr<SiteProcess> s_site;
  static std::string s_base;  // "http://127.0.0.1:PORT/", as the site printed it
};

}  // namespace kavro::demo_site_test
