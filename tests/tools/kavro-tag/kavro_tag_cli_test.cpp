// The tool's command line as scripts and operators rely on it: help and
// version on standard output with status 0, errors on standard error with
// status 2, and a stamp that fails leaves no file behind.
#include <unistd.h>

#include <fstream>
#include <set>

#include "tools/kavro-tag/tool_fixture.h"

using kavro::testing::KavroTagTest;
using kavro::testing::ReadFile;
using kavro::testing::ToolRun;
namespace fs = std::filesystem;

namespace {

// Collects the names of the entries directly inside `folder`, without descending into subfolders.
// Comparing the set before and after a failed stamp shows any file the tool left behind, including
// a temporary one.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

}  // namespace

TEST_F(KavroTagTest, HelpForTheToolAndEachCommandGoesToStandardOutput) {
  struct Case {
    std::vector<std::string> arguments;
    std::string usage;  // how the help starts
  };
  const Case cases[] = {
      {{"--help"}, "Usage: kavro-tag COMMAND"},
      {{"-h"}, "Usage: kavro-tag COMMAND"},
      {{"help"}, "Usage: kavro-tag COMMAND"},
      {{"stamp", "--help"}, "Usage: kavro-tag stamp --url URL"},
      {{"stamp", "--url", "http://a/", "in", "-h"}, "Usage: kavro-tag stamp --url URL"},
      {{"help", "stamp"}, "Usage: kavro-tag stamp --url URL"},
      {{"read", "--help"}, "Usage: kavro-tag read [--json] FILE"},
      {{"stamp-batch", "--help"}, "Usage: kavro-tag stamp-batch --channels FILE.csv"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.arguments);
    // A failure is labelled with the last argument, which is the help request in every case.
    EXPECT_EQ(run.status, 0) << c.arguments.back();
    EXPECT_TRUE(run.out.starts_with(c.usage)) << run.out;
    EXPECT_EQ(run.err, "") << c.arguments.back();
  }
  // The tool's help names every command.
  const std::string help = Tool({"--help"}).out;
  // Each name is looked up after a newline and two spaces, with its trailing space. That space
  // keeps "stamp" from matching the start of "stamp-batch".
  for (const char* command : {"stamp ", "read ", "stamp-batch "}) {
    EXPECT_NE(help.find("\n  " + std::string(command)), std::string::npos) << command;
  }

  const ToolRun version = Tool({"--version"});
  EXPECT_EQ(version.status, 0);
  // `KAVRO_VERSION` is joined to the literals at compile time, so the whole first line must match
  // exactly, newline included.
  EXPECT_EQ(version.out, "kavro-tag " KAVRO_VERSION "\n");
}

TEST_F(KavroTagTest, BadCommandLinesFailOnStandardErrorWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // `in` is the real copied binary, so each case fails on its arguments and not on the file. `out`
  // is shared by the cases, and no case may create it.
  const std::string in = binary.string(), out = (dir.path() / "out").string();
  const Case cases[] = {
      {{}, "Usage: kavro-tag COMMAND"},
      {{"frobnicate"}, "kavro-tag: frobnicate: unknown command"},
      {{"--frobnicate"}, "kavro-tag: --frobnicate: unknown option"},
      {{"help", "frobnicate"}, "kavro-tag: frobnicate: unknown command"},
      {{"stamp", in, out}, "kavro-tag: stamp: --url is required\nTry 'kavro-tag stamp --help'"},
      {{"stamp", "--url", "http://a/", in}, "kavro-tag: stamp: expected the input and the output file"},
      {{"stamp", in, out, "--url"}, "kavro-tag: stamp: option '--url' needs a value"},
      {{"stamp", "--url", "http://a/", "--replace=yes", in, out}, "option '--replace' takes no value"},
      {{"stamp", "--colour", "red", "--url", "http://a/", in, out}, "unknown option '--colour'"},
      {{"read", in, out}, "kavro-tag: read: expected one file name, found 2\nTry 'kavro-tag read --help'"},
      {{"stamp-batch", "--channels", "c.csv", in}, "kavro-tag: stamp-batch: --out-dir is required"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.arguments);
    // With no arguments there is nothing to name, so the label becomes "(none)".
    const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.out, "") << line;
    // Messages are matched as substrings, so some cases check only the tail of the line, such as
    // "unknown option '--colour'".
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Several cases name both an input and `out`, and none of them may have written it.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(KavroTagTest, OptionsTakeTheirValueAfterAnEqualsSignAndMayFollowTheFiles) {
  // "--" lets a file name start with a dash.
  const fs::path out = dir.path() / "-kavro-9";
  // The URL's value itself holds an '=' (`?k=v`) and must still read back whole. Placing "--"
  // before the output name makes "-kavro-9" a file rather than an option.
  const ToolRun stamp = Tool({"stamp", binary.string(), "--url=http://a/?k=v", "--spid=9", "--", out.string()});
  ASSERT_EQ(stamp.status, 0) << stamp.err;
  const auto fields = ClientRead(out);
  EXPECT_EQ(fields.loginPageUrl.str(), u"http://a/?k=v");
  EXPECT_EQ(fields.spid.str(), u"9");
  // No `--shortcut` was given, so the reader finds no such key at all.
  EXPECT_FALSE(fields.shortCutNameKeyFound);
}

TEST_F(KavroTagTest, AStampThatFailsLeavesNoFileBehindAndAnOldOutputAsItWas) {
  const fs::path folder = dir.path() / "channels";
  fs::create_directory(folder);
  const fs::path kept = folder / "kavro-kept";
  // This is the earlier output that the last disk-full case writes over. It must keep this exact
  // text afterwards.
  std::ofstream(kept) << "the copy of an earlier run";
  fs::create_directory(folder / "a-folder");

  // Writing stops part-way through the copy: files may grow to 32 KiB only,
  // and the signal that would end the tool for it is ignored.
  const std::string short_of_space = "trap '' XFSZ; ulimit -f 64; ";
  struct Case {
    const char* what;
    fs::path out;
    std::string prefix;
  };
  std::vector<Case> cases = {
      {"the output is a folder", folder / "a-folder", ""},
      {"the output's folder is missing", folder / "missing" / "kavro", ""},
      {"the disk fills up", folder / "kavro-new", short_of_space},
      {"the disk fills up over an earlier copy", kept, short_of_space},
  };
  // Folder permissions bind everybody but the superuser.
  if (::geteuid() != 0) {
    fs::create_directory(folder / "read-only");
    fs::permissions(folder / "read-only", fs::perms(0555));
    cases.push_back({"the output's folder is read-only", folder / "read-only" / "kavro", ""});
  }
  // The snapshot is taken after every fixture entry exists, so only entries created by the tool
  // can change it.
  const std::set<std::string> before = Names(folder);
  for (const Case& c : cases) {
    const ToolRun run = Tool({"stamp", "--url", "http://a/", binary.string(), c.out.string()}, c.prefix);
    EXPECT_EQ(run.status, 2) << c.what;
    // The error line must start with the tool's name and the output path, followed by ": ".
    EXPECT_NE(run.err.find("kavro-tag: " + c.out.string() + ": "), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(Names(folder), before) << c.what;  // no output, no temporary file
  }
  // The tool must not put anything inside the folder that was given as the output.
  EXPECT_TRUE(fs::is_empty(folder / "a-folder"));
  // The disk-full run over `kept` must leave the earlier copy intact rather than overwrite it
  // part-way.
  EXPECT_EQ(ReadFile(kept), "the copy of an earlier run");
}
