/*
 * Tests a module shim that reports the executable's path, matches module handles by name, joins
 * argument lists into a Windows-style command line, and returns the process command line. Tests
 * replace the path or command line through overrides and clear them before they end, so later
 * tests see the real process values again.
 */
#include "platform/shell/module.h"

#include <gtest/gtest.h>

#include "platform/core/module_path.h"
#include "platform/core/utf.h"
#include "platform/res/resources.h"
#include "platform/shell/win_error.h"

using namespace kavro::platform;

TEST(Module, FileNameIsTheExecutablesPathAndTruncationIsReported) {
  SetModulePathOverride(u"/opt/kavro/bin/kavro");
  WCHAR buffer[MAX_PATH];
  // The override is 20 UTF-16 units long, so it fits in MAX_PATH with its terminator, and the
  // length without the terminator is returned.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), 20u);
  EXPECT_EQ(std::u16string(buffer), u"/opt/kavro/bin/kavro");
  EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH), 20u);

  // Too small: as much as fits, terminated, and the size itself returned.
  WCHAR small[8];
  // With room for 8 units, the first 7 characters and a terminator are written, and the call
  // returns 8, the buffer size, with ERROR_INSUFFICIENT_BUFFER set.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(small), u"/opt/ka");
  // Exactly the path's length: the terminator does not fit either.
  WCHAR exact[20];
  // A buffer exactly 20 long holds only 19 characters plus the terminator, so the return value
  // equals the size, which marks a truncation.
  EXPECT_EQ(GetModuleFileNameW(nullptr, exact, 20), 20u);
  EXPECT_EQ(std::u16string(exact), u"/opt/kavro/bin/kavr");

  int other_module = 0;
  // The address of a local variable is not the executable's handle, so the call returns 0.
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&other_module), buffer, MAX_PATH), 0u);
  SetModulePathOverride({});
  // With the override cleared, the real test binary's path is reported, and its length matches
  // ModuleFilePath.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, MAX_PATH), ModuleFilePath().size());
  EXPECT_NE(ModuleFilePath().find(u"module_test"), std::u16string::npos);
}

TEST(Module, HandleByNameIsTheExecutableOnly) {
  SetModulePathOverride(u"/opt/kavro/bin/kavro");
  EXPECT_EQ(GetModuleHandleW(nullptr), AfxGetInstanceHandle());
  // Both the bare file name and the full path resolve to the executable, while any other module
  // name gives null.
  EXPECT_EQ(GetModuleHandleW(u"kavro"), AfxGetInstanceHandle());
  EXPECT_EQ(GetModuleHandleW(u"/opt/kavro/bin/kavro"), AfxGetInstanceHandle());
  EXPECT_EQ(GetModuleHandleW(u"shell32.dll"), nullptr);
  SetModulePathOverride({});
}

TEST(Module, ArgumentsAreJoinedSoThatTheWindowsRulesSplitThemBack) {
  struct Case {
    std::vector<std::u16string> arguments;
    std::u16string expected;
  } cases[] = {
      {{u"/usr/bin/kavro"}, u"/usr/bin/kavro"},
      {{u"/opt/my games/kavro", u"noshortcut"}, u"\"/opt/my games/kavro\" noshortcut"},
      {{u"a", u""}, u"a \"\""},
      {{u"a", u"say \"hi\""}, u"a \"say \\\"hi\\\"\""},
      {{u"a", u"back\\slash"}, u"a back\\slash"},                  // no quote follows: literal
      {{u"a", u"dir with space\\"}, u"a \"dir with space\\\\\""},  // doubled before the closing quote
      {{u"a", u"x\\\"y"}, u"a \"x\\\\\\\"y\""},                    // 1 backslash + quote -> 3 + quote
      {{u"a", u"tab\there"}, u"a \"tab\there\""},
  };
  // Cases follow the Windows splitting rules: arguments with spaces, tabs or quotes, and empty
  // ones, are quoted. A backslash before a quote is doubled and the quote escaped, so x\"y becomes
  // three backslashes and a quote. The expected text is printed as UTF-8 on failure.
  for (const auto& c : cases) EXPECT_EQ(JoinCommandLine(c.arguments), c.expected) << ToUtf8(c.expected);
}

TEST(Module, CommandLineIsTheProcessesOwnUnlessATestSetsOne) {
  // With no override, the process's own command line is returned, and it contains the test
  // binary's name.
  const std::u16string real = GetCommandLineW();
  EXPECT_NE(real.find(u"module_test"), std::u16string::npos);
  SetCommandLineOverride(u"kavro.exe noshortcut");
  EXPECT_EQ(std::u16string(GetCommandLineW()), u"kavro.exe noshortcut");
  ClearCommandLineOverride();
  EXPECT_EQ(std::u16string(GetCommandLineW()), real);
}
