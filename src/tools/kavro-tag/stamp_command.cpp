#include <filesystem>
#include <optional>

#include "tools/kavro-tag/commands.h"
#include "tools/kavro-tag/tag_image.h"

namespace kavro::tag {

int RunStamp(const std::vector<std::string>& arguments) {
  ChannelFields fields;
  bool have_url = false;
  bool replace = false;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool takes_value = argument == "--url" || argument == "--spid" || argument == "--shortcut";
    if (takes_value && i + 1 >= arguments.size()) {
      ReportError("stamp", argument + " needs a value");
      return kExitError;
    }
    if (argument == "--url") {
      fields.url = arguments[++i];
      have_url = true;
    } else if (argument == "--spid") {
      fields.spid = arguments[++i];
    } else if (argument == "--shortcut") {
      fields.shortcut = arguments[++i];
    } else if (argument == "--replace") {
      replace = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      ReportError("stamp", "unknown option '" + argument + "' (see kavro-tag --help)");
      return kExitError;
    } else {
      files.push_back(argument);
    }
  }
  if (!have_url || files.size() != 2) {
    ReportError("stamp", "usage: kavro-tag stamp --url URL [--spid ID] [--shortcut NAME] [--replace] IN OUT");
    return kExitError;
  }
  const std::string& in = files[0];
  const std::string& out = files[1];

  std::vector<BYTE> tag;
  try {
    tag = BuildTagFor(fields);
  } catch (const ToolError& error) {
    ReportError("stamp", error.message);
    return kExitError;
  }
  std::optional<TagImage> image;
  try {
    image = TagImage::Load(in);
  } catch (const ToolError& error) {
    ReportError(in, error.message);
    return kExitError;
  }
  if (image->MarkerOffset()) {
    if (!replace) {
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

}  // namespace kavro::tag
