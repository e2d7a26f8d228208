#include "app/channel_tag.h"

#include <algorithm>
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

// Start positions in groups of 128: a position is a candidate when both the
// marker's first and its last byte match there, which is rare in any data;
// only a group with a candidate is compared in full, position by position, so
// the first occurrence wins. Built for AVX2 where the processor has it.
using Block = BYTE __attribute__((vector_size(32)));
using Lanes = std::uint64_t __attribute__((vector_size(32)));
constexpr std::size_t kBlock = sizeof(Block);
constexpr std::size_t kGroup = 4 * kBlock;
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

std::size_t CompareEach(const BYTE* bytes, std::size_t from, std::size_t to, const BYTE* marker) {
  for (std::size_t i = from; i <= to; ++i) {
    if (std::memcmp(bytes + i, marker, kTagMarkerSize) == 0) return i;
  }
  return kNotFound;
}

__attribute__((target_clones("avx2", "default"))) std::size_t FindFirstMarker(const BYTE* bytes, std::size_t last_start,
                                                                              const BYTE* marker) {
  constexpr std::size_t kLast = kTagMarkerSize - 1;
  Block first, last;
  for (std::size_t k = 0; k < kBlock; ++k) first[k] = marker[0], last[k] = marker[kLast];
  std::size_t i = 0;
  for (; i + kGroup - 1 <= last_start; i += kGroup) {
    Block h0, h1, h2, h3, t0, t1, t2, t3;
    std::memcpy(&h0, bytes + i, kBlock);
    std::memcpy(&h1, bytes + i + kBlock, kBlock);
    std::memcpy(&h2, bytes + i + 2 * kBlock, kBlock);
    std::memcpy(&h3, bytes + i + 3 * kBlock, kBlock);
    std::memcpy(&t0, bytes + i + kLast, kBlock);
    std::memcpy(&t1, bytes + i + kLast + kBlock, kBlock);
    std::memcpy(&t2, bytes + i + kLast + 2 * kBlock, kBlock);
    std::memcpy(&t3, bytes + i + kLast + 3 * kBlock, kBlock);
    const Block any = ((h0 == first) & (t0 == last)) | ((h1 == first) & (t1 == last)) | ((h2 == first) & (t2 == last)) |
                      ((h3 == first) & (t3 == last));
    const auto hits = reinterpret_cast<Lanes>(any);
    if ((hits[0] | hits[1] | hits[2] | hits[3]) == 0) continue;
    if (const std::size_t found = CompareEach(bytes, i, i + kGroup - 1, marker); found != kNotFound) return found;
  }
  return CompareEach(bytes, i, last_start, marker);
}

}  // namespace

std::int32_t FindTagMarker(const BYTE* bytes, std::size_t count, const BYTE* marker) {
  if (count <= kTagMarkerSize) return -1;
  // Start positions 0 to count - 11: the marker must end before the last byte.
  const std::size_t last_start =
      std::min<std::size_t>(count - kTagMarkerSize - 1, std::numeric_limits<std::int32_t>::max());
  const std::size_t found = FindFirstMarker(bytes, last_start, marker);
  return found == kNotFound ? -1 : static_cast<std::int32_t>(found);
}

CString ReadChannelTag(CFile& file) {
  const ULONGLONG length = file.GetLength();
  if (length > kLargestTaggedFile) return CString();  // tag positions are 32-bit

  // All n bytes are read and scanned for the first marker as if they were one
  // buffer, but a chunk at a time, each scanned while it is still in the
  // cache; the last ten bytes of a chunk are carried into the next, so that a
  // marker across a border is found and the result is the same.
  const TagMarker marker = AssembleTagMarker();
  auto window = std::make_unique_for_overwrite<BYTE[]>(kTagMarkerSize + kTagReadChunk);
  std::size_t kept = 0;
  ULONGLONG read = 0;
  std::int32_t at = -1;
  file.SeekToBegin();
  while (read < length) {
    const auto wanted = static_cast<UINT>(std::min<ULONGLONG>(kTagReadChunk, length - read));
    const UINT got = file.Read(window.get() + kept, wanted);
    const ULONGLONG window_start = read - kept;
    read += got;
    const std::size_t filled = kept + got;
    if (at < 0) {
      const std::int32_t found = FindTagMarker(window.get(), filled, marker.data());
      if (found >= 0) at = static_cast<std::int32_t>(window_start + static_cast<ULONGLONG>(found));
    }
    if (got < wanted) break;  // the file shrank meanwhile: it is read as it is now
    kept = std::min(filled, kTagMarkerSize);
    std::memmove(window.get(), window.get() + filled - kept, kept);
  }
  window.reset();
  if (at < 0) return CString();

  BYTE length_field[kTagLengthSize];
  file.Seek(static_cast<LONGLONG>(at) + kTagMarkerSize, CFile::begin);
  if (file.Read(length_field, kTagLengthSize) != kTagLengthSize) return CString();
  const DWORD payload_length = LittleEndian32(length_field);

  // A length below the unscrambled tail, or one that reaches beyond the end of
  // the file (0xFFFFFFFF included), is no tag: nothing is allocated for it.
  const ULONGLONG room = read - static_cast<ULONGLONG>(at) - kTagHeaderSize;
  if (payload_length < kTagPlainTailSize || payload_length > room) return CString();

  auto payload = std::make_unique_for_overwrite<BYTE[]>(static_cast<std::size_t>(payload_length) + 1);
  payload[payload_length] = 0;
  if (file.Read(payload.get(), payload_length) != payload_length) return CString();
  ScrambleTagPayload(std::span<BYTE>(payload.get(), payload_length));
  return ConvertTagText(payload.get());
}
