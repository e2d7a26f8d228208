// The game's title: the caption of the launcher and game windows, and the name
// drawn on the artwork. Kept here once.
#pragma once

namespace kavro::res {
inline constexpr char16_t kGameTitle[] = u"卡沃传说";
inline constexpr char kGameTitleUtf8[] = "卡沃传说";
inline constexpr char kGameTitleLatin[] = "KAVRO";
}  // namespace kavro::res
