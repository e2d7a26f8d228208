/*
 * Shares one site process among every test of a suite: it is started on port 0 first, its printed
 * base address is kept, and it is stopped with SIGTERM and reaped last.
 */
#include "demo-site/site_fixture.h"

#include <signal.h>

#include <vector>

namespace kavro::demo_site_test {

std::unique_ptr<SiteProcess> RunningSiteTest::s_site;
std::string RunningSiteTest::s_base;

void RunningSiteTest::SetUpTestSuite() {
  s_site = std::make_unique<SiteProcess>(std::vector<std::string>{"--port", "0"});
  s_base = s_site->FirstLine();
}

void RunningSiteTest::TearDownTestSuite() {
  s_site->Signal(SIGTERM);
  s_site->WaitForExit();
  s_site.reset();
}

// An empty or malformed first line gives port 0.
void RunningSiteTest::SetUp() { ASSERT_NE(PortOf(s_base), 0) << "the site printed: " << s_base; }

}  // namespace kavro::demo_site_test
