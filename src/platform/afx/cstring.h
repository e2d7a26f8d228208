// CString: the framework's UTF-16 string. Positions and lengths count UTF-16
// code units, as the system's algorithms do.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/core/types.h"

class CString {
 public:
  CString() = default;
  CString(LPCWSTR text)
      : m_str(text ? std::u16string(text) : std::u16string()) {}  // NOLINT: implicit as in the framework
  CString(LPCWSTR text, int length)
      : m_str(text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string()) {}
  CString(std::u16string_view text) : m_str(text) {}        // NOLINT
  CString(std::u16string text) : m_str(std::move(text)) {}  // NOLINT
  CString(WCHAR ch, int repeat = 1) : m_str(static_cast<std::size_t>(repeat > 0 ? repeat : 0), ch) {}

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  WCHAR GetAt(int i) const { return m_str.at(static_cast<std::size_t>(i)); }
  WCHAR operator[](int i) const { return GetAt(i); }
  void SetAt(int i, WCHAR ch) { m_str.at(static_cast<std::size_t>(i)) = ch; }

  operator LPCWSTR() const { return m_str.c_str(); }  // NOLINT: the framework converts implicitly
  LPCWSTR GetString() const { return m_str.c_str(); }
  const std::u16string& str() const { return m_str; }
  std::u16string_view view() const { return m_str; }

  // Position of the first occurrence at or after start, or -1.
  int Find(std::u16string_view sub, int start = 0) const;
  int Find(WCHAR ch, int start = 0) const;
  int ReverseFind(WCHAR ch) const;

  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  int Delete(int index, int count = 1);
  int Insert(int index, std::u16string_view text);
  int Replace(std::u16string_view old_text, std::u16string_view new_text);
  void Truncate(int length);

  CString& MakeLower();  // A to Z only, as the file system's case folding
  CString& MakeUpper();
  CString& Trim();

  int Compare(std::u16string_view other) const { return m_str.compare(other) < 0 ? -1 : (m_str == other ? 0 : 1); }
  int CompareNoCase(std::u16string_view other) const;

  // printf-style formatting with the subset the system uses: %s (wide
  // string), %d %i %u %x %X %c %%, with optional flags, width and precision.
  void Format(LPCWSTR format, ...);
  void AppendFormat(LPCWSTR format, ...);

  // Direct buffer access: GetBuffer gives room for at least min_length units
  // plus a terminator; ReleaseBuffer(-1) takes the length up to the first NUL.
  LPWSTR GetBuffer(int min_length = 0);
  LPWSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int new_length = -1);

  CString& operator=(LPCWSTR text) {
    m_str = text ? std::u16string(text) : std::u16string();
    return *this;
  }
  CString& operator+=(const CString& other) {
    m_str += other.m_str;
    return *this;
  }
  CString& operator+=(LPCWSTR text) {
    if (text) m_str += text;
    return *this;
  }
  CString& operator+=(WCHAR ch) {
    m_str.push_back(ch);
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
  friend CString operator+(const CString& a, LPCWSTR b) { return CString(a.m_str + (b ? b : u"")); }
  friend CString operator+(LPCWSTR a, const CString& b) {
    return CString((a ? std::u16string(a) : std::u16string()) + b.m_str);
  }
  friend CString operator+(const CString& a, WCHAR b) { return CString(a.m_str + b); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.m_str == (b ? b : u""); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

 private:
  std::u16string m_str;
};

// The system's own printf over UTF-16, shared by CString::Format and the
// other formatting calls of the platform layer.
namespace kavro::platform {
std::u16string FormatV(LPCWSTR format, va_list args);
}
