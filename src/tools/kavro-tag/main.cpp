// kavro-tag: stamps the channel tag that configures one distribution channel
// of the client onto a copy of its executable, and reads it back with the
// client's own reader.
#include <iostream>
#include <string>
#include <vector>

#include "tools/kavro-tag/commands.h"

namespace {

constexpr char kHelp[] = R"(Usage:
  kavro-tag stamp --url URL [--spid ID] [--shortcut NAME] [--replace] IN OUT
  kavro-tag read [--json] FILE
  kavro-tag stamp-batch --channels FILE.csv --out-dir DIR [--replace] IN

A channel tag tells the client, per distribution channel, which login page to
show (--url), the channel id appended to the portal addresses (--spid) and the
name of the shortcuts it creates (--shortcut; "no" creates none). Without
--spid or --shortcut the tag leaves that field out.

stamp        writes OUT: a copy of IN, with IN's permissions, carrying one tag.
             IN is refused if it already holds a tag, unless --replace, which
             drops the old tag first. OUT appears whole or not at all.
read         prints the tag's fields and the four portal addresses exactly as
             the client computes them. Exit status 0 with a tag, 1 without one,
             2 when the file cannot be read.
stamp-batch  one stamped copy of IN per row of FILE.csv (UTF-8): url, spid,
             shortcut, output name; an empty spid or shortcut leaves the field
             out; a first row "url,spid,shortcut,..." is taken as a header. IN is
             read once. A bad row is reported with its line number and the
             other rows are still written; the exit status is then 2.

Texts are written in the locale's character set (UTF-8 under the plain C
locale), as the client reads them.
)";

}  // namespace

namespace kavro::tag {

void ReportError(const std::string& where, const std::string& message) {
  std::cerr << "kavro-tag: " << where << ": " << message << "\n";
}

}  // namespace kavro::tag

int main(int argc, char** argv) {
  using namespace kavro::tag;
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (all.empty() || all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
    std::cout << kHelp;
    return all.empty() ? kExitError : kExitOk;
  }
  const std::vector<std::string> rest(all.begin() + 1, all.end());
  for (const auto& argument : rest) {
    if (argument == "--help" || argument == "-h") {
      std::cout << kHelp;
      return kExitOk;
    }
  }
  if (all[0] == "stamp") return RunStamp(rest);
  if (all[0] == "read") return RunRead(rest);
  if (all[0] == "stamp-batch") return RunStampBatch(rest);
  ReportError(all[0], "unknown command (see kavro-tag --help)");
  return kExitError;
}
