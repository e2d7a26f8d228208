/*
 * Gives the root command target an empty message map and routes a WM_COMMAND id to the first
 * matching handler, searched from the most derived map toward this one.
 */
#include "platform/afx/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The lone entry has a null handler, so FindEntry stops on it at once and the root table matches
  // nothing.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
  const AFX_MSGMAP_ENTRY* entry = FindEntry([&](const AFX_MSGMAP_ENTRY& e) {
    return e.nMessage == WM_COMMAND && e.nCode == static_cast<UINT>(nCode) && nID >= e.nID && nID <= e.nLastID;
  });
  if (!entry) return FALSE;
  LRESULT result = 0;
  return entry->pfn(this, nID, 0, &result) ? TRUE : FALSE;
}
