#include "desktop/module_paths.h"

#include "platform/core/types.h"
#include "platform/shell/module.h"

namespace {

struct Pieces {
  CString fullPath;
  CString folder;
  CString baseName;
};

Pieces& Record() {
  static Pieces pieces;
  return pieces;
}

}  // namespace

void ModulePaths::Fill() {
  Pieces& pieces = Record();
  if (!pieces.fullPath.IsEmpty()) return;

  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path cut to fit the buffer names another file; the pieces stay empty
  // rather than point a shortcut or a login entry at it.
  if (length == 0 || length >= MAX_PATH) return;
  pieces.fullPath = path;

  // Split into directory (through the last separator), file name and
  // extension (from the file name's last dot); there are no drive letters.
  const int separator = pieces.fullPath.ReverseFind(kPathSeparator);
  const CString directory = pieces.fullPath.Left(separator + 1);
  CString name = pieces.fullPath.Mid(separator + 1);
  const int dot = name.ReverseFind(u'.');
  if (dot >= 0) name = name.Left(dot);

  // Drive and directory, as the folder is joined; paths here have no drive.
  pieces.folder.Format(u"%s%s", u"", directory.GetString());
  pieces.baseName = name;
}

const CString& ModulePaths::FullPath() {
  Fill();
  return Record().fullPath;
}

const CString& ModulePaths::Folder() {
  Fill();
  return Record().folder;
}

const CString& ModulePaths::BaseName() {
  Fill();
  return Record().baseName;
}

void ModulePaths::Reset() { Record() = Pieces{}; }
