// The framework's base of every object that receives messages or commands.
#pragma once

#include "platform/afx/message_map.h"
#include "platform/afx/object.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Routes a command (WM_COMMAND id and notification code) through the
  // message map; TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry, from this class's table to the root's, for which `match`
  // holds; null if none.
  template <class Match>
  const AFX_MSGMAP_ENTRY* FindEntry(Match match) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
      for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e)
        if (match(*e)) return e;
    return nullptr;
  }
};
