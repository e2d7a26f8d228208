// A growable array of strings, indexed from 0.
#pragma once

#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/object.h"

class CStringArray : public CObject {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  // The upper bound is -1 for an empty array.
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_items.empty() ? TRUE : FALSE; }
  // A negative size empties the array; growing adds default-constructed strings.
  void SetSize(INT_PTR size) { m_items.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }
  INT_PTR Add(const CString& s) {
    m_items.push_back(s);
    // The index of the new element is returned.
    return GetSize() - 1;
  }
  // Indexes outside the array throw std::out_of_range rather than corrupt memory.
  const CString& GetAt(INT_PTR i) const { return m_items.at(static_cast<std::size_t>(i)); }
  CString& ElementAt(INT_PTR i) { return m_items.at(static_cast<std::size_t>(i)); }
  void SetAt(INT_PTR i, const CString& s) { ElementAt(i) = s; }
  // Grows the array as needed, as the framework does.
  void SetAtGrow(INT_PTR i, const CString& s) {
    // A negative i skips the resize and then throws in at.
    if (i >= GetSize()) SetSize(i + 1);
    SetAt(i, s);
  }
  void InsertAt(INT_PTR i, const CString& s) {
    // Past the end, InsertAt acts like SetAtGrow: with size 2, InsertAt(5) gives size 6, with
    // slots 2 to 4 empty.
    if (i >= GetSize()) {
      SetAtGrow(i, s);
      return;
    }
    m_items.insert(m_items.begin() + i, s);
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (count <= 0) return;
    const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(i);
    (void)m_items.at(static_cast<std::size_t>(i + count - 1));
    m_items.erase(first, first + count);
  }
  void RemoveAll() { m_items.clear(); }
  const CString& operator[](INT_PTR i) const { return GetAt(i); }
  CString& operator[](INT_PTR i) { return ElementAt(i); }

 private:
  std::vector<CString> m_items;
};
