/*
 * Implements "read". It opens one file, runs the client's tag reader and field split on it, and
 * prints the fields and the portal addresses as name lines or as one JSON object. Its exit status
 * tells whether a tag was found.
 */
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

int RunRead(const ParsedOptions& options) {
  if (options.operands.size() != 1) {
    return UsageError(kReadCommand, "expected one file name, found " + std::to_string(options.operands.size()));
  }
  const bool json = options.Has("--json");
  const std::string& path = options.operands[0];

  // The client's own reader on the file, then its own field split and
  // portal addresses; the message boxes of the client's load are not used.
  CString text;
  // Open reports its failure through error and its return value, while the reader throws
  // CFileException when a read fails. Both end with exit status 2 and the text of the system
  // error.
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
  // Addresses are built only when the key was present and the id is non-empty, so a text ending in
  // "spid||" leaves all four empty.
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
  // An empty text counts as no tag. That covers a file with no marker, a malformed record and a
  // payload whose text is empty. In JSON mode only the "tagged" field tells this.
  if (text.IsEmpty()) {
    if (!json) std::cerr << "kavro-tag: " << path << ": no channel tag\n";
    return kExitNoTag;
  }
  return kExitOk;
}

}  // namespace

const Command kReadCommand{
    "read",
    "print a file's channel tag as the client reads it",
    R"(Usage: kavro-tag read [--json] FILE

Reads FILE's channel tag with the client's own reader and prints its fields
(loginPageUrl, spid, shortCutName) and the four portal addresses (payUrl,
homeUrl, forumUrl, serviceUrl) exactly as the client computes them, one
"name: value" line each.

Options:
  --json      print one JSON object instead, with "tagged" (true or false)
              and the same fields
  -h, --help  show this help

Exit status: 0 when FILE holds a tag, 1 when it holds none (the fields are
printed empty), 2 when FILE cannot be read.
)",
    {{"--json", false}},
    RunRead,
};

}  // namespace kavro::tag
