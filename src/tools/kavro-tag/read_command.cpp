#include <iostream>

#include "app/channel_tag.h"
#include "app/launcher_settings.h"
#include "platform/afx/file.h"
#include "platform/core/utf.h"
#include "tools/kavro-tag/commands.h"
#include "tools/kavro-tag/tag_image.h"

namespace kavro::tag {
namespace {

std::string JsonString(const CString& text) {
  std::string out = "\"";
  for (const char c : platform::ToUtf8(text.view())) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char* const kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int RunRead(const std::vector<std::string>& arguments) {
  bool json = false;
  std::string path;
  for (const auto& argument : arguments) {
    if (argument == "--json") {
      json = true;
    } else if (path.empty() && (argument.empty() || argument[0] != '-' || argument == "-")) {
      path = argument;
    } else {
      ReportError("read", "unexpected argument '" + argument + "' (see kavro-tag --help)");
      return kExitError;
    }
  }
  if (path.empty()) {
    ReportError("read", "no file given (see kavro-tag --help)");
    return kExitError;
  }

  // The client's own reader on the file, then its own field split and
  // portal addresses; the message boxes of the client's load are not used.
  CString text;
  try {
    CFile file;
    CFileException error;
    if (!file.Open(platform::FromUtf8(path).c_str(), CFile::modeRead | CFile::shareDenyNone, &error)) {
      ReportError(path, ErrorText(error.m_lOsError));
      return kExitError;
    }
    text = ReadChannelTag(file);
  } catch (const CFileException& error) {
    ReportError(path, ErrorText(error.m_lOsError));
    return kExitError;
  }
  const ChannelTagFields fields = SplitChannelTagText(text);
  PortalLinks portal;
  if (fields.spidKeyFound && !fields.spid.IsEmpty()) portal = PortalLinksFor(fields.spid);

  const std::pair<const char*, const CString*> values[] = {
      {"loginPageUrl", &fields.loginPageUrl}, {"spid", &fields.spid},
      {"shortCutName", &fields.shortCutName}, {"payUrl", &portal.payUrl},
      {"homeUrl", &portal.homeUrl},           {"forumUrl", &portal.forumUrl},
      {"serviceUrl", &portal.serviceUrl},
  };
  if (json) {
    std::cout << "{\"tagged\": " << (text.IsEmpty() ? "false" : "true");
    for (const auto& [name, value] : values) std::cout << ", \"" << name << "\": " << JsonString(*value);
    std::cout << "}\n";
  } else {
    for (const auto& [name, value] : values) std::cout << name << ": " << platform::ToUtf8(value->view()) << "\n";
  }
  if (text.IsEmpty()) {
    if (!json) std::cerr << "kavro-tag: " << path << ": no channel tag\n";
    return kExitNoTag;
  }
  return kExitOk;
}

}  // namespace kavro::tag
