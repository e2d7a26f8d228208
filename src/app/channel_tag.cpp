#include "app/channel_tag.h"

#include <cstring>
#include <limits>
#include <memory>

#include "app/channel_tag_format.h"
#include "platform/shell/codepage.h"

namespace {

constexpr ULONGLONG kLargestTaggedFile = std::numeric_limits<std::int32_t>::max();

DWORD LittleEndian32(const BYTE* bytes) {
  return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) | (static_cast<DWORD>(bytes[2]) << 16) |
         (static_cast<DWORD>(bytes[3]) << 24);
}

// The payload bytes up to the first NUL, as UTF-16 from the thread's code page.
CString ConvertTagText(const BYTE* payload_with_terminator) {
  const auto* text = reinterpret_cast<LPCSTR>(payload_with_terminator);
  const int units = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
  if (units <= 1) return CString();  // failed, or nothing but the terminator
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, wide.data(), units) != units) return CString();
  wide.resize(static_cast<std::size_t>(units) - 1);
  return CString(std::move(wide));
}

}  // namespace

std::int32_t FindTagMarker(const BYTE* bytes, std::size_t count, const BYTE* marker) {
  if (count <= kTagMarkerSize) return -1;
  // Start positions 0 to count - 11: the marker must end before the last byte.
  const std::size_t limit = std::min<std::size_t>(count - kTagMarkerSize - 1, std::numeric_limits<std::int32_t>::max());
  // memchr finds candidates for the first byte at memory speed; each is then
  // compared in full, so the first occurrence is the one returned.
  const BYTE* const last = bytes + limit;
  for (const BYTE* at = bytes; at <= last;) {
    const void* found = std::memchr(at, marker[0], static_cast<std::size_t>(last - at) + 1);
    if (found == nullptr) return -1;
    at = static_cast<const BYTE*>(found);
    if (std::memcmp(at + 1, marker + 1, kTagMarkerSize - 1) == 0) return static_cast<std::int32_t>(at - bytes);
    ++at;
  }
  return -1;
}

CString ReadChannelTag(CFile& file) {
  ULONGLONG length = file.GetLength();
  if (length > kLargestTaggedFile) return CString();  // tag positions are 32-bit

  auto bytes = std::make_unique_for_overwrite<BYTE[]>(static_cast<std::size_t>(length));
  file.SeekToBegin();
  length = file.Read(bytes.get(), static_cast<UINT>(length));  // a file that shrank meanwhile is read as it is now

  const TagMarker marker = AssembleTagMarker();
  const std::int32_t at = FindTagMarker(bytes.get(), static_cast<std::size_t>(length), marker.data());
  bytes.reset();
  if (at < 0) return CString();

  BYTE length_field[kTagLengthSize];
  file.Seek(static_cast<LONGLONG>(at) + kTagMarkerSize, CFile::begin);
  if (file.Read(length_field, kTagLengthSize) != kTagLengthSize) return CString();
  const DWORD payload_length = LittleEndian32(length_field);

  // A length below the unscrambled tail, or one that reaches beyond the end of
  // the file (0xFFFFFFFF included), is no tag: nothing is allocated for it.
  const ULONGLONG room = length - static_cast<ULONGLONG>(at) - kTagHeaderSize;
  if (payload_length < kTagPlainTailSize || payload_length > room) return CString();

  auto payload = std::make_unique_for_overwrite<BYTE[]>(static_cast<std::size_t>(payload_length) + 1);
  payload[payload_length] = 0;
  if (file.Read(payload.get(), payload_length) != payload_length) return CString();
  ScrambleTagPayload(std::span<BYTE>(payload.get(), payload_length));
  return ConvertTagText(payload.get());
}
