// `cmake --install --prefix` into a scratch folder: every file in its usual
// place and nothing else, a Desktop Entry and metadata that desktops accept
// and that name the client's own window class and icon, manual pages that
// render, and installed programs that run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/core/app_identity.h"
#include "platform/shell/platform_paths.h"

namespace fs = std::filesystem;

namespace {

// Result of Run: the shell's exit code, or -1 when the command did not exit normally, and
// everything it printed.
struct CommandRun {
  int status = -1;
  std::string output;  // standard output and error together
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Wraps text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Turns each UTF-16 unit into one char, so it suits ASCII names only.
std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The value of KEY in a Desktop Entry's main group.
std::string EntryValue(const std::string& entry, const std::string& key) {
  // Returns the rest of the first line anywhere in the text that starts with KEY=, or an empty
  // string when no line does.
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return {};
}

// Width and height from a PNG's header.
std::pair<unsigned, unsigned> PngSize(const fs::path& path) {
  const std::string png = ReadText(path);
  // A file under 24 bytes, or one without PNG at bytes 1 to 3 of the signature, gives 0 by 0,
  // which fails every size check.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  // Reads a big-endian 32-bit word. The IHDR width sits at byte 16 and the height at byte 20,
  // after the 8-byte signature and the chunk's length and type.
  const auto word = [&](std::size_t at) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(png[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class InstallLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in the buffer in place and creates the folder, so
    // scratch is read from pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "kavro-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch = pattern;
    prefix = scratch / "usr";
    // Each test installs the build afresh into its own prefix. A failed install stops the test and
    // shows cmake's output.
    const CommandRun install = Run(std::string(Quoted(KAVRO_CMAKE_COMMAND)) + " --install " + Quoted(KAVRO_BUILD_DIR) +
                                   " --prefix " + Quoted(prefix.string()));
    ASSERT_EQ(install.status, 0) << install.output;
  }
  void TearDown() override {
    // Errors are collected in the error code, so a failed cleanup does not throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }

  CommandRun Run(const std::string& command) const {
    const fs::path output = scratch / "output";
    // Output goes to one file in the scratch folder, and each call truncates it, so only the
    // latest command's text is read back.
    const int raw = std::system((command + " >" + Quoted(output.string()) + " 2>&1").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(output)};
  }

  fs::path scratch;
  fs::path prefix;
  // Paths relative to the prefix, built by joining the configured app id with the literal
  // suffixes.
  const std::string icon = Ascii(kavro::platform::kIconName);
  const fs::path entry = fs::path("share/applications") / KAVRO_APP_ID ".desktop";
  const fs::path metainfo = fs::path("share/metainfo") / KAVRO_APP_ID ".metainfo.xml";
};

}  // namespace

TEST_F(InstallLayoutTest, EveryFileLandsInItsUsualPlaceAndNothingElse) {
  const std::set<std::string> programs = {"bin/kavro", "bin/kavro-tag", "bin/kavro-demo-site"};
  std::set<std::string> expected = programs;
  expected.insert({entry.string(), metainfo.string(), "share/man/man1/kavro.1.gz", "share/man/man1/kavro-tag.1.gz",
                   "share/man/man1/kavro-demo-site.1.gz", "share/doc/kavro/copyright", "share/doc/kavro/changelog.gz",
                   "share/icons/hicolor/scalable/apps/" + icon + ".svg"});
  // Every hicolor size the install must provide, checked both for the file and for the picture's
  // own dimensions.
  const unsigned sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
  for (unsigned size : sizes) {
    expected.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + icon +
                    ".png");
  }

  std::set<std::string> installed;
  // Directories are skipped, so the set comparison fails on any missing or extra file but ignores
  // empty folders.
  for (const auto& file : fs::recursive_directory_iterator(prefix)) {
    if (!file.is_directory()) installed.insert(fs::relative(file.path(), prefix).string());
  }
  EXPECT_EQ(installed, expected);

  for (const std::string& program : programs) {
    const fs::perms mode = fs::status(prefix / program).permissions();
    // Each program must be executable by other users too, not only by its owner.
    EXPECT_EQ(mode & fs::perms::others_exec, fs::perms::others_exec) << program;
  }
  // Each picture is as large as its folder says: desktops pick by folder.
  for (unsigned size : sizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(PngSize(prefix / "share/icons/hicolor" / folder / "apps" / (icon + ".png")), std::pair(size, size))
        << folder;
  }
  const std::string svg = ReadText(prefix / "share/icons/hicolor/scalable/apps" / (icon + ".svg"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The scalable icon must be real SVG drawn on a 64 by 64 canvas.
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
}

TEST_F(InstallLayoutTest, DesktopEntryIsValidAndNamesTheClientsWindowClassAndIcon) {
  const CommandRun validate = Run("desktop-file-validate " + Quoted((prefix / entry).string()));
  EXPECT_EQ(validate.status, 0) << validate.output;
  // Empty output means that warnings fail the test as well, not only errors.
  EXPECT_EQ(validate.output, "");

  const std::string text = ReadText(prefix / entry);
  // Docks and taskbars tie the client's windows to this entry by their class.
  EXPECT_EQ(EntryValue(text, "StartupWMClass"), kavro::platform::kDesktopWindowClass);
  // The same icon name as the launchers the client writes itself.
  EXPECT_EQ(EntryValue(text, "Icon"), icon);
  const std::string exec = EntryValue(text, "Exec");
  // The program is the Exec value up to its first space. With no space, find gives npos and the
  // whole value is used, so Exec=kavro %u checks bin/kavro.
  EXPECT_TRUE(fs::exists(prefix / "bin" / exec.substr(0, exec.find(' ')))) << exec;

  const std::string component = ReadText(prefix / metainfo);
  EXPECT_NE(component.find("<id>" KAVRO_APP_ID "</id>"), std::string::npos);
  EXPECT_NE(component.find("<launchable type=\"desktop-id\">" + entry.filename().string() + "</launchable>"),
            std::string::npos);
  EXPECT_NE(component.find("<release version=\"" KAVRO_VERSION "\""), std::string::npos);
  EXPECT_NE(component.find("<screenshot type=\"default\">"), std::string::npos);
}

TEST_F(InstallLayoutTest, ManualPagesRenderWithoutWarningsAndCoverTheTool) {
  for (const char* page : {"kavro.1.gz", "kavro-tag.1.gz", "kavro-demo-site.1.gz"}) {
    const fs::path path = prefix / "share/man/man1" / page;
    // -ww turns on all groff warnings and -z discards the formatted page, so any text that reaches
    // the output is a diagnostic.
    const CommandRun render = Run("gzip -dc " + Quoted(path.string()) + " | groff -man -ww -z -Tutf8");
    EXPECT_EQ(render.status, 0) << page;
    EXPECT_EQ(render.output, "") << page;
  }
  const CommandRun tag_page =
      Run("gzip -dc " + Quoted((prefix / "share/man/man1/kavro-tag.1.gz").string()) + " | groff -man -Tascii -P-cbou");
  ASSERT_EQ(tag_page.status, 0);
  // -P-cbou asks the terminal driver for plain characters without bold, underline or overstriking,
  // so each topic can be found as written.
  for (const char* topic :
       {"stamp --url", "read [--json]", "stamp-batch --channels", "--help", "--version", "EXIT STATUS", "EXAMPLES"}) {
    EXPECT_NE(tag_page.output.find(topic), std::string::npos) << topic;
  }
}

TEST_F(InstallLayoutTest, InstalledProgramsRunFromTheirPlace) {
  const std::string tool = Quoted((prefix / "bin/kavro-tag").string());
  const CommandRun version = Run(tool + " --version");
  EXPECT_EQ(version.status, 0);
  // The whole output must be exactly this one line.
  EXPECT_EQ(version.output, "kavro-tag " KAVRO_VERSION "\n");

  // The installed client carries the configured channel's tag, or none.
  const CommandRun read = Run(tool + " read " + Quoted((prefix / "bin/kavro").string()));
  const std::string channel = KAVRO_INSTALL_CHANNEL_URL;
  // With no channel configured, the client carries no tag and read must exit with 1. Otherwise its
  // output must name the channel as the login page.
  if (channel.empty()) {
    EXPECT_EQ(read.status, 1) << read.output;
  } else {
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("loginPageUrl: " + channel + "\n"), std::string::npos) << read.output;
  }
}
