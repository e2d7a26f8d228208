#include "platform/afx/file_view.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace {

// The visit in progress on this thread: where it may fault and where to go
// back to when it does.
struct Guard {
  sigjmp_buf resume;
  const BYTE* begin = nullptr;
  const BYTE* end = nullptr;
};
thread_local Guard* t_guard = nullptr;

// The SIGBUS action that was there before ours: faults that are not a
// visit's go on to it.
struct sigaction g_previous {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  Guard* guard = t_guard;
  const auto* at = static_cast<const BYTE*>(info->si_addr);
  if (guard && at >= guard->begin && at < guard->end) siglongjmp(guard->resume, 1);
  if (g_previous.sa_flags & SA_SIGINFO) {
    if (g_previous.sa_sigaction) g_previous.sa_sigaction(signal, info, context);
    return;
  }
  if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
    return;
  }
  // Not ours and nobody else's: the signal ends the process as it would have
  // without us (it stays blocked until this handler returns).
  ::signal(SIGBUS, SIG_DFL);
  raise(SIGBUS);
}

// Puts our action in place unless it is there already (another library may
// have put its own over it since; that one is then the one we pass on to).
void InstallBusErrorAction() {
  struct sigaction current {};
  if (sigaction(SIGBUS, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == &OnBusError) return;
  struct sigaction ours {};
  ours.sa_sigaction = &OnBusError;
  ours.sa_flags = SA_SIGINFO;
  sigemptyset(&ours.sa_mask);
  if (sigaction(SIGBUS, &ours, &current) == 0) g_previous = current;
}

}  // namespace

std::optional<CFileView> CFileView::Map(const CFile& file, ULONGLONG length) {
  if (!file.IsOpen() || length == 0 || length > std::numeric_limits<std::size_t>::max()) return std::nullopt;
  const auto size = static_cast<std::size_t>(length);
  void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.m_fd, 0);
  if (bytes == MAP_FAILED) return std::nullopt;
  return CFileView(static_cast<const BYTE*>(bytes), size);
}

CFileView::CFileView(CFileView&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

CFileView::~CFileView() {
  if (m_bytes) munmap(const_cast<BYTE*>(m_bytes), m_size);
}

bool CFileView::Visit(void (*visit)(std::span<const BYTE> bytes, void* context), void* context) const {
  InstallBusErrorAction();
  Guard guard;
  guard.begin = m_bytes;
  guard.end = m_bytes + m_size;
  Guard* const outer = t_guard;  // a visit may run inside another's
  if (sigsetjmp(guard.resume, 1) != 0) {
    t_guard = outer;
    return false;
  }
  t_guard = &guard;
  visit(std::span<const BYTE>(m_bytes, m_size), context);
  t_guard = outer;
  return true;
}
