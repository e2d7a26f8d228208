// CHtmlView: the framework's web-page view. It is a child window of the
// window manager whose pixels are a real browser view (the engine's WebKit
// view) that the presenter places over the window's rectangle, moves, sizes,
// shows and hides with it. The engine's events come to virtual operations a
// subclass overrides: every navigation before it starts (frames included;
// the subclass may cancel it), every completed document, and the host's
// answer to how pages are dressed, asked once when the browser is made.
//
// The view lives here rather than beside the other framework classes because
// it needs the engine and the presenter, which themselves build on the
// framework.
//
// The browser is a hosted control: Create fails, creating no window, until
// the program has enabled control containment (AfxEnableControlContainer),
// and without the presenter (no display), where there is no browser to make.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/wnd.h"
#include "platform/web/html_interfaces.h"

namespace kavro::web {
class BrowserEngine;
struct HtmlViewLink;
}  // namespace kavro::web

// Bytes posted with a navigation.
class CByteArray : public CObject {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_bytes.size()); }
  const BYTE* GetData() const { return m_bytes.data(); }

 private:
  std::vector<BYTE> m_bytes;
};

class CHtmlView : public CWnd {
  DECLARE_DYNAMIC(CHtmlView)

 public:
  CHtmlView();
  ~CHtmlView() override;

  // Creates the window and the browser inside it, filling it. FALSE, with
  // nothing left behind, when either cannot be made or control containment
  // is not enabled.
  BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              LPVOID context = nullptr) override;

  // Starts a plain navigation. The view makes plain navigations only: one
  // that names a target frame, headers or posted data is not started, and
  // neither is any without a browser.
  void Navigate2(LPCWSTR url, DWORD flags = 0, LPCWSTR target_frame = nullptr, LPCWSTR headers = nullptr,
                 LPVOID post_data = nullptr, DWORD post_data_length = 0);

  // The document shown, with one reference for the caller: the same object
  // while that document stays, a new one for each newly loaded document.
  // Null before the first document and without a browser.
  LPDISPATCH GetHtmlDocument() const;

  // The address of the document shown; empty before the first.
  CString GetLocationURL() const;

  // Keys typed into the page come here on their way to it; TRUE keeps a key
  // from the page. The view leaves them all to the page.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A key message dispatched to the view's window (a dialog's own key
  // handling sends the focus window its keys) goes on to the page.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Before every navigation in the view, frames included. Setting *cancel to
  // TRUE stops it; the page shown stays. The base lets everything through.
  virtual void OnBeforeNavigate2(LPCWSTR url, DWORD flags, LPCWSTR target_frame, CByteArray& posted_data,
                                 LPCWSTR headers, BOOL* cancel);
  // A document of the view has loaded.
  virtual void OnDocumentComplete(LPCWSTR url);
  // Asked once, when the browser is made. On S_OK the style sheet
  // (pchHostCss) dresses every page, DOCHOSTUIFLAG_SCROLL_NO hides the scroll
  // bars and, without DOCHOSTUIFLAG_NO3DBORDER, pages get a sunken border;
  // the view frees both strings with CoTaskMemFree. On failure the engine's
  // own dressing stays. The base answers E_NOTIMPL.
  virtual HRESULT OnGetHostInfo(DOCHOSTUIINFO* info);

  // True while the view has its browser, made or still to be made.
  bool HasBrowser() const { return m_engine != nullptr || m_bBrowserDue; }
  // The engine behind the view, for the platform layer and its tests, made
  // now if it was still to be made; null without a browser.
  kavro::web::BrowserEngine* GetBrowserEngine() { return Engine(); }

 protected:
  // The view deletes itself when its window is gone, as framework views do.
  void PostNcDestroy() override;
  void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  // The engine, made on first need: after the window's first frame, or
  // earlier when something needs it; null without a browser.
  kavro::web::BrowserEngine* Engine();
  void ApplyHostInfo();
  void PassKeyToPage(bool down);
  void ReleaseBrowser();

  std::unique_ptr<kavro::web::BrowserEngine> m_engine;
  std::shared_ptr<kavro::web::HtmlViewLink> m_link;
  // How many of the engine's events are running; the engine is not
  // destroyed under its own event.
  std::shared_ptr<int> m_events;
  mutable IDispatch* m_pEngineDocument = nullptr;  // the engine's object behind m_pDocumentObject
  mutable IHTMLDocument2* m_pDocumentObject = nullptr;
  bool m_bInDestructor = false;
  bool m_bBrowserDue = false;  // created, engine not made yet
};
