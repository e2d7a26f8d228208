// A read-only view of the first bytes of an open file, mapped into memory, so
// that a reader can look at the file's bytes where the system keeps them,
// without copying them into a buffer of its own.
//
// On this system a mapped file can be shortened by another process while it
// is looked at; touching a page past the new end then raises SIGBUS. Visit
// catches that for its own view: the visit is cut short and reported, and the
// process goes on.
#pragma once

#include <optional>
#include <span>

#include "platform/afx/file.h"

class CFileView {
 public:
  // A view of `file`'s first `length` bytes; nothing when the file cannot be
  // mapped (a pipe, a file system without mappings) or `length` is zero.
  static std::optional<CFileView> Map(const CFile& file, ULONGLONG length);

  CFileView(CFileView&& other) noexcept;
  CFileView& operator=(CFileView&&) = delete;
  CFileView(const CFileView&) = delete;
  ~CFileView();

  // Runs `visit` over the view's bytes. False when a page of the view went
  // away meanwhile (the file was shortened): `visit` was then stopped where
  // it stood, without unwinding, so it must hold nothing that needs release
  // (no allocation, no lock), and its results are not to be used.
  bool Visit(void (*visit)(std::span<const BYTE> bytes, void* context), void* context) const;

 private:
  CFileView(const BYTE* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

  const BYTE* m_bytes;
  std::size_t m_size;
};
