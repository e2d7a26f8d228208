// Internal: the pointer's shape on the display. A busy cursor set by the
// application shows over all of its windows, the embedded browsers included,
// and reaches the X server at once: the GUI thread that set it runs no GTK
// loop until it is done.
#pragma once

namespace kavro::gtk::detail {

void InstallCursorPresenter();
// Gives every window its own cursor back.
void RemoveCursorPresenter();

}  // namespace kavro::gtk::detail
