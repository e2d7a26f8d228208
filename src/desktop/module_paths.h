// The executable's own path and its pieces, taken once per process from
// GetModuleFileNameW into a MAX_PATH buffer and kept unchanged afterwards.
// For an executable whose path does not fit, every piece is empty.
#pragma once

#include "platform/afx/cstring.h"

class ModulePaths {
 public:
  // The executable's full path.
  static const CString& FullPath();
  // Its folder, ending with the path separator.
  static const CString& Folder();
  // Its file name without folder and extension.
  static const CString& BaseName();

  // Forgets the pieces so that the next accessor takes them again; for tests
  // that move the executable.
  static void Reset();

 private:
  static void Fill();
};
