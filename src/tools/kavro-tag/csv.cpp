/*
 * Splits the text into rows of fields in one pass and records the line each row starts on. It
 * stops at the first unclosed quoted field, returning that row as the last one.
 */
#include "tools/kavro-tag/csv.h"

namespace kavro::tag {

std::vector<CsvRow> ParseCsv(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  std::vector<CsvRow> rows;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRow row;
    row.line = line;
    std::string field;
    bool row_done = false;
    while (!row_done) {
      if (i < text.size() && text[i] == '"') {
        // A quoted field runs to the quote that is not doubled.
        ++i;
        bool closed = false;
        while (i < text.size()) {
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          // Line breaks inside quotes still count, so the next row's line number stays right.
          if (text[i] == '\n') ++line;
          field.push_back(text[i++]);
        }
        if (!closed) {
          row.error = "a quoted field is not closed";
          row.fields.push_back(std::move(field));
          rows.push_back(std::move(row));
          return rows;
        }
      }
      // Text after a closing quote joins the same field, so "ab"cd reads as abcd; a CR is kept
      // unless it comes before LF or ends the text.
      while (i < text.size() && text[i] != ',' && text[i] != '\n') {
        if (text[i] != '\r' || (i + 1 < text.size() && text[i + 1] != '\n')) field.push_back(text[i]);
        ++i;
      }
      row.fields.push_back(std::move(field));
      field.clear();
      if (i < text.size() && text[i] == ',') {
        ++i;
      } else {
        row_done = true;
        if (i < text.size()) {
          ++i;  // the line break
          ++line;
        }
      }
    }
    // A row with one empty field is dropped, whether its line was empty or held only ""; a line
    // holding just a comma gives two fields and is kept.
    const bool blank = row.fields.size() == 1 && row.fields[0].empty();
    if (!blank) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kavro::tag
