/*
 * Tests CreateProcessW on a POSIX host. The Windows command line is split into arguments, the
 * program is found by path or through PATH, it runs in a new session with the caller's
 * environment, failures map to Windows error codes, and no unwaited children remain. The programs
 * are shell scripts in a ScratchDir that write a record file, which AwaitRecord reads back.
 */
#include "platform/shell/process.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "scratch.h"

namespace {

using kavro::platform::FromUtf8;
using kavro::testing::AwaitRecord;
using kavro::testing::ScopedEnv;
using kavro::testing::ScratchDir;

BOOL Start(std::u16string line, PROCESS_INFORMATION& info) {
  STARTUPINFOW startup{};
  startup.cb = 68;
  return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP,
                        nullptr, nullptr, &startup, &info);
}

// Children of this process that have exited but were not waited for.
int ZombieChildren() {
  // Counts entries in /proc whose parent is this process and whose state is 'Z'.
  int zombies = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    // Only folders whose names start with a digit from 1 to 9 are processes.
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;  // processes only
    const std::string stat = kavro::testing::ReadText(std::string("/proc/") + entry->d_name + "/stat");
    // The command name in parentheses may contain spaces or ')', so parsing starts after the last
    // ')', where the state and then the parent pid follow.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == getpid() && state == 'Z') {
      ++zombies;
    }
  }
  closedir(proc);
  return zombies;
}

TEST(CreateProcess, ProgramGetsTheSplitArgumentsInANewSessionWithTheCallersEnvironment) {
  ScratchDir dir;
  const auto record = dir / "args";
  // The folder name has a space. The script prints each argument on its own line, then the
  // inherited variable, then its session id, which is field 6 of /proc/<pid>/stat.
  const auto program = dir.Write("My Tools/report.sh",
                                 "#!/bin/sh\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                     record.string() +
                                     ".part'\n"
                                     "echo \"env=$KAVRO_PROCESS_TEST\" >> '" +
                                     record.string() +
                                     ".part'\n"
                                     "echo \"sid=$(cut -d' ' -f6 /proc/$$/stat)\" >> '" +
                                     record.string() +
                                     ".part'\n"
                                     "mv '" +
                                     record.string() + ".part' '" + record.string() + "'\n");
  chmod(program.c_str(), 0755);
  ScopedEnv mark("KAVRO_PROCESS_TEST", "inherited");

  PROCESS_INFORMATION info{};
  ASSERT_TRUE(Start(u"\"" + FromUtf8(program.string()) + u"\" one \"two words\" a\\\"b \"\" end\\", info));
  EXPECT_NE(info.dwProcessId, 0u);
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_TRUE(CloseHandle(info.hThread));
  // The thread handle is already closed, so closing it again fails.
  EXPECT_FALSE(CloseHandle(info.hThread));

  const auto lines = AwaitRecord(record);
  ASSERT_TRUE(lines);
  const std::vector<std::string> expected = {
      "one", "two words", "a\"b", "", "end\\", "env=inherited", "sid=" + std::to_string(getsid(0))};
  ASSERT_EQ(lines->size(), expected.size());
  // Every line but the last is compared here; the session line is checked on its own below.
  for (std::size_t i = 0; i + 1 < expected.size(); ++i) EXPECT_EQ((*lines)[i], expected[i]);
  // A session of its own: closing the client's terminal does not end it.
  EXPECT_NE(lines->back(), expected.back());
  // The started child must have been waited for, so no zombie remains.
  EXPECT_EQ(ZombieChildren(), 0);
}

TEST(CreateProcess, ProgramsThatCannotStartAreReportedAsFailures) {
  ScratchDir dir;
  const auto not_executable = dir.Write("plain.txt", "text");
  // The literal is split so that the hex escape does not take the following letters. The file
  // starts like an ELF program but is not a valid one.
  const auto not_a_program = dir.Write("garbage", std::string("\x7f"
                                                              "ELF broken",
                                                              10));
  chmod(not_a_program.c_str(), 0755);
  const auto folder = dir.MakeDir("folder");
  const struct {
    std::string what;
    std::string program;
    DWORD error;
  } cases[] = {
      {"missing path", (dir / "absent").string(), ERROR_FILE_NOT_FOUND},
      {"missing name in PATH", "kavro-no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
      {"no execute permission", not_executable.string(), ERROR_ACCESS_DENIED},
      {"not a program", not_a_program.string(), ERROR_BAD_FORMAT},
      {"a folder", folder.string(), ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    PROCESS_INFORMATION info{};
    // The last error is cleared so that a stale value is not mistaken for the call's result.
    SetLastError(0);
    EXPECT_FALSE(Start(u"\"" + FromUtf8(c.program) + u"\" arg", info)) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(ZombieChildren(), 0);
}

TEST(CreateProcess, ProgramNamedWithoutFolderIsFoundInPath) {
  ScratchDir dir;
  const auto record = dir / "args";
  kavro::testing::WriteRecordingProgram(dir, "bin/kavro-recorder", record);
  // The scratch bin folder comes first in PATH, so the bare name resolves there.
  ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(Start(u"kavro-recorder http://example.com/", info));
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  // The recorder receives the address as its only argument.
  EXPECT_EQ(AwaitRecord(record), (std::vector<std::string>{"http://example.com/"}));
}

}  // namespace
