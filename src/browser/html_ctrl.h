// CHtmlCtrl: the web-page view as a child control of a dialog. It is created
// over the dialog's placeholder static control and never deletes itself; it
// dresses every page black, without border or scroll bars; it tells its
// owner of every navigation about to start (the owner may cancel it) and of
// the next completed document (once); and it calls into the page's script.
// It sends nothing to its parent: the two callbacks are all it reports.
#pragma once

#include "platform/afx/framework.h"
#include "platform/web/html_view.h"

class CHtmlCtrl;

// The address of the navigation about to start and the owner's context; true
// cancels that navigation.
using BeforeNavigateCallback = bool (*)(LPCWSTR address, void* context);
// The control whose document has completed.
using DocumentCompleteCallback = void (*)(CHtmlCtrl* control);

// The web host name the control announces in its host namespaces.
inline constexpr char16_t kHostWebName[] = u"kavro.client";

class CHtmlCtrl : public CHtmlView {
  DECLARE_DYNAMIC(CHtmlCtrl)

 public:
  CHtmlCtrl() = default;
  ~CHtmlCtrl() override;

  // Replaces the parent's placeholder (the child with control id -1) with
  // the control at (0, top)-(right, bottom) in the parent's client
  // coordinates. False when there is no placeholder (nothing changes) or the
  // view cannot be created (the placeholder is gone by then).
  BOOL CreateFromPlaceholder(CWnd* parent, int top, int right, int bottom);

  // Navigates to `address` with the callbacks installed; a null address
  // changes nothing. The document-complete callback is armed once the
  // navigation has been issued, and fires once.
  void NavigateWithCallbacks(LPCWSTR address, BeforeNavigateCallback before_navigate, void* context,
                             DocumentCompleteCallback document_complete);

  // Calls the member `name` of the page's script as a method with the
  // arguments, in order. The answer is what the script returned; every
  // failure, a page without a script, a missing member, a failing call, an
  // answer that cannot be copied or memory running out, gives a boolean
  // false. The caller clears the result.
  VARIANT CallPageScript(CString name, const CStringArray& arguments);

  HRESULT OnGetHostInfo(DOCHOSTUIINFO* info) override;
  void OnBeforeNavigate2(LPCWSTR url, DWORD flags, LPCWSTR target_frame, CByteArray& posted_data, LPCWSTR headers,
                         BOOL* cancel) override;
  void OnDocumentComplete(LPCWSTR url) override;

  CString m_strAddress;                                      // last address given to NavigateWithCallbacks
  BeforeNavigateCallback m_pfnBeforeNavigate = nullptr;      // consulted before every navigation
  void* m_pContext = nullptr;                                // handed back to m_pfnBeforeNavigate
  DocumentCompleteCallback m_pfnDocumentComplete = nullptr;  // one-shot
  IDispatch* m_pDocument = nullptr;                          // cached by CallPageScript; one reference

 protected:
  // The control is a member of its dialog: its window going must not delete it.
  void PostNcDestroy() override;

  DECLARE_MESSAGE_MAP()

 private:
  void ReleaseDocument();
};
