#include "platform/gdi/global_memory.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

struct Block {
  std::unique_ptr<BYTE[]> data;
  SIZE_T size = 0;
  bool moveable = false;
  int locks = 0;
};

// Never destroyed, like the blocks a process leaves allocated at exit.
std::unordered_map<HGLOBAL, std::unique_ptr<Block>>& Blocks() {
  static auto* blocks = new std::unordered_map<HGLOBAL, std::unique_ptr<Block>>();
  return *blocks;
}

Block* Find(HGLOBAL handle) {
  if (!handle) return nullptr;
  auto it = Blocks().find(handle);
  return it == Blocks().end() ? nullptr : it->second.get();
}

std::unique_ptr<BYTE[]> Allocate(SIZE_T bytes, bool zero) {
  // At least one byte, so that every block has its own address.
  std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[bytes ? bytes : 1]);
  if (data && zero) std::memset(data.get(), 0, bytes ? bytes : 1);
  return data;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  block->data = Allocate(bytes, flags & GMEM_ZEROINIT);
  if (!block->data) return nullptr;
  block->size = bytes;
  block->moveable = flags & GMEM_MOVEABLE;
  // A moveable block's handle is the block record, a fixed block's its bytes.
  HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(block->data.get());
  Blocks().emplace(handle, std::move(block));
  return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
  Block* b = Find(handle);
  if (!b) return nullptr;
  if (b->moveable) ++b->locks;
  return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Block* b = Find(handle);
  if (!b || !b->moveable || b->locks == 0) return FALSE;
  return --b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  Block* b = Find(handle);
  return b ? b->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  Block* b = Find(handle);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) {
    // Fixed blocks cannot become moveable: their handle is their address.
    return handle;
  }
  bool mayMove = b->moveable ? b->locks == 0 || (flags & GMEM_MOVEABLE) : (flags & GMEM_MOVEABLE) != 0;
  if (bytes <= b->size && !(flags & GMEM_ZEROINIT)) {
    b->size = bytes;  // shrinks in place
    return handle;
  }
  if (!mayMove) return nullptr;
  auto data = Allocate(bytes, false);
  if (!data) return nullptr;
  std::memcpy(data.get(), b->data.get(), std::min(bytes, b->size));
  if ((flags & GMEM_ZEROINIT) && bytes > b->size) std::memset(data.get() + b->size, 0, bytes - b->size);
  if (b->moveable) {
    b->data = std::move(data);
    b->size = bytes;
    return handle;
  }
  // A fixed block gets a new address and so a new handle.
  auto node = Blocks().extract(handle);
  node.mapped()->data = std::move(data);
  node.mapped()->size = bytes;
  node.key() = node.mapped()->data.get();
  HGLOBAL moved = node.key();
  Blocks().insert(std::move(node));
  return moved;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  if (!Find(handle)) return handle;
  Blocks().erase(handle);
  return nullptr;
}
