// Runs the built kavro-tag as operators do, on copies of a real built binary
// (the tool itself), and checks the results with the client's own reader.
#include <algorithm>
#include <fstream>

#include "app/channel_tag_format.h"
#include "tools/kavro-tag/tool_fixture.h"

using kavro::testing::KavroTagTest;
using kavro::testing::ReadFile;
using kavro::testing::ToolRun;
namespace fs = std::filesystem;

// The shortcut holds non-ASCII characters. It must come back from the client's reader as the same
// UTF-16 text.
TEST_F(KavroTagTest, StampedBinaryReadsBackWithTheClientsReader) {
  const fs::path out = dir.path() / "kavro-channel7";
  ToolRun stamp = Tool({"stamp", "--url", "http://127.0.0.1:8000/login?x=1", "--spid", "77", "--shortcut",
                        "快玩 Online", binary.string(), out.string()});
  ASSERT_EQ(stamp.status, 0) << stamp.err;

  const auto fields = ClientRead(out);
  EXPECT_EQ(fields.loginPageUrl.str(), u"http://127.0.0.1:8000/login?x=1");
  EXPECT_EQ(fields.spid.str(), u"77");
  EXPECT_EQ(fields.shortCutName.str(), u"快玩 Online");
  // A copy of the image, the tag behind it, the input's permissions.
  const std::string original = ReadFile(binary), stamped = ReadFile(out);
  // The output begins with every byte of the input, so the tag is only added after the image.
  EXPECT_EQ(stamped.substr(0, original.size()), original);
  // `SetUp` gave the input mode 0750, and the output must carry the same mode.
  EXPECT_EQ(fs::status(out).permissions(), fs::perms(0750));

  // The read output also lists the four portal links the client derives from the spid "77". They
  // follow the three stamped fields as "name: value" lines in UTF-8.
  const PortalLinks portal = PortalLinksFor(u"77");
  ToolRun read = Tool({"read", out.string()});
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.out, "loginPageUrl: http://127.0.0.1:8000/login?x=1\nspid: 77\nshortCutName: 快玩 Online\npayUrl: " +
                          kavro::platform::ToUtf8(portal.payUrl.view()) +
                          "\nhomeUrl: " + kavro::platform::ToUtf8(portal.homeUrl.view()) +
                          "\nforumUrl: " + kavro::platform::ToUtf8(portal.forumUrl.view()) +
                          "\nserviceUrl: " + kavro::platform::ToUtf8(portal.serviceUrl.view()) + "\n");
  ToolRun json = Tool({"read", "--json", out.string()});
  EXPECT_EQ(json.status, 0);
  // The JSON is checked as a substring, with "tagged" coming first and then the fields in stamp
  // order.
  EXPECT_NE(json.out.find("\"tagged\": true, \"loginPageUrl\": \"http://127.0.0.1:8000/login?x=1\", \"spid\": \"77\""),
            std::string::npos)
      << json.out;
}

// Status 1 means the file has no tag. Status 2 covers a missing file (with the system's error
// text), a folder, a missing file argument and an unknown command. Help exits 0.
TEST_F(KavroTagTest, ReadExitStatusTellsTagNoTagAndError) {
  EXPECT_EQ(Tool({"read", binary.string()}).status, 1);
  const ToolRun missing = Tool({"read", (dir.path() / "missing").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find((dir.path() / "missing").string() + ": No such file or directory"), std::string::npos)
      << missing.err;
  EXPECT_EQ(Tool({"read", dir.path().string()}).status, 2);
  EXPECT_EQ(Tool({"read"}).status, 2);
  EXPECT_EQ(Tool({"frobnicate"}).status, 2);
  const ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("stamp-batch"), std::string::npos);
}

TEST_F(KavroTagTest, AnAlreadyTaggedInputIsRefusedUnlessReplaced) {
  const fs::path once = dir.path() / "once", twice = dir.path() / "twice";
  ASSERT_EQ(Tool({"stamp", "--url", "http://old/", "--spid", "1", binary.string(), once.string()}).status, 0);
  // Without `--replace`, a tagged input is refused and `twice` is never created.
  const ToolRun refused = Tool({"stamp", "--url", "http://new/", once.string(), twice.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("already holds a channel tag"), std::string::npos);
  EXPECT_FALSE(fs::exists(twice));

  ASSERT_EQ(Tool({"stamp", "--replace", "--url", "http://new/", once.string(), twice.string()}).status, 0);
  EXPECT_EQ(ClientRead(twice).loginPageUrl.str(), u"http://new/");
  // The old spid "1" is not carried over, so the replaced tag holds only the new fields.
  EXPECT_FALSE(ClientRead(twice).spidKeyFound);
  // The old tag is gone: exactly the image and one new tag.
  const std::u16string text = u"http://new/";
  EXPECT_EQ(fs::file_size(twice), fs::file_size(binary) + kTagHeaderSize + text.size());

  // Even a bare marker in the last ten bytes counts: a tag appended behind it
  // would never be found.
  const fs::path marked = dir.path() / "marked";
  fs::copy_file(binary, marked);
  {
    std::ofstream append(marked, std::ios::binary | std::ios::app);
    const TagMarker marker = AssembleTagMarker();
    // Only the marker is appended, with no header or text after it.
    append.write(reinterpret_cast<const char*>(marker.data()), marker.size());
  }
  EXPECT_EQ(Tool({"stamp", "--url", "http://x/", marked.string(), twice.string()}).status, 2);
}

TEST_F(KavroTagTest, StampRefusesFieldsThatWouldNotReadBack) {
  const fs::path out = dir.path() / "out";
  // The first three cases embed "||" together with a key name, which the reader would take as the
  // start of another field. The fourth holds a byte that is not valid text.
  for (const std::vector<std::string>& fields : std::vector<std::vector<std::string>>{
           {"--url", "http://a/?spid||x"},
           {"--url", "http://a/", "--spid", "7shortCutName||x"},
           {"--url", "http://a/", "--shortcut", "a spid||b"},
           {"--url", "http://a/\xFF"},  // not text in the locale's character set
       }) {
    std::vector<std::string> arguments = {"stamp"};
    arguments.insert(arguments.end(), fields.begin(), fields.end());
    arguments.insert(arguments.end(), {binary.string(), out.string()});
    EXPECT_EQ(Tool(arguments).status, 2) << fields.back();
    // The check runs after every case, so a single leftover file from any of them fails the test.
    EXPECT_FALSE(fs::exists(out));
  }
  // A missing input or an output folder that does not exist: status 2, no file.
  EXPECT_EQ(Tool({"stamp", "--url", "http://a/", (dir.path() / "none").string(), out.string()}).status, 2);
  const ToolRun no_folder = Tool({"stamp", "--url", "http://a/", binary.string(), (dir.path() / "no/out").string()});
  EXPECT_EQ(no_folder.status, 2);
  // The error must name the output path whose folder is missing.
  EXPECT_NE(no_folder.err.find((dir.path() / "no/out").string()), std::string::npos);
}

TEST_F(KavroTagTest, BatchWritesEveryGoodRowAndNamesTheLinesOfBadOnes) {
  const fs::path out_dir = dir.path() / "channels";
  fs::create_directory(out_dir);
  kavro::testing::SandboxHome unused_home;  // keep the tool away from the real home
  const fs::path csv = dir.path() / "channels.csv";
  std::ofstream(csv) << "\xEF\xBB\xBFurl,spid,shortcut,output\r\n"
                        "http://a/login,101,Kavro A,kavro-a\r\n"
                        "\"http://b/login?x=1,2\",,,kavro-b\n"
                        "http://c/login,103\n"
                        "\n"
                        "http://d/login,104,\"Kavro \"\"D\"\"\",../escape\n"
                        "http://e/login,105,no,kavro-a\n"
                        "http://f/login?spid||,106,F,kavro-f\n"
                        "http://g/login,107,G,kavro-g\n";
  const ToolRun batch =
      Tool({"stamp-batch", "--channels", csv.string(), "--out-dir", out_dir.string(), binary.string()});
  // Bad rows set status 2, but every good row is still written.
  EXPECT_EQ(batch.status, 2);
  for (int line : {4, 6, 7, 8}) {
    EXPECT_NE(batch.err.find(csv.string() + ":" + std::to_string(line) + ": "), std::string::npos) << line << "\n"
                                                                                                   << batch.err;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out_dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kavro-a", "kavro-b", "kavro-g"}));
  EXPECT_FALSE(fs::exists(dir.path() / "escape"));

  const auto a = ClientRead(out_dir / "kavro-a");
  EXPECT_EQ(a.loginPageUrl.str(), u"http://a/login");
  EXPECT_EQ(a.spid.str(), u"101");
  EXPECT_EQ(a.shortCutName.str(), u"Kavro A");
  const auto b = ClientRead(out_dir / "kavro-b");
  // The quoted comma stays in the URL. The empty spid and shortcut columns leave those keys out of
  // the tag altogether.
  EXPECT_EQ(b.loginPageUrl.str(), u"http://b/login?x=1,2");
  EXPECT_FALSE(b.spidKeyFound);
  EXPECT_FALSE(b.shortCutNameKeyFound);
  EXPECT_EQ(fs::status(out_dir / "kavro-g").permissions(), fs::perms(0750));
}
