// Before GLib, whose TRUE and FALSE are macros.
#include "platform/core/types.h"

#include "platform/gtk/key_map.h"

#include <gdk/gdkkeysyms.h>

#include "platform/core/messages.h"

namespace kavro::gtk {
namespace {

// A GDK key value paired with the virtual-key code it stands for.
struct KeyPair {
  unsigned keyval;
  int vk;
};

// Keys outside the letter, digit and function-key ranges. Several key values share one code: both
// Enter keys and ISO_Enter give VK_RETURN, both Tabs and ISO_Left_Tab give VK_TAB, and Meta and
// ISO_Level3_Shift count as VK_MENU.
constexpr KeyPair kKeys[] = {
    {GDK_KEY_Return, VK_RETURN},     {GDK_KEY_KP_Enter, VK_RETURN}, {GDK_KEY_ISO_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},     {GDK_KEY_Tab, VK_TAB},         {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_KP_Tab, VK_TAB},        {GDK_KEY_BackSpace, VK_BACK},  {GDK_KEY_space, VK_SPACE},
    {GDK_KEY_KP_Space, VK_SPACE},    {GDK_KEY_Left, VK_LEFT},       {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},       {GDK_KEY_Down, VK_DOWN},       {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Up, VK_UP},          {GDK_KEY_KP_Right, VK_RIGHT},  {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_Page_Up, VK_PRIOR},     {GDK_KEY_Page_Down, VK_NEXT},  {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_End, VK_END},           {GDK_KEY_Delete, VK_DELETE},   {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_Shift_L, VK_SHIFT},     {GDK_KEY_Shift_R, VK_SHIFT},   {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL}, {GDK_KEY_Alt_L, VK_MENU},      {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Meta_L, VK_MENU},       {GDK_KEY_Meta_R, VK_MENU},     {GDK_KEY_ISO_Level3_Shift, VK_MENU},
};

}  // namespace

int VirtualKeyFromKeyval(unsigned keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<int>('A' + (keyval - GDK_KEY_a));
  // Capitals give the same code as lower case, so GDK_KEY_C gives 'A' + 2, that is 'C'.
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<int>('A' + (keyval - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<int>('0' + (keyval - GDK_KEY_0));
  // Counts from VK_F1 by the key's offset, so F5 gives VK_F1 + 4; keys past F12 fall through to
  // the table and so to 0.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return VK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
  for (const KeyPair& k : kKeys)
    if (k.keyval == keyval) return k.vk;
  // The input bridge injects nothing for a 0.
  return 0;
}

}  // namespace kavro::gtk
