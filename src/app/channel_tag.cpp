#include "app/channel_tag.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "app/channel_tag_format.h"
#include "platform/afx/file_view.h"
#include "platform/shell/codepage.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The search: a start position is a candidate when both the marker's first
// and its last byte match there, which is rare in any data (a few hundred
// times in 8 MB of machine code); only candidates are compared in full, in
// order, so the first occurrence wins. The search runs at the speed of the
// processor's vector compares: 64 positions a compare where it has AVX-512,
// 32 with AVX2.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
constexpr std::size_t kLast = kTagMarkerSize - 1;

std::size_t CompareEach(const BYTE* bytes, std::size_t from, std::size_t to, const BYTE* marker) {
  for (std::size_t i = from; i <= to; ++i) {
    if (std::memcmp(bytes + i, marker, kTagMarkerSize) == 0) return i;
  }
  return kNotFound;
}

// The candidates of one bit set (bit k is the start position base + k), in order.
std::size_t CompareCandidates(const BYTE* bytes, std::size_t base, std::uint64_t candidates, const BYTE* marker) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(candidates));
    if (std::memcmp(bytes + at, marker, kTagMarkerSize) == 0) return at;
  }
  return kNotFound;
}

#if defined(__x86_64__)
__attribute__((target("avx512bw"))) std::size_t FindWithAvx512(const BYTE* bytes, std::size_t last_start,
                                                               const BYTE* marker) {
  constexpr std::size_t kVector = 64, kGroup = 4 * kVector;
  const __m512i first = _mm512_set1_epi8(static_cast<char>(marker[0]));
  const __m512i last = _mm512_set1_epi8(static_cast<char>(marker[kLast]));
  std::size_t i = 0;
  for (; i + kGroup - 1 <= last_start; i += kGroup) {
    std::uint64_t hits[4];
#pragma GCC unroll 4
    for (std::size_t v = 0; v < 4; ++v) {
      const BYTE* at = bytes + i + v * kVector;
      hits[v] = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at), first),
                                            _mm512_loadu_si512(at + kLast), last);
    }
    if ((hits[0] | hits[1] | hits[2] | hits[3]) == 0) continue;
    for (std::size_t v = 0; v < 4; ++v) {
      if (const std::size_t found = CompareCandidates(bytes, i + v * kVector, hits[v], marker); found != kNotFound)
        return found;
    }
  }
  return CompareEach(bytes, i, last_start, marker);
}

__attribute__((target("avx2"))) std::size_t FindWithAvx2(const BYTE* bytes, std::size_t last_start,
                                                         const BYTE* marker) {
  constexpr std::size_t kVector = 32, kGroup = 4 * kVector;
  const __m256i first = _mm256_set1_epi8(static_cast<char>(marker[0]));
  const __m256i last = _mm256_set1_epi8(static_cast<char>(marker[kLast]));
  std::size_t i = 0;
  for (; i + kGroup - 1 <= last_start; i += kGroup) {
    __m256i hits[4];
#pragma GCC unroll 4
    for (std::size_t v = 0; v < 4; ++v) {
      const BYTE* at = bytes + i + v * kVector;
      hits[v] =
          _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), first),
                           _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kLast)), last));
    }
    const __m256i any = _mm256_or_si256(_mm256_or_si256(hits[0], hits[1]), _mm256_or_si256(hits[2], hits[3]));
    if (_mm256_testz_si256(any, any)) continue;
    for (std::size_t v = 0; v < 4; ++v) {
      const auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits[v]));
      if (const std::size_t found = CompareCandidates(bytes, i + v * kVector, candidates, marker); found != kNotFound)
        return found;
    }
  }
  return CompareEach(bytes, i, last_start, marker);
}
#endif

// Without wide vectors: eight positions at a time, their first and last bytes
// compared as words.
std::size_t FindPortable(const BYTE* bytes, std::size_t last_start, const BYTE* marker) {
  constexpr std::size_t kStep = 8;
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const std::uint64_t first = kOnes * marker[0], last = kOnes * marker[kLast];
  std::size_t i = 0;
  for (; i + kStep - 1 <= last_start; i += kStep) {
    std::uint64_t head, tail;
    std::memcpy(&head, bytes + i, kStep);
    std::memcpy(&tail, bytes + i + kLast, kStep);
    // A zero byte in (head ^ first) | (tail ^ last) is a candidate.
    const std::uint64_t both = (head ^ first) | (tail ^ last);
    if (((both - kOnes) & ~both & kHighs) == 0) continue;
    if (const std::size_t found = CompareEach(bytes, i, i + kStep - 1, marker); found != kNotFound) return found;
  }
  return CompareEach(bytes, i, last_start, marker);
}

using MarkerSearch = std::size_t (*)(const BYTE*, std::size_t, const BYTE*);

MarkerSearch SearchOfWidth(MarkerSearchWidth width) {
  switch (width) {
#if defined(__x86_64__)
    case MarkerSearchWidth::kAvx512:
      return FindWithAvx512;
    case MarkerSearchWidth::kAvx2:
      return FindWithAvx2;
#endif
    default:
      return FindPortable;
  }
}

MarkerSearchWidth WidestHere() {
  for (const auto width : {MarkerSearchWidth::kAvx512, MarkerSearchWidth::kAvx2}) {
    if (MarkerSearchRunsHere(width)) return width;
  }
  return MarkerSearchWidth::kWord;
}

}  // namespace

bool MarkerSearchRunsHere(MarkerSearchWidth width) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (width == MarkerSearchWidth::kAvx512) return __builtin_cpu_supports("avx512bw");
  if (width == MarkerSearchWidth::kAvx2) return __builtin_cpu_supports("avx2");
#endif
  return width == MarkerSearchWidth::kWord;
}

std::int32_t FindTagMarkerWith(MarkerSearchWidth width, const BYTE* bytes, std::size_t count, const BYTE* marker) {
  if (count <= kTagMarkerSize) return -1;
  // Start positions 0 to count - 11: the marker must end before the last byte.
  const std::size_t last_start =
      std::min<std::size_t>(count - kTagMarkerSize - 1, std::numeric_limits<std::int32_t>::max());
  const std::size_t found = SearchOfWidth(width)(bytes, last_start, marker);
  return found == kNotFound ? -1 : static_cast<std::int32_t>(found);
}

std::int32_t FindTagMarker(const BYTE* bytes, std::size_t count, const BYTE* marker) {
  static const MarkerSearchWidth widest = WidestHere();
  return FindTagMarkerWith(widest, bytes, count, marker);
}

namespace {

// The file's first `length` bytes scanned where the system keeps them, with no
// copy; nothing when the file cannot be mapped or was shortened meanwhile.
std::optional<std::int32_t> FindInMappedFile(const CFile& file, ULONGLONG length, const TagMarker& marker) {
  const auto view = CFileView::Map(file, length);
  if (!view) return std::nullopt;
  struct Search {
    const BYTE* marker;
    std::int32_t at;
  } search{marker.data(), -1};
  const bool whole = view->Visit(
      [](std::span<const BYTE> bytes, void* context) {
        auto* s = static_cast<Search*>(context);
        s->at = FindTagMarker(bytes.data(), bytes.size(), s->marker);
      },
      &search);
  if (!whole) return std::nullopt;
  return search.at;
}

// The same scan over the file read a chunk at a time, each chunk scanned while
// it is still in the cache; the last ten bytes of a chunk are carried into
// the next, so that a marker across a border is found and the result is the
// same. `read` is what the file held: less than `length` when it shrank.
std::int32_t FindInFileChunks(CFile& file, ULONGLONG length, const TagMarker& marker, ULONGLONG& read) {
  auto window = std::make_unique_for_overwrite<BYTE[]>(kTagMarkerSize + kTagReadChunk);
  std::size_t kept = 0;
  std::int32_t at = -1;
  read = 0;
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
  return at;
}

}  // namespace

CString ReadChannelTag(CFile& file) { return ReadChannelTagBy(TagScan::kMapped, file); }

CString ReadChannelTagBy(TagScan scan, CFile& file) {
  const ULONGLONG length = file.GetLength();
  if (length > kLargestTaggedFile) return CString();  // tag positions are 32-bit

  // All n bytes are scanned for the first marker as if they were one buffer:
  // mapped where the system allows it, else read a chunk at a time, as they
  // are then (a file shortened during the mapped scan is read again).
  const TagMarker marker = AssembleTagMarker();
  ULONGLONG read = length;
  const auto mapped = scan == TagScan::kMapped ? FindInMappedFile(file, length, marker) : std::nullopt;
  const std::int32_t at = mapped ? *mapped : FindInFileChunks(file, length, marker, read);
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
