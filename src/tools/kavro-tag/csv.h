// The channel list of stamp-batch: comma-separated values in UTF-8, fields in
// double quotes where they hold commas, quotes ("" inside) or line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavro::tag {

struct CsvRow {
  int line = 0;  // where the row starts, from 1
  std::vector<std::string> fields;
  std::string error;  // a row that could not be read (an unterminated quote)
};

// Blank lines are skipped; a UTF-8 byte-order mark and CR before LF are
// ignored.
std::vector<CsvRow> ParseCsv(std::string_view text);

}  // namespace kavro::tag
