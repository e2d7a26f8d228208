// Runs the built kavro-tag as operators do, in a scratch folder that holds a
// copy of a real built binary (the tool itself) to stamp.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/channel_tag.h"
#include "app/launcher_settings.h"
#include "app/tag_fixture.h"
#include "platform/afx/file.h"
#include "platform/core/utf.h"
#include "platform/shell/sandbox_home.h"

namespace kavro::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class KavroTagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary = dir.path() / "client.bin";
    std::filesystem::copy_file(KAVRO_TAG_TOOL, binary);
    std::filesystem::permissions(binary, std::filesystem::perms(0750));
  }

  // Runs the tool with the arguments (each quoted for the shell), after the
  // shell commands in `prefix`.
  ToolRun Tool(const std::vector<std::string>& arguments, const std::string& prefix = "") const {
    std::string command = prefix + "LC_ALL=C '" + KAVRO_TAG_TOOL + "'";
    for (const auto& argument : arguments) {
      std::string quoted = "'";
      for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      command += " " + quoted + "'";
    }
    const std::filesystem::path out = dir.path() / "stdout", err = dir.path() / "stderr";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
  }

  // The client's reader on the file.
  static ChannelTagFields ClientRead(const std::filesystem::path& path) {
    CFile file;
    EXPECT_TRUE(file.Open(platform::FromUtf8(path.string()).c_str(), CFile::modeRead | CFile::shareDenyNone));
    return SplitChannelTagText(ReadChannelTag(file));
  }

  ScratchDir dir;
  std::filesystem::path binary;
};

}  // namespace kavro::testing
