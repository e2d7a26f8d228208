/*
 * Tests that variables the client sets with SetOwnEnvironmentVariable stay visible in the client
 * but are withheld from programs it starts, while variables the user set are passed on. Each
 * scenario runs through RunInChild in a forked child, because it changes the environment and the
 * desktop folders without restoring them. The child returns a text summary, and the parent
 * compares it. Started programs write what they see to a record file, and Recorded waits for that
 * file.
 */
#include "platform/shell/process_environment.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/utf.h"
#include "platform/shell/desktop_gio.h"
#include "platform/shell/process.h"
#include "scratch.h"

namespace {

using kavro::testing::AwaitRecord;
using kavro::testing::RunInChild;
using kavro::testing::ScratchDir;

// A program that writes down what it sees of the two variables.
std::filesystem::path WriteEnvironmentRecorder(const ScratchDir& dir, const std::filesystem::path& record) {
  // The script writes to a ".part" file and renames it, so AwaitRecord sees the record only once
  // it is complete. "${VAR-unset}" prints "unset" only when the variable is absent.
  const auto path =
      dir.Write("bin/recorder",
                "#!/bin/sh\n"
                "echo \"own=${KAVRO_OWN_SETTING-unset} user=${KAVRO_USER_SETTING-unset}\" > '" +
                    record.string() + ".part'\nmv '" + record.string() + ".part' '" + record.string() + "'\n");
  // The script is made executable so that both CreateProcessW and the desktop launcher can run it.
  chmod(path.c_str(), 0755);
  return path;
}

std::string Recorded(const std::filesystem::path& record) {
  const auto lines = AwaitRecord(record);
  std::filesystem::remove(record);
  // The record is removed so that the next launch is waited for afresh instead of reading this one
  // again.
  return lines && !lines->empty() ? lines->front() : "<nothing recorded>";
}

}  // namespace

// The environment is the process's: each scenario runs in a child of its own.
TEST(ProcessEnvironment, OwnVariablesStayInTheClientWhileTheUsersPassOn) {
  const std::string result = RunInChild([] {
    ScratchDir dir;
    // The XDG folders point into the scratch folder, so LaunchDefaultForUri can find only the
    // handler registered below.
    kavro::testing::IsolateDesktop(dir);
    setenv("KAVRO_USER_SETTING", "user", 1);
    kavro::platform::SetOwnEnvironmentVariable("KAVRO_OWN_SETTING", "own");
    // The user's value wins over the client's, and so is passed on.
    kavro::platform::SetOwnEnvironmentVariable("KAVRO_USER_SETTING", "client");
    // In the client, the own variable reads "own", and the user's variable keeps "user".
    std::string out = std::string(std::getenv("KAVRO_OWN_SETTING")) + "," + std::getenv("KAVRO_USER_SETTING");

    const auto record = dir / "seen";
    const auto recorder = WriteEnvironmentRecorder(dir, record);
    std::u16string line = u"\"" + kavro::platform::FromUtf8(recorder.string()) + u"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // No environment block is given, and the expected record shows the own variable unset and the
    // user's variable passed on.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      CloseHandle(info.hProcess);
      CloseHandle(info.hThread);
      out += "|" + Recorded(record);
    }

    // "%u" is the address field code, and the recorder ignores its arguments.
    kavro::testing::RegisterHttpHandler(dir, "recorder", "\"" + recorder.string() + "\" %u");
    if (kavro::platform::LaunchDefaultForUri("http://127.0.0.1/")) out += "|" + Recorded(record);
    return out;
  });
  // The three parts are the client's view, the view of the program started by CreateProcessW, and
  // the view of the default-handler launch.
  EXPECT_EQ(result, "own,user|own=unset user=user|own=unset user=user");
}

TEST(ProcessEnvironment, OnlyVariablesSetByTheClientAreItsOwn) {
  const std::string result = RunInChild([] {
    setenv("KAVRO_USER_SETTING", "user", 1);
    kavro::platform::SetOwnEnvironmentVariable("KAVRO_USER_SETTING", "client");
    // The empty name does not appear in the list of own variables.
    kavro::platform::SetOwnEnvironmentVariable("", "ignored");
    kavro::platform::SetOwnEnvironmentVariable("KAVRO_OWN_SETTING", "own");
    std::string out;
    // Only KAVRO_OWN_SETTING is listed: KAVRO_USER_SETTING was already set by the user, so the
    // client's call did not make it the client's own.
    for (const auto& name : kavro::platform::OwnEnvironmentVariables()) out += name + ";";
    bool user_passed = false, own_passed = false;
    for (const auto& entry : kavro::platform::EnvironmentForPrograms()) {
      user_passed = user_passed || entry == "KAVRO_USER_SETTING=user";
      // rfind with position 0 is a prefix test on the "NAME=value" entries.
      own_passed = own_passed || entry.rfind("KAVRO_OWN_SETTING=", 0) == 0;
    }
    return out + (user_passed ? " user passed" : " user lost") + (own_passed ? " own passed" : " own kept");
  });
  EXPECT_EQ(result, "KAVRO_OWN_SETTING; user passed own kept");
}
