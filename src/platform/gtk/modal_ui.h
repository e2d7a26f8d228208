// How the window manager's message boxes and menus look as GTK ones: the
// parts that are plain data, kept apart so they can be checked headless.
#pragma once

// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include <gtk/gtk.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

namespace kavro::gtk {

struct BoxButton {
  const char* label;  // with GTK's mnemonic underscore
  int answer;         // IDOK, IDCANCEL, ...
};

// The buttons of a box of `type` (MB_OK ... MB_RETRYCANCEL), in order.
std::vector<BoxButton> MessageBoxButtons(UINT type);
// The icon asked for: hand is an error, question a question, exclamation a
// warning, asterisk information; none is plain.
GtkMessageType MessageBoxIcon(UINT type);
// The answer when the box is closed or Esc is pressed: Cancel where there is
// one, No for Yes/No, OK for a box with OK alone; 0 where the box cannot be
// dismissed that way (Abort/Retry/Ignore).
int MessageBoxDismissAnswer(UINT type);

// A menu item's text as a GTK mnemonic label: "&File" is "_File", "&&" a
// literal "&", an underscore stays literal; an accelerator after a tab is
// dropped.
std::string MenuLabel(std::u16string_view text);

}  // namespace kavro::gtk
