// CFile: the framework's binary file over a file descriptor, and
// CFileException, which every failing operation throws (Open instead reports
// through its optional exception record and returns FALSE). Exceptions are
// thrown by value and caught by reference. Sharing flags are accepted and
// have no effect: files here are never locked against other openers, which is
// what share-deny-none asks for anyway.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/core/types.h"

using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;

class CFileException {
 public:
  enum {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  CFileException() = default;
  CFileException(int cause, LONG os_error, LPCWSTR file_name)
      : m_cause(cause), m_lOsError(os_error), m_strFileName(file_name) {}

  // The cause's message from the string table with the file's path (or the
  // table's name for an unnamed file) in place of %1, cut to fit `max_error`
  // units with the terminator. FALSE, with an empty text, when there is none.
  BOOL GetErrorMessage(LPWSTR error, UINT max_error, UINT* help_context = nullptr) const;

  // The cause an errno value stands for.
  static int ErrnoToCause(int error_number);

  int m_cause = none;
  LONG m_lOsError = 0;  // the errno of the failing call
  CString m_strFileName;
};

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws.
  CFile(LPCWSTR file_name, UINT open_flags);
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // A folder cannot be opened as a file (accessDenied).
  BOOL Open(LPCWSTR file_name, UINT open_flags, CFileException* error = nullptr);
  void Close();  // throws when closing reports an error; the file is closed either way

  // Reads up to `count` bytes; fewer only at the end of the file.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  // The new position; a position before the start throws badSeek.
  ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG GetLength() const;
  ULONGLONG GetPosition() const;
  CString GetFilePath() const { return m_strFileName; }
  bool IsOpen() const { return m_fd >= 0; }

 private:
  friend class CFileView;  // maps the open descriptor
  [[noreturn]] void Throw(int error_number) const;

  int m_fd = -1;
  CString m_strFileName;
};
