/*
 * Supports stamp with POSIX file I/O. Load reads a whole file, its permission bits and the offset
 * of the first marker. BuildTagFor turns the requested fields into record bytes, checking them
 * through the client's own split. WriteStampedCopy writes image and record to a temporary file
 * that is then renamed into place. Field text is decoded from the locale's character set to UTF-16
 * and encoded back through the Windows-style conversion calls.
 */
#include "tools/kavro-tag/tag_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "app/channel_tag_format.h"
#include "app/launcher_settings.h"
#include "platform/shell/codepage.h"

namespace kavro::tag {
namespace {

// Owns a file descriptor and closes it when it goes out of scope, also when a ToolError unwinds.
// release hands the descriptor back so that the caller can check its close.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

std::u16string Decode(const std::string& text, const char* what) {
  // Empty text returns early because a zero-length conversion returns 0, which the check below
  // would take for invalid text.
  if (text.empty()) return {};
  // Two passes: the first, with no buffer, returns the UTF-16 length, and the second fills a
  // buffer of that size. MB_ERR_INVALID_CHARS makes invalid bytes fail the first pass.
  const int units =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) throw ToolError{std::string(what) + " is not text in the locale's character set"};
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), units);
  // A NUL would end the text where the client reads it, and every character after it would be
  // lost.
  if (wide.find(u'\0') != std::u16string::npos) throw ToolError{std::string(what) + " holds a NUL character"};
  return wide;
}

std::string EncodeForTag(const std::u16string& text) {
  BOOL lossy = FALSE;
  const bool utf8 = platform::AnsiCharset() == "UTF-8";
  // The flag pointer is left null under UTF-8, where the conversion call takes none, so lossy then
  // stays FALSE.
  BOOL* used_default = utf8 ? nullptr : &lossy;
  const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, used_default);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      used_default);
  if (lossy) {
    throw ToolError{"the text holds characters that the locale's character set (" + platform::AnsiCharset() +
                    ") cannot hold"};
  }
  return bytes;
}

void RefuseKeys(const std::u16string& value, const char* what) {
  // The client splits the text at these keys, so a field holding one would be read back cut in
  // two.
  for (const char16_t* key : {kSpidKey, kShortCutNameKey}) {
    if (value.find(key) != std::u16string::npos) {
      throw ToolError{std::string(what) + " must not contain the key \"" +
                      std::string(std::u16string_view(key).begin(), std::u16string_view(key).end()) + "\""};
    }
  }
}

}  // namespace

std::string ErrorText(int error_number) { return std::strerror(error_number); }

TagImage TagImage::Load(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) throw ToolError{ErrorText(errno)};
  if (S_ISDIR(info.st_mode)) throw ToolError{ErrorText(EISDIR)};
  TagImage image;
  // Keeps the permission bits, setuid, setgid and sticky included, and drops the file type.
  image.m_mode = info.st_mode & 07777;
  image.m_bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // Reads until the size reported by fstat is filled or end of file comes. An EINTR is retried,
  // and a file that shrank in the meantime keeps only the bytes actually read.
  while (done < image.m_bytes.size()) {
    const ssize_t n = ::read(fd.get(), image.m_bytes.data() + done, image.m_bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ToolError{ErrorText(errno)};
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  image.m_bytes.resize(done);
  const TagMarker marker = AssembleTagMarker();
  // The first marker anywhere in the file counts here. A file the client's reader calls untagged
  // because its marker lies in the last ten bytes is still treated as tagged.
  const auto at = std::search(image.m_bytes.begin(), image.m_bytes.end(), marker.begin(), marker.end());
  if (at != image.m_bytes.end()) image.m_marker = static_cast<std::size_t>(at - image.m_bytes.begin());
  return image;
}

void TagImage::DropTag() {
  if (!m_marker) return;
  // Cuts the file at the marker, dropping the record and everything that follows it.
  m_bytes.resize(*m_marker);
  m_marker.reset();
}

std::vector<BYTE> BuildTagFor(const ChannelFields& fields) {
  const std::u16string url = Decode(fields.url, "the address");
  const std::optional<std::u16string> spid =
      fields.spid ? std::optional(Decode(*fields.spid, "the channel id")) : std::nullopt;
  const std::optional<std::u16string> shortcut =
      fields.shortcut ? std::optional(Decode(*fields.shortcut, "the shortcut name")) : std::nullopt;
  RefuseKeys(url, "the address");
  if (spid) RefuseKeys(*spid, "the channel id");
  if (shortcut) RefuseKeys(*shortcut, "the shortcut name");

  const std::u16string text = ComposeTagText(url, spid ? &*spid : nullptr, shortcut ? &*shortcut : nullptr);
  // The client splits the text again; what it would read must be what was asked for.
  const ChannelTagFields read_back = SplitChannelTagText(CString(text));
  // An absent field and an empty one are both compared against an empty value read back.
  if (read_back.loginPageUrl.str() != url || read_back.spid.str() != spid.value_or(u"") ||
      read_back.shortCutName.str() != shortcut.value_or(u"")) {
    throw ToolError{"the fields would not read back as given"};
  }
  const std::string bytes = EncodeForTag(text);
  return BuildChannelTag(std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
}

void WriteStampedCopy(const std::string& path, const std::vector<BYTE>& image, const std::vector<BYTE>& tag,
                      unsigned mode) {
  // The temporary file sits next to OUT so that the rename stays within one file system. mkstemp
  // replaces the six X's with a unique suffix.
  std::string temporary = path + ".XXXXXX";
  Descriptor fd(::mkstemp(temporary.data()));
  if (fd.get() < 0) throw ToolError{ErrorText(errno)};
  // Removes the temporary file before throwing; the Descriptor still closes the descriptor while
  // the exception unwinds.
  const auto fail = [&](int error_number) {
    ::unlink(temporary.c_str());
    throw ToolError{ErrorText(error_number)};
  };
  for (const auto* part : {&image, &tag}) {
    std::size_t done = 0;
    while (done < part->size()) {
      const ssize_t n = ::write(fd.get(), part->data() + done, part->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(errno);
      done += static_cast<std::size_t>(n);
    }
  }
  // mkstemp creates the file readable and writable by its owner only, so IN's mode is set
  // explicitly.
  if (::fchmod(fd.get(), mode) != 0) fail(errno);
  // On disk before it takes OUT's name, so that not even a crash leaves a
  // short copy under it.
  if (::fsync(fd.get()) != 0) fail(errno);
  // release hands the descriptor over, so a failing close gets reported and the destructor does
  // not close it a second time.
  if (::close(fd.release()) != 0) fail(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
}

}  // namespace kavro::tag
