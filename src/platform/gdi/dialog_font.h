// The font of dialogs made from templates with DS_SETFONT: the template's
// face, point size (at 96 DPI) and weight.
#pragma once

namespace kavro::gdi {

// Makes the window manager create each template dialog's font here. One
// font per face, size and weight serves every dialog that names it, for the
// life of the process, as the system's own shared dialog fonts do.
void InstallDialogFontFactory();

}  // namespace kavro::gdi
