// Dialogs from templates: creation (modeless and modal), the default dialog
// procedure, dialog keys and dialog units.
//
// Dialog units become pixels with fixed base units that follow the template's
// font size, as the dialog font would measure at 96 DPI: the base height is
// the point size * 96 / 72 * 1.22 (truncated), the base width 46 % of it
// (rounded). "MS Shell Dlg" 8 pt gives 6 x 13, 9 pt 7 x 15, 10 pt 7 x 16; a
// template without DS_SETFONT uses the system font's 8 x 16. A horizontal
// unit is base width / 4 pixels, a vertical one base height / 8.
#pragma once

#include <functional>

#include "platform/core/message_box.h"  // IDOK, IDCANCEL
#include "platform/core/templates.h"
#include "platform/core/window.h"

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// The template is given as MAKEINTRESOURCEW(id) and found with
// kavro::platform::FindDialogTemplate.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC proc, LPARAM init);
HWND CreateDialogIndirectParamW(HINSTANCE instance, const kavro::platform::DialogTemplate* tmpl, HWND parent,
                                DLGPROC proc, LPARAM init);
// Modal: the owner is disabled while the dialog's loop runs. -1 when the
// dialog cannot be created or its loop can get no more messages.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC proc, LPARAM init);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const kavro::platform::DialogTemplate* tmpl, HWND parent,
                                DLGPROC proc, LPARAM init);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam);

namespace kavro::platform {

// Base units for a template's font (see above).
SIZE DialogBaseUnits(const DialogTemplate& tmpl);

// Whether a modal dialog's loop has ended (EndDialog called), for the
// framework's own modal loop.
bool DialogEnded(HWND dialog);
INT_PTR DialogResult(HWND dialog);

// The drawing layer creates the dialog font from the template's face, size
// and weight; without a factory dialogs have no font (WM_GETFONT gives null).
using DialogFontFactory = std::function<HFONT(const DialogTemplate&)>;
void SetDialogFontFactory(DialogFontFactory factory);

}  // namespace kavro::platform
