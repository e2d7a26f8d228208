/*
 * Provides a minimal in-process COM for creating shell links. CoInitialize and CoUninitialize keep
 * a depth per thread, and CoCreateInstance refuses to work while that depth is zero. The ShellLink
 * it builds records a target and a working directory and writes them out as a desktop link through
 * IPersistFile::Save. The test-set faults can force initialization, creation, or the IPersistFile
 * query to fail, and a global counter tracks live link objects.
 */
#include "platform/shell/shell_link.h"

#include <sys/stat.h>

#include <atomic>
#include <string>

#include "platform/core/utf.h"
#include "platform/shell/desktop_link.h"

namespace kavro::platform {
namespace {

constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003u);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);

// Kept per thread, so initializing on one thread does not allow creation on another.
thread_local int t_com_depth = 0;
std::atomic<int> g_live_objects = 0;

ShellLinkFaults& Faults() {
  static ShellLinkFaults faults;
  return faults;
}

bool FolderOfExists(const std::u16string& path) {
  // The folder of "/x" is "/". A path with no separator is rejected by the npos check below.
  const std::size_t slash = path.rfind(kPathSeparator);
  const std::string folder = ToUtf8(slash == 0 ? std::u16string(u"/") : path.substr(0, slash));
  struct stat info {};
  return slash != std::u16string::npos && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One object behind both interfaces, counted once.
class ShellLink final : public IShellLinkW, public IPersistFile {
 public:
  ShellLink() { ++g_live_objects; }

  // IUnknown and IShellLinkW return the same pointer, so identity comparisons through IUnknown
  // hold. IPersistFile is a different base pointer and is hidden when the persist_query fault is
  // set.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IShellLinkW) {
      *object = static_cast<IShellLinkW*>(this);
    } else if (iid == IID_IPersistFile && !Faults().persist_query) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  // The count is read into a local before any delete, so the return value never touches the freed
  // object.
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetPath(LPCWSTR file) override {
    if (file == nullptr) return E_INVALIDARG;
    m_link.target = file;
    return S_OK;
  }
  HRESULT SetWorkingDirectory(LPCWSTR directory) override {
    if (directory == nullptr) return E_INVALIDARG;
    m_link.working_directory = directory;
    return S_OK;
  }

  // There is no current file to remember: the object is never loaded again.
  HRESULT Save(LPCOLESTR file, BOOL /*remember*/) override {
    if (file == nullptr || *file == u'\0') return E_INVALIDARG;
    const std::u16string path(file);
    if (!FolderOfExists(path)) return STG_E_PATHNOTFOUND;
    if (SaveDesktopLink(path, m_link) != 0) return STG_E_WRITEFAULT;
    return S_OK;
  }

 private:
  // The destructor is private, so only Release can destroy the object.
  ~ShellLink() override { --g_live_objects; }

  // Starts at 1, which is the creator's reference.
  ULONG m_references = 1;
  DesktopLink m_link;
};

}  // namespace

int ComInitializationDepth() { return t_com_depth; }

void SetShellLinkFaults(ShellLinkFaults faults) { Faults() = faults; }

int LiveShellLinkObjects() { return g_live_objects; }

}  // namespace kavro::platform

HRESULT CoInitialize(LPVOID /*reserved*/) {
  using namespace kavro::platform;
  if (Faults().initialize) return E_FAIL;
  // The first call returns S_OK and nested calls return S_FALSE. Both raise the depth, so each
  // needs its own CoUninitialize; a faulted call does not raise it.
  return t_com_depth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  using namespace kavro::platform;
  // An unmatched CoUninitialize is ignored instead of driving the depth negative.
  if (t_com_depth > 0) --t_com_depth;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
  using namespace kavro::platform;
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (t_com_depth == 0) return CO_E_NOTINITIALIZED;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  // Only CLSID_ShellLink, requested in-process, can be created.
  if (!(clsid == CLSID_ShellLink) || (context & CLSCTX_INPROC_SERVER) == 0 || Faults().create) {
    return REGDB_E_CLASSNOTREG;
  }
  auto* link = new ShellLink;  // the reference it starts with is given up below
  // If QueryInterface fails, the Release below drops the count to zero and deletes the link. On
  // success, the caller holds the only reference.
  const HRESULT result = link->QueryInterface(iid, object);
  link->Release();
  return result;
}
