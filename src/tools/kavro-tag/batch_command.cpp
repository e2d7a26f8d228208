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
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool IsHeader(const CsvRow& row) { return row.fields.size() == kColumns && row.fields[0] == "url"; }

}  // namespace

int RunStampBatch(const std::vector<std::string>& arguments) {
  std::string channels_path, out_dir, in;
  bool replace = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if ((argument == "--channels" || argument == "--out-dir") && i + 1 >= arguments.size()) {
      ReportError("stamp-batch", argument + " needs a value");
      return kExitError;
    }
    if (argument == "--channels") {
      channels_path = arguments[++i];
    } else if (argument == "--out-dir") {
      out_dir = arguments[++i];
    } else if (argument == "--replace") {
      replace = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      ReportError("stamp-batch", "unknown option '" + argument + "' (see kavro-tag --help)");
      return kExitError;
    } else if (in.empty()) {
      in = argument;
    } else {
      ReportError("stamp-batch", "more than one input file");
      return kExitError;
    }
  }
  if (channels_path.empty() || out_dir.empty() || in.empty()) {
    ReportError("stamp-batch", "usage: kavro-tag stamp-batch --channels FILE.csv --out-dir DIR [--replace] IN");
    return kExitError;
  }

  std::ifstream channels_file(channels_path, std::ios::binary);
  if (!channels_file) {
    ReportError(channels_path, ErrorText(errno));
    return kExitError;
  }
  const std::string channels((std::istreambuf_iterator<char>(channels_file)), std::istreambuf_iterator<char>());

  // The executable is read once for all rows.
  std::optional<TagImage> image;
  try {
    image = TagImage::Load(in);
  } catch (const ToolError& error) {
    ReportError(in, error.message);
    return kExitError;
  }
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
    if (&row == &rows.front() && IsHeader(row)) continue;
    const std::string where = channels_path + ":" + std::to_string(row.line);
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
    if (!written.insert(name).second) {
      fail("the output name '" + name + "' is used by an earlier row");
      continue;
    }
    ChannelFields fields{row.fields[0], std::nullopt, std::nullopt};
    if (!row.fields[1].empty()) fields.spid = row.fields[1];
    if (!row.fields[2].empty()) fields.shortcut = row.fields[2];
    try {
      WriteStampedCopy(out_dir + "/" + name, image->bytes(), BuildTagFor(fields), image->mode());
    } catch (const ToolError& error) {
      fail(error.message);
    }
  }
  return failed == 0 ? kExitOk : kExitError;
}

}  // namespace kavro::tag
