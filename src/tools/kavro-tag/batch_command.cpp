/*
 * Runs the stamp-batch command: it checks the options, reads the whole channel list and loads the
 * executable once, then writes one stamped copy per CSV row. A row that fails a check, or whose
 * write throws, is reported by file and line and counted, and the loop goes on. The exit status is
 * kExitError when any row failed. The record at the end ties the name, help and options to
 * RunStampBatch.
 */
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "tools/kavro-tag/commands.h"
#include "tools/kavro-tag/csv.h"
#include "tools/kavro-tag/tag_image.h"

namespace kavro::tag {
namespace {

constexpr std::size_t kColumns = 4;  // url, spid, shortcut, output name

// An output name must stay inside the output folder.
bool IsPlainFileName(const std::string& name) {
  // Rejects an empty name, "." and "..", any name containing a slash and any with an embedded NUL
  // byte.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsHeader(const CsvRow& row) { return row.fields.size() == kColumns && row.fields[0] == "url"; }

int RunStampBatch(const ParsedOptions& options) {
  const std::optional<std::string> channels_path = options.Value("--channels");
  const std::optional<std::string> out_dir = options.Value("--out-dir");
  if (!channels_path) return UsageError(kStampBatchCommand, "--channels is required");
  if (!out_dir) return UsageError(kStampBatchCommand, "--out-dir is required");
  if (options.operands.size() != 1) {
    return UsageError(kStampBatchCommand,
                      "expected one input file, found " + std::to_string(options.operands.size()) + " file names");
  }
  const std::string& in = options.operands[0];
  const bool replace = options.Has("--replace");

  std::ifstream channels_file(*channels_path, std::ios::binary);
  if (!channels_file) {
    ReportError(*channels_path, ErrorText(errno));
    return kExitError;
  }
  // The file is read in binary, so CR bytes reach ParseCsv, which drops those that come before LF.
  const std::string channels((std::istreambuf_iterator<char>(channels_file)), std::istreambuf_iterator<char>());

  // The executable is read once for all rows.
  std::optional<TagImage> image;
  try {
    image = TagImage::Load(in);
  } catch (const ToolError& error) {
    ReportError(in, error.message);
    return kExitError;
  }
  // Without --replace, an image that already holds a tag stops the command before any copy is
  // written.
  if (image->MarkerOffset()) {
    if (!replace) {
      ReportError(in, "already holds a channel tag; use --replace to replace it in the copies");
      return kExitError;
    }
    image->DropTag();
  }

  int failed = 0;
  std::set<std::string> written;
  const auto rows = ParseCsv(channels);
  for (const CsvRow& row : rows) {
    // Since rows is a vector, comparing addresses finds its first element. Blank lines are already
    // gone from rows, so a header that follows them is still skipped.
    if (&row == &rows.front() && IsHeader(row)) continue;
    const std::string where = *channels_path + ":" + std::to_string(row.line);
    const auto fail = [&](const std::string& message) {
      ReportError(where, message);
      ++failed;
    };
    if (!row.error.empty()) {
      fail(row.error);
      continue;
    }
    if (row.fields.size() != kColumns) {
      fail("expected 4 fields (url, spid, shortcut, output name), found " + std::to_string(row.fields.size()));
      continue;
    }
    const std::string& name = row.fields[3];
    if (!IsPlainFileName(name)) {
      fail("the output name '" + name + "' is not a plain file name");
      continue;
    }
    // The name is claimed before the write, so a later row with the same name is rejected even
    // when this row's write failed.
    if (!written.insert(name).second) {
      fail("the output name '" + name + "' is used by an earlier row");
      continue;
    }
    // An empty spid or shortcut stays nullopt and is left out of the tag; the url is passed as it
    // is, empty or not.
    ChannelFields fields{row.fields[0], std::nullopt, std::nullopt};
    if (!row.fields[1].empty()) fields.spid = row.fields[1];
    if (!row.fields[2].empty()) fields.shortcut = row.fields[2];
    try {
      WriteStampedCopy(*out_dir + "/" + name, image->bytes(), BuildTagFor(fields), image->mode());
    } catch (const ToolError& error) {
      fail(error.message);
    }
  }
  return failed == 0 ? kExitOk : kExitError;
}

}  // namespace

const Command kStampBatchCommand{
    "stamp-batch",
    "write one stamped copy of an executable per row of a channel list",
    R"(Usage: kavro-tag stamp-batch --channels FILE.csv --out-dir DIR [--replace] IN

Writes one copy of the executable IN per row of FILE.csv into DIR, each
carrying that row's channel tag, as "kavro-tag stamp" would. IN is read
once.

FILE.csv holds comma-separated values in UTF-8, one channel per row:
  url,spid,shortcut,output name
Fields in double quotes may hold commas, line breaks and doubled quotes. An
empty spid or shortcut leaves that field out of the tag. A first row that
starts with "url" and has four fields is taken as a header. The output name
must be a plain file name (no "/"), used by one row only.

A bad row is reported with its line number and the other rows are still
written; each copy appears whole or not at all.

Options:
  --channels FILE.csv  the channel list (required)
  --out-dir DIR        the folder the copies are written to (required)
  --replace            IN may already hold a tag: it is dropped in the copies
  -h, --help           show this help

Exit status: 0 when every row was written, 2 otherwise.
)",
    {{"--channels", true}, {"--out-dir", true}, {"--replace", false}},
    RunStampBatch,
};

}  // namespace kavro::tag
