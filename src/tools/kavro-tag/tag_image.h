// An executable held in memory while tags are stamped onto copies of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace kavro::tag {

// A tool error: what went wrong, ready to print after the file's name.
struct ToolError {
  std::string message;
};

struct ChannelFields {
  std::string url;
  std::optional<std::string> spid;      // absent: no "spid||" key
  std::optional<std::string> shortcut;  // absent: no "shortCutName||" key
};

class TagImage {
 public:
  // Reads the whole file; throws ToolError.
  static TagImage Load(const std::string& path);

  // Where the first marker starts (anywhere, the last ten bytes included), if
  // the file holds one.
  std::optional<std::size_t> MarkerOffset() const { return m_marker; }
  // Drops everything from the first marker on.
  void DropTag();

  const std::vector<BYTE>& bytes() const { return m_bytes; }
  unsigned mode() const { return m_mode; }

 private:
  std::vector<BYTE> m_bytes;
  std::optional<std::size_t> m_marker;
  unsigned m_mode = 0644;
};

// The tag record for the fields, the text encoded in the locale's character
// set. Throws ToolError when a field holds a key, when the locale cannot hold
// a character, or when the text would not read back as these fields.
std::vector<BYTE> BuildTagFor(const ChannelFields& fields);

// Writes `image` then `tag` to `path` through a temporary file in the same
// folder renamed over it, with permissions `mode`. Throws ToolError.
void WriteStampedCopy(const std::string& path, const std::vector<BYTE>& image, const std::vector<BYTE>& tag,
                      unsigned mode);

// The description of an errno value.
std::string ErrorText(int error_number);

}  // namespace kavro::tag
