// Keys of the display as the window manager's virtual-key codes.
#pragma once

namespace kavro::gtk {

// The virtual-key code of an unshifted GDK key value (letters either case,
// digits, function keys, editing, arrows and modifier keys), or 0 for a key
// the window manager has no code for.
int VirtualKeyFromKeyval(unsigned keyval);

}  // namespace kavro::gtk
