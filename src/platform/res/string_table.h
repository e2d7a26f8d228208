// The string table's data file (res/strings.txt): one entry a line, the id in
// decimal, a tab, the text in UTF-8 with the escapes \n, \t and \\; blank lines
// and lines starting with # are ignored.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace kavro::res {

struct ParsedStringTable {
  std::map<UINT, std::u16string> strings;
  std::vector<std::string> errors;  // one per rejected line, naming its number
};

// Malformed lines (no tab, an id that is not a number from 0 to 65535, a
// repeated id, an unknown escape) are left out and reported in `errors`; the
// first entry of an id wins.
ParsedStringTable ParseStringTable(std::string_view text);

}  // namespace kavro::res
