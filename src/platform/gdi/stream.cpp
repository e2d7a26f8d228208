/*
 * Implements an IStream over a movable global memory block: reads and writes lock the block at a
 * 64-bit position, writes past the end grow it with GlobalReAlloc, and the stream's size is always
 * the block's size. The object starts with one reference, handed to the caller of
 * CreateStreamOnHGlobal, and deletes itself when Release drops the count to zero, freeing the
 * block too when asked to. Since the caller may still hold and free the block, Read, Write and
 * SetSize first make sure it can still be locked.
 */
#include "platform/gdi/stream.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/global_memory.h"

namespace {

class HGlobalStream final : public IStream {
 public:
  HGlobalStream(HGLOBAL block, bool deleteOnRelease) : m_block(block), m_deleteOnRelease(deleteOnRelease) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    // Each of the three interfaces gets the same IStream pointer plus an added reference.
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  // The destructor is private, so Release is the only way the stream is destroyed.
  ULONG Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
    if (read) *read = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    SIZE_T size = GlobalSize(m_block);
    BYTE* data = static_cast<BYTE*>(GlobalLock(m_block));
    if (!data) return STG_E_INVALIDHANDLE;  // the caller freed the block
    // Reading at or past the end gives 0 bytes and S_FALSE rather than an error; any short read
    // also returns S_FALSE.
    ULONGLONG available = m_position < size ? size - m_position : 0;
    ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(bytes, available));
    if (n) std::memcpy(buffer, data + m_position, n);
    GlobalUnlock(m_block);
    m_position += n;
    if (read) *read = n;
    return n == bytes ? S_OK : S_FALSE;
  }

  HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override {
    if (written) *written = 0;
    if (!buffer && bytes) return STG_E_INVALIDPOINTER;
    if (!BlockAlive()) return STG_E_INVALIDHANDLE;
    ULONGLONG end = m_position + bytes;
    // The block grows before it is locked, since GlobalReAlloc may move it: writing 8 bytes at
    // position 10 into a 12-byte block first grows it to 18.
    if (end > GlobalSize(m_block)) {
      HRESULT hr = SetSize(ULARGE_INTEGER{end});
      if (FAILED(hr)) return hr;
    }
    BYTE* data = static_cast<BYTE*>(GlobalLock(m_block));
    if (!data) return STG_E_INVALIDHANDLE;
    if (bytes) std::memcpy(data + m_position, buffer, bytes);
    GlobalUnlock(m_block);
    m_position = end;
    if (written) *written = bytes;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    LONGLONG base;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<LONGLONG>(m_position);
        break;
      case STREAM_SEEK_END:
        base = static_cast<LONGLONG>(GlobalSize(m_block));
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    LONGLONG target = base + move.QuadPart;
    // Positions past the end are allowed; only a negative target is refused.
    if (target < 0) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONGLONG>(target);
    if (position) position->QuadPart = m_position;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > SIZE_MAX) return STG_E_MEDIUMFULL;
    if (!BlockAlive()) return STG_E_INVALIDHANDLE;
    // Growing and shrinking both go through here; m_position is not clamped, so a position past a
    // shrunk end just reads nothing.
    HGLOBAL moved = GlobalReAlloc(m_block, static_cast<SIZE_T>(size.QuadPart), GMEM_MOVEABLE);
    if (!moved) return STG_E_MEDIUMFULL;
    m_block = moved;
    return S_OK;
  }

  HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (!target) return STG_E_INVALIDPOINTER;
    ULONGLONG done = 0, put = 0;
    BYTE chunk[4096];
    while (done < bytes.QuadPart) {
      ULONG got = 0;
      // Goes through this stream's own Read, so the position advances by what was copied; a
      // zero-byte read, at the end or on a dead block, ends the loop.
      Read(chunk, static_cast<ULONG>(std::min<ULONGLONG>(sizeof chunk, bytes.QuadPart - done)), &got);
      if (got == 0) break;
      done += got;
      ULONG w = 0;
      HRESULT hr = target->Write(chunk, got, &w);
      put += w;
      if (FAILED(hr)) break;
    }
    // When a write fails partway, the counts report how far the copy got.
    if (read) read->QuadPart = done;
    if (written) written->QuadPart = put;
    return S_OK;
  }

  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = GlobalSize(m_block);
    return S_OK;
  }

  HRESULT Clone(IStream** copy) override {
    if (copy) *copy = nullptr;
    return E_NOTIMPL;
  }

 private:
  bool BlockAlive() const {
    // A lock-then-unlock probe that refuses work on a block the caller has already freed.
    if (!GlobalLock(m_block)) return false;
    GlobalUnlock(m_block);
    return true;
  }

  ~HGlobalStream() override {
    // The block is freed only when the stream was created to own it.
    if (m_deleteOnRelease) GlobalFree(m_block);
  }

  HGLOBAL m_block;
  bool m_deleteOnRelease;
  ULONG m_refs = 1;
  ULONGLONG m_position = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  // A null block gets a fresh zero-size movable block; a block that is passed in must be lockable.
  if (!block) {
    block = GlobalAlloc(GMEM_MOVEABLE, 0);
    if (!block) return E_OUTOFMEMORY;
  } else if (GlobalLock(block) == nullptr) {
    return E_INVALIDARG;
  } else {
    GlobalUnlock(block);
  }
  *stream = new HGlobalStream(block, deleteOnRelease != FALSE);
  return S_OK;
}
