// The shell-link object and the small part of COM it needs. A shell link
// saved through IPersistFile is a Desktop Entry (NAME.desktop): Type
// Application, Name (the file's name), Exec (the target), Path (the working
// directory) and Icon (the client's icon, installed into the user's icon
// folder on first use). The file is written whole or not at all, executable,
// and marked trusted for desktops that ask before they launch an entry.
#pragma once

#include "platform/core/types.h"
#include "platform/core/unknown.h"

using LPUNKNOWN = IUnknown*;
using LPCOLESTR = const WCHAR*;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

inline constexpr CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IShellLinkW : IUnknown {
  virtual HRESULT SetPath(LPCWSTR file) = 0;
  virtual HRESULT SetWorkingDirectory(LPCWSTR directory) = 0;
};

struct IPersistFile : IUnknown {
  // Writes the object to `file`; `remember` makes it the object's current file.
  virtual HRESULT Save(LPCOLESTR file, BOOL remember) = 0;
};

// Per thread: the first call gives S_OK, each further one S_FALSE; every
// success is undone by one CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// Only CLSID_ShellLink, in process, without an outer object.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);

namespace kavro::platform {

// How many unmatched CoInitialize successes the calling thread holds.
int ComInitializationDepth();

// Tests make a step of the shell-link route fail.
struct ShellLinkFaults {
  bool initialize = false;     // CoInitialize fails
  bool create = false;         // CoCreateInstance fails
  bool persist_query = false;  // the link has no IPersistFile
};
void SetShellLinkFaults(ShellLinkFaults faults);

// Objects alive now, for tests that check every reference was released.
int LiveShellLinkObjects();

}  // namespace kavro::platform
