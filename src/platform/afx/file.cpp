/*
 * Implements CFile over POSIX file descriptors, and CFileException's mapping from errno values to
 * causes and to messages. Open turns the framework's flags into open(2) flags, refuses folders
 * after an fstat, and reports failure only through its optional exception record. Every other
 * operation throws a CFileException that Throw builds from errno and the stored file name. An m_fd
 * of -1 marks a closed file, and each operation checks it first, throwing invalidFile (EBADF) when
 * it is closed.
 */
#include "platform/afx/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/utf.h"
#include "platform/res/resources.h"

// Several errno values share one cause, and any value not listed here (EINVAL, for one) becomes
// genericException.
int CFileException::ErrnoToCause(int error_number) {
  switch (error_number) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ESPIPE:
    case EOVERFLOW:
      return badSeek;
    case EIO:
      return hardIO;
    case ETXTBSY:
    case EBUSY:
      return sharingViolation;
    case ENOLCK:
    case EDEADLK:
      return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    default:
      return genericException;
  }
}

// help_context is set to 0 before anything else. For example, a table text "Cannot open %1." and
// the name "/tmp/a" give "Cannot open /tmp/a."; with max_error 8, seven units are copied and then
// the terminator.
BOOL CFileException::GetErrorMessage(LPWSTR error, UINT max_error, UINT* help_context) const {
  if (help_context) *help_context = 0;
  if (error == nullptr || max_error == 0) return FALSE;
  error[0] = u'\0';
  // The string id is the base plus the cause: fileNotFound (2) reads kFileErrorStringBase + 2.
  const auto text = kavro::res::LoadString(kavro::res::kFileErrorStringBase + static_cast<UINT>(m_cause));
  if (!text) return FALSE;
  std::u16string name = m_strFileName.str();
  if (name.empty()) name = kavro::res::LoadString(kavro::res::kUnnamedFileStringId).value_or(u"");
  std::u16string message;
  for (std::size_t i = 0; i < text->size(); ++i) {
    // Only the two-unit sequence %1 is replaced. A lone %, a %2, or a % at the very end is copied
    // as it is.
    if ((*text)[i] == u'%' && i + 1 < text->size() && (*text)[i + 1] == u'1') {
      message += name;
      ++i;
    } else {
      message.push_back((*text)[i]);
    }
  }
  // The length is capped at max_error - 1 to leave room for the terminator; max_error of 0 already
  // returned above, so this cannot wrap.
  const std::size_t length = std::min<std::size_t>(message.size(), max_error - 1);
  message.copy(error, length);
  error[length] = u'\0';
  return TRUE;
}

CFile::CFile(LPCWSTR file_name, UINT open_flags) {
  CFileException error;
  // The record that Open filled is thrown by value.
  if (!Open(file_name, open_flags, &error)) throw error;
}

CFile::~CFile() {
  // The destructor closes without looking at the result, so unlike Close it never throws.
  if (m_fd >= 0) ::close(m_fd);
}

BOOL CFile::Open(LPCWSTR file_name, UINT open_flags, CFileException* error) {
  // Reopening an open CFile closes the old descriptor first, and that Close can throw.
  if (m_fd >= 0) Close();
  // The name is stored before opening so that a failure record carries it.
  m_strFileName = file_name ? file_name : u"";
  int flags = O_CLOEXEC;
  // Only the low two bits choose the access mode, and the value 3 falls to read-only. The sharing,
  // modeNoInherit and typeBinary bits are never read; O_CLOEXEC is always set.
  switch (open_flags & 0x3) {
    case modeWrite:
      flags |= O_WRONLY;
      break;
    case modeReadWrite:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
      break;
  }
  // modeNoTruncate only matters together with modeCreate: modeCreate|modeWrite gives
  // O_WRONLY|O_CREAT|O_TRUNC. Without modeCreate the file must already exist.
  if (open_flags & modeCreate) flags |= O_CREAT | ((open_flags & modeNoTruncate) ? 0 : O_TRUNC);

  int error_number = 0;
  // An empty name fails as ENOENT without calling open. Other names go to open as UTF-8, with mode
  // 0666 that the umask then narrows.
  const int fd = m_strFileName.IsEmpty() ? (errno = ENOENT, -1)
                                         : ::open(kavro::platform::ToUtf8(m_strFileName.view()).c_str(), flags, 0666);
  if (fd < 0) {
    error_number = errno;
  } else {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      error_number = errno;
    } else if (S_ISDIR(info.st_mode)) {
      error_number = EISDIR;
    }
    // On any failure the descriptor is closed here, and m_fd keeps its -1.
    if (error_number != 0) ::close(fd);
  }
  if (error_number != 0) {
    if (error) *error = CFileException(CFileException::ErrnoToCause(error_number), error_number, m_strFileName);
    return FALSE;
  }
  m_fd = fd;
  return TRUE;
}

void CFile::Close() {
  if (m_fd < 0) return;
  const int result = ::close(m_fd);
  // m_fd is reset before any throw, so the file counts as closed whether close failed or not; an
  // EINTR result is not reported.
  m_fd = -1;
  if (result != 0 && errno != EINTR) Throw(errno);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) Throw(EBADF);
  auto* bytes = static_cast<char*>(buffer);
  UINT total = 0;
  // Short reads and EINTR repeat the call; only n == 0 (end of file) stops the loop early.
  while (total < count) {
    const ssize_t n = ::read(m_fd, bytes + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw(errno);
    }
    if (n == 0) break;
    total += static_cast<UINT>(n);
  }
  return total;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0) Throw(EBADF);
  const auto* bytes = static_cast<const char*>(buffer);
  UINT total = 0;
  // The loop runs until every byte is written, retrying on EINTR and on partial writes.
  while (total < count) {
    const ssize_t n = ::write(m_fd, bytes + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw(errno);
    }
    total += static_cast<UINT>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) Throw(EBADF);
  // Any `from` other than current or end counts as begin.
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (position < 0) {
    // A position before the start is a failed seek whatever the call says.
    if (errno == EINVAL) throw CFileException(CFileException::badSeek, errno, m_strFileName);
    Throw(errno);
  }
  return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const {
  if (m_fd < 0) Throw(EBADF);
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) Throw(errno);
  return static_cast<ULONGLONG>(info.st_size);
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) Throw(EBADF);
  // An lseek of 0 from the current position reports the offset without moving it.
  const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
  if (position < 0) Throw(errno);
  return static_cast<ULONGLONG>(position);
}

void CFile::Throw(int error_number) const {
  // The raw errno is kept in m_lOsError next to the cause it maps to.
  throw CFileException(CFileException::ErrnoToCause(error_number), error_number, m_strFileName);
}
