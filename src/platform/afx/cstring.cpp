/*
 * Implements CString's searching, slicing, editing, case folding and formatting over its
 * std::u16string. Position and count arguments here are clamped or checked against the current
 * length, so out-of-range values give -1, an empty result or no change. Format and AppendFormat
 * share FormatV, a small printf engine that reads its arguments from a va_list.
 */
#include "platform/afx/cstring.h"

#include <algorithm>
#include <cstdarg>

namespace {

// Only A to Z are lowered; every other code unit passes through unchanged.
char16_t FoldAscii(char16_t ch) { return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch + 32) : ch; }

// Right-justified text is filled with the pad character, while left-aligned text is always filled
// with spaces. For example, "42" at width 5 gives "00042" with a '0' pad, or "42   " when
// left-aligned. A width at or below the body's length adds nothing.
void AppendPadded(std::u16string& out, std::u16string_view body, int width, bool left_align, char16_t pad) {
  const int fill = width - static_cast<int>(body.size());
  if (fill > 0 && !left_align) out.append(static_cast<std::size_t>(fill), pad);
  out.append(body);
  if (fill > 0 && left_align) out.append(static_cast<std::size_t>(fill), u' ');
}

// Digits are produced least significant first and then reversed. The do-while makes a value of 0
// give "0".
std::u16string Digits(unsigned long long value, unsigned base, bool upper) {
  const char* table = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string digits;
  do {
    digits.push_back(static_cast<char16_t>(table[value % base]));
    value /= base;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

namespace kavro::platform {

std::u16string FormatV(LPCWSTR format, va_list args) {
  std::u16string out;
  // A null format yields an empty string.
  if (!format) return out;
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      out.push_back(*p);
      continue;
    }
    ++p;
    if (*p == u'%') {
      out.push_back(u'%');
      continue;
    }
    bool left_align = false;
    char16_t pad = u' ';
    // The '-' and '0' flags may repeat in any order.
    for (; *p == u'-' || *p == u'0'; ++p) {
      if (*p == u'-') left_align = true;
      if (*p == u'0') pad = u'0';
    }
    int width = 0;
    if (*p == u'*') {
      // A negative width read from '*' just produces no padding. Digits written after '*' extend
      // the value read.
      width = va_arg(args, int);
      ++p;
    }
    for (; *p >= u'0' && *p <= u'9'; ++p) width = width * 10 + (*p - u'0');
    int precision = -1;
    if (*p == u'.') {
      ++p;
      // A '.' with no digits means precision 0.
      precision = 0;
      for (; *p >= u'0' && *p <= u'9'; ++p) precision = precision * 10 + (*p - u'0');
    }
    bool is_long_long = false;
    // Length modifiers are skipped. Only "ll" changes what is read; 'l', 'h' and 'z' on their own
    // still read an int.
    while (*p == u'l' || *p == u'h' || *p == u'z') {
      if (*p == u'l' && p[1] == u'l') {
        is_long_long = true;
        ++p;
      }
      ++p;
    }
    switch (*p) {
      case u's':
      case u'S': {
        const char16_t* s = va_arg(args, const char16_t*);
        // A null string argument prints "(null)". Precision cuts only strings and is ignored by
        // the numeric cases.
        std::u16string_view text = s ? std::u16string_view(s) : std::u16string_view(u"(null)");
        if (precision >= 0 && static_cast<std::size_t>(precision) < text.size())
          text = text.substr(0, static_cast<std::size_t>(precision));
        AppendPadded(out, text, width, left_align, u' ');
        break;
      }
      case u'c': {
        // Read as int, since a char16_t argument is promoted to int when passed through varargs.
        const char16_t ch = static_cast<char16_t>(va_arg(args, int));
        AppendPadded(out, std::u16string_view(&ch, 1), width, left_align, u' ');
        break;
      }
      case u'd':
      case u'i': {
        long long value = is_long_long ? va_arg(args, long long) : va_arg(args, int);
        // The value is negated in unsigned arithmetic, so even the most negative long long has a
        // representable magnitude. For example, -5 gives 5.
        std::u16string body =
            Digits(value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value),
                   10, false);
        if (value < 0) {
          // With zero padding the sign goes before the zeros. For example, -42 at width 6 gives
          // "-" followed by "00042".
          if (pad == u'0' && width > 0) {
            out.push_back(u'-');
            AppendPadded(out, body, width - 1, left_align, pad);
            break;
          }
          // Otherwise the sign joins the digits before space padding, so -42 at width 6 gives "
          // -42".
          body.insert(body.begin(), u'-');
        }
        AppendPadded(out, body, width, left_align, pad);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        unsigned long long value = is_long_long ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
        AppendPadded(out, Digits(value, *p == u'u' ? 10 : 16, *p == u'X'), width, left_align, pad);
        break;
      }
      // The format ended inside a spec. Returning here keeps the loop's ++p from stepping past the
      // terminator.
      case 0:
        return out;
      default:
        // An unknown conversion is echoed, so "%q" prints "%q"; any flags and width before it are
        // lost.
        out.push_back(u'%');
        out.push_back(*p);
        break;
    }
  }
  return out;
}

}  // namespace kavro::platform

int CString::Find(std::u16string_view sub, int start) const {
  // A start equal to the length is allowed, so "abc".Find(u"", 3) returns 3.
  if (start < 0 || static_cast<std::size_t>(start) > m_str.size()) return -1;
  const auto pos = m_str.find(sub, static_cast<std::size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(WCHAR ch, int start) const { return Find(std::u16string_view(&ch, 1), start); }

int CString::ReverseFind(WCHAR ch) const {
  const auto pos = m_str.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  // The count is clamped first, so the offset never underflows. For example, Right(10) on "abc"
  // gives "abc".
  return CString(m_str.substr(m_str.size() - static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first is clamped before count's bound is computed, so that bound is never negative. For
  // example, Mid(-2, 3) on "hello" gives "hel".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_str.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

int CString::Delete(int index, int count) {
  // An out-of-range index or a count of 0 or less leaves the string unchanged, and a count that
  // runs past the end is cut at the end. The return value is the new length.
  if (index >= 0 && index < GetLength() && count > 0) {
    m_str.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(std::min(count, GetLength() - index)));
  }
  return GetLength();
}

int CString::Insert(int index, std::u16string_view text) {
  // An index past the end appends the text.
  index = std::clamp(index, 0, GetLength());
  m_str.insert(static_cast<std::size_t>(index), text);
  return GetLength();
}

int CString::Replace(std::u16string_view old_text, std::u16string_view new_text) {
  // An empty pattern would match at every position without advancing, so it replaces nothing and
  // returns 0.
  if (old_text.empty()) return 0;
  int count = 0;
  std::size_t pos = 0;
  while ((pos = m_str.find(old_text, pos)) != std::u16string::npos) {
    m_str.replace(pos, old_text.size(), new_text);
    // The search skips past the inserted text, so replacement text that contains the pattern is
    // not rescanned. For example, replacing "a" with "aa" in "a" gives "aa" with a count of 1.
    pos += new_text.size();
    ++count;
  }
  return count;
}

void CString::Truncate(int length) {
  // Only shortens the string; a negative length or one at or beyond the current length does
  // nothing.
  if (length >= 0 && length < GetLength()) m_str.resize(static_cast<std::size_t>(length));
}

CString& CString::MakeLower() {
  for (auto& ch : m_str) ch = FoldAscii(ch);
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& ch : m_str) {
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
  }
  return *this;
}

CString& CString::Trim() {
  auto is_space = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; };
  while (!m_str.empty() && is_space(m_str.back())) m_str.pop_back();
  std::size_t lead = 0;
  while (lead < m_str.size() && is_space(m_str[lead])) ++lead;
  m_str.erase(0, lead);
  return *this;
}

int CString::CompareNoCase(std::u16string_view other) const {
  const std::size_t n = std::min(m_str.size(), other.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t a = FoldAscii(m_str[i]);
    const char16_t b = FoldAscii(other[i]);
    // Code units are compared after ASCII folding, and anything else by its raw value. For
    // example, "abc" against "ABD" gives -1.
    if (a != b) return a < b ? -1 : 1;
  }
  if (m_str.size() == other.size()) return 0;
  // When one string is a prefix of the other, the shorter one sorts first.
  return m_str.size() < other.size() ? -1 : 1;
}

void CString::Format(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  m_str = kavro::platform::FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  m_str += kavro::platform::FormatV(format, args);
  va_end(args);
}

LPWSTR CString::GetBuffer(int min_length) {
  // Only grows the string, filling new units with zero. The pointer is valid only until the string
  // is next changed.
  if (min_length > GetLength()) m_str.resize(static_cast<std::size_t>(min_length));
  return m_str.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  // A negative length empties the string.
  m_str.resize(static_cast<std::size_t>(std::max(length, 0)));
  return m_str.data();
}

void CString::ReleaseBuffer(int new_length) {
  if (new_length < 0) {
    // -1 keeps the text up to the first NUL the caller wrote, or everything if there is none.
    const auto nul = m_str.find(u'\0');
    if (nul != std::u16string::npos) m_str.resize(nul);
  } else if (static_cast<std::size_t>(new_length) <= m_str.size()) {
    m_str.resize(static_cast<std::size_t>(new_length));
  }
}
