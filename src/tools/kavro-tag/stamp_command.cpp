/*
 * Implements "stamp". It checks the options, builds the tag record from the fields, loads IN,
 * deals with a tag IN already carries, and has OUT written as IN's bytes followed by the new
 * record with IN's permission bits.
 */
#include <optional>

#include "tools/kavro-tag/commands.h"
#include "tools/kavro-tag/tag_image.h"

namespace kavro::tag {
namespace {

int RunStamp(const ParsedOptions& options) {
  const std::optional<std::string> url = options.Value("--url");
  if (!url) return UsageError(kStampCommand, "--url is required");
  if (options.operands.size() != 2) {
    return UsageError(kStampCommand, "expected the input and the output file, found " +
                                         std::to_string(options.operands.size()) + " file names");
  }
  const std::string& in = options.operands[0];
  const std::string& out = options.operands[1];
  // --spid and --shortcut stay absent when not given, which leaves their key out of the text.
  // Given empty, as in "--spid=", they reach BuildTagFor present but empty.
  const ChannelFields fields{*url, options.Value("--spid"), options.Value("--shortcut")};

  std::vector<BYTE> tag;
  try {
    // The tag is built before IN is read, so a bad field is reported under the command's name
    // without any file being opened.
    tag = BuildTagFor(fields);
  } catch (const ToolError& error) {
    ReportError("stamp", error.message);
    return kExitError;
  }
  // Optional so that the image can be assigned inside the try block and used after it.
  std::optional<TagImage> image;
  try {
    image = TagImage::Load(in);
  } catch (const ToolError& error) {
    ReportError(in, error.message);
    return kExitError;
  }
  // With --replace, everything from the first marker on is cut before the copy is written, so OUT
  // carries only the new tag. Without --replace nothing is written.
  if (image->MarkerOffset()) {
    if (!options.Has("--replace")) {
      ReportError(in, "already holds a channel tag (at byte " + std::to_string(*image->MarkerOffset()) +
                          "); use --replace to replace it");
      return kExitError;
    }
    image->DropTag();
  }
  try {
    WriteStampedCopy(out, image->bytes(), tag, image->mode());
  } catch (const ToolError& error) {
    ReportError(out, error.message);
    return kExitError;
  }
  return kExitOk;
}

}  // namespace

// Wires the name, help text and option table to RunStamp. The three options that take a value
// accept it as the next argument or after '='.
const Command kStampCommand{
    "stamp",
    "write a copy of an executable that carries one channel tag",
    R"(Usage: kavro-tag stamp --url URL [--spid ID] [--shortcut NAME] [--replace] IN OUT

Writes OUT: a copy of the executable IN, with IN's permissions, that carries
one channel tag. OUT appears whole or not at all: the copy is written to a
temporary file in OUT's folder and renamed over OUT when complete.

Options:
  --url URL        the login page the client shows (required)
  --spid ID        the channel id appended to the portal addresses; without
                   it the tag has no channel id and no portal address is built
  --shortcut NAME  the name of the shortcuts the client creates; "no" creates
                   none; without it they are named after the executable
  --replace        IN may already hold a tag: it is dropped first (without
                   --replace such an IN is refused)
  -h, --help       show this help

Texts are written in the locale's character set (UTF-8 under the plain C
locale), as the client reads them. A field that holds the key of a later
field ("spid||", "shortCutName||"), or text the locale cannot hold, is
refused.

Exit status: 0 when OUT was written, 2 otherwise (OUT is then untouched).
)",
    {{"--url", true}, {"--spid", true}, {"--shortcut", true}, {"--replace", false}},
    RunStamp,
};

}  // namespace kavro::tag
