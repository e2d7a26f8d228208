// The document-object interfaces a browser view hands to its owner: the
// shown document with its body, the body's style, and the host's answer to
// how pages are to be dressed. Only the members the client uses are declared;
// the objects behind them are thin layers over the engine (html_document.h).
#pragma once

#include "platform/web/dispatch.h"

inline constexpr IID IID_IHTMLDocument2 = {
    0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
inline constexpr IID IID_IHTMLElement = {0x3050F1FF, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLBodyElement = {
    0x3050F1D8, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
inline constexpr IID IID_IHTMLStyle = {0x3050F25E, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

struct IHTMLStyle : IDispatch {
  virtual HRESULT put_overflow(BSTR value) = 0;
  virtual HRESULT put_border(BSTR value) = 0;
};

struct IHTMLElement : IDispatch {
  // S_OK with a style object, with one reference for the caller.
  virtual HRESULT get_style(IHTMLStyle** style) = 0;
};

struct IHTMLBodyElement : IDispatch {
  // "yes", "no" or "auto": whether the body shows scroll bars.
  virtual HRESULT put_scroll(BSTR value) = 0;
};

struct IHTMLDocument2 : IHTMLDocument {
  // S_OK with the body element, or S_OK with null for a document without a
  // body; one reference for the caller.
  virtual HRESULT get_body(IHTMLElement** body) = 0;
};

// How the host wants every page dressed (IDocHostUIHandler::GetHostInfo).
// The strings are allocated by the host with CoTaskMemAlloc and freed by the
// browser with CoTaskMemFree.
struct DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
};

inline constexpr DWORD DOCHOSTUIFLAG_DIALOG = 0x1;
inline constexpr DWORD DOCHOSTUIFLAG_DISABLE_HELP_MENU = 0x2;
inline constexpr DWORD DOCHOSTUIFLAG_NO3DBORDER = 0x4;
inline constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x8;

inline constexpr DWORD DOCHOSTUIDBLCLK_DEFAULT = 0;
inline constexpr DWORD DOCHOSTUIDBLCLK_SHOWPROPERTIES = 1;
inline constexpr DWORD DOCHOSTUIDBLCLK_SHOWCODE = 2;
