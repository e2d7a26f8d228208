// The channel tag's format, shared by the client's reader and the operators'
// tool that writes tags: the record is the ten marker bytes, the payload's
// length L (unsigned 32-bit, little-endian) and L payload bytes. The payload
// is the tag text in the locale's character set, its bytes XORed with the
// tag key except the last four, which are stored as they are.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/types.h"

inline constexpr std::size_t kTagMarkerSize = 10;
inline constexpr std::size_t kTagLengthSize = 4;
inline constexpr std::size_t kTagHeaderSize = kTagMarkerSize + kTagLengthSize;
inline constexpr DWORD kTagKey = 0x5D2C71E6;  // applied in little-endian byte order
inline constexpr std::size_t kTagPlainTailSize = 4;

// The keys that separate the fields of the tag text, in their order.
inline constexpr char16_t kSpidKey[] = u"spid||";
inline constexpr char16_t kShortCutNameKey[] = u"shortCutName||";

using TagMarker = std::array<BYTE, kTagMarkerSize>;

// The marker, assembled at run time: no binary of the project may hold it as
// ten contiguous bytes, or the reader would take that copy for the tag.
TagMarker AssembleTagMarker();

// XORs payload bytes 0 to L - 5 with the key; the same call undoes it. A
// payload of four bytes or fewer is left as it is.
void ScrambleTagPayload(std::span<BYTE> payload);

// The whole record for a payload of text bytes: marker, length, scrambled
// payload. Payloads shorter than four bytes are padded with NULs, which end
// the text, so that every written tag is one the reader accepts.
std::vector<BYTE> BuildChannelTag(std::span<const BYTE> text_bytes);

// The tag text for the fields: the address, then each key present with its
// value. A field given as null is left out with its key.
std::u16string ComposeTagText(std::u16string_view login_page_url, const std::u16string* spid,
                              const std::u16string* short_cut_name);
