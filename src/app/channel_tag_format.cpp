#include "app/channel_tag_format.h"

#include <algorithm>

namespace {

// The marker's three pieces, stored out of order (bytes 8-9, 4-7, 0-3) and
// read through volatile, so that neither the source nor the compiler's
// constant folding puts the ten bytes side by side in a binary.
volatile const BYTE kMarkerPieces[kTagMarkerSize] = {'4', '6', '9', '8', '3', '8', 's', 'y', 'e', '9'};
constexpr std::size_t kPieceOrder[kTagMarkerSize] = {6, 7, 8, 9, 2, 3, 4, 5, 0, 1};

}  // namespace

TagMarker AssembleTagMarker() {
  TagMarker marker{};
  for (std::size_t i = 0; i < kTagMarkerSize; ++i) marker[i] = kMarkerPieces[kPieceOrder[i]];
  return marker;
}

void ScrambleTagPayload(std::span<BYTE> payload) {
  if (payload.size() <= kTagPlainTailSize) return;
  const std::size_t scrambled = payload.size() - kTagPlainTailSize;
  for (std::size_t k = 0; k < scrambled; ++k) payload[k] ^= static_cast<BYTE>(kTagKey >> (8 * (k % 4)));
}

std::vector<BYTE> BuildChannelTag(std::span<const BYTE> text_bytes) {
  std::vector<BYTE> payload(text_bytes.begin(), text_bytes.end());
  if (payload.size() < kTagPlainTailSize) payload.resize(kTagPlainTailSize, 0);
  ScrambleTagPayload(payload);

  const TagMarker marker = AssembleTagMarker();
  std::vector<BYTE> record(marker.begin(), marker.end());
  const auto length = static_cast<DWORD>(payload.size());
  for (std::size_t i = 0; i < kTagLengthSize; ++i) record.push_back(static_cast<BYTE>(length >> (8 * i)));
  record.insert(record.end(), payload.begin(), payload.end());
  return record;
}

std::u16string ComposeTagText(std::u16string_view login_page_url, const std::u16string* spid,
                              const std::u16string* short_cut_name) {
  std::u16string text(login_page_url);
  if (spid) text.append(kSpidKey).append(*spid);
  if (short_cut_name) text.append(kShortCutNameKey).append(*short_cut_name);
  return text;
}
