// Reading the channel tag from the executable's own file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/cstring.h"
#include "platform/afx/file.h"
#include "platform/core/types.h"

// Position of the first occurrence of the ten marker bytes that ends before
// the last byte of `bytes` (a marker in the last ten bytes has no room for its
// length and is not a tag), or -1. Positions beyond the signed 32-bit range
// are not reported.
std::int32_t FindTagMarker(const BYTE* bytes, std::size_t count, const BYTE* marker);

// The vector widths the marker search is built for. FindTagMarker uses the
// widest the processor has; the tests and the fuzz target hold each one that
// runs here against the plain byte-by-byte scan.
enum class MarkerSearchWidth { kWord, kAvx2, kAvx512 };
bool MarkerSearchRunsHere(MarkerSearchWidth width);
// FindTagMarker with the given width, which must run here.
std::int32_t FindTagMarkerWith(MarkerSearchWidth width, const BYTE* bytes, std::size_t count, const BYTE* marker);

// A file that cannot be mapped is read and scanned in chunks of this size.
inline constexpr std::size_t kTagReadChunk = 256 * 1024;

// The tag text of the open file, or empty when it holds no tag. A tag whose
// length is below four or reaches beyond the end of the file counts as
// absent. File errors propagate as CFileException.
CString ReadChannelTag(CFile& file);

// How the reader gets at the file's bytes. ReadChannelTag maps the file and
// reads it in chunks when it cannot be mapped or shrinks while it is mapped;
// the tests hold both ways to the same results.
enum class TagScan { kMapped, kReadInChunks };
CString ReadChannelTagBy(TagScan scan, CFile& file);
