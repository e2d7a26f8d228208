// Feeds arbitrary file contents to the channel-tag reader the way the client
// reads its executable (a CFile on a real file), and checks the fast marker
// search, at every vector width this processor runs, against the byte-by-byte
// scan it stands for.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/channel_tag.h"
#include "app/channel_tag_format.h"
#include "app/launcher_settings.h"
#include "platform/core/utf.h"

namespace {

std::int32_t ReferenceFind(const BYTE* bytes, std::size_t count, const BYTE* marker) {
  if (count <= kTagMarkerSize) return -1;
  for (std::size_t i = 0; i + kTagMarkerSize + 1 <= count; ++i) {
    if (std::equal(marker, marker + kTagMarkerSize, bytes + i)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// One in-memory file, rewritten for each input and opened by path as the
// client opens its executable.
const std::u16string& InputFile() {
  static const std::u16string path = [] {
    const int fd = memfd_create("channel-tag-input", 0);
    if (fd < 0) std::abort();
    return kavro::platform::FromUtf8("/proc/self/fd/" + std::to_string(fd));
  }();
  return path;
}

int InputDescriptor() {
  static const int fd = std::stoi(kavro::platform::ToUtf8(InputFile()).substr(std::string("/proc/self/fd/").size()));
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TagMarker marker = AssembleTagMarker();
  const std::int32_t expected = ReferenceFind(data, size, marker.data());
  if (FindTagMarker(data, size, marker.data()) != expected) std::abort();
  for (const auto width : {MarkerSearchWidth::kWord, MarkerSearchWidth::kAvx2, MarkerSearchWidth::kAvx512}) {
    if (MarkerSearchRunsHere(width) && FindTagMarkerWith(width, data, size, marker.data()) != expected) std::abort();
  }

  const int fd = InputDescriptor();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  CFile file;
  if (!file.Open(InputFile().c_str(), CFile::modeRead | CFile::shareDenyNone)) std::abort();
  const CString text = ReadChannelTag(file);
  if (ReadChannelTagBy(TagScan::kReadInChunks, file) != text) std::abort();  // mapped or read, one answer
  const ChannelTagFields fields = SplitChannelTagText(text);
  if (fields.loginPageUrl.GetLength() > text.GetLength()) std::abort();
  if (fields.spidKeyFound && !fields.spid.IsEmpty()) PortalLinksFor(fields.spid);
  return 0;
}
