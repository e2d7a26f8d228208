// How the display's keys, message boxes and menus map to the window
// manager's codes and GTK's widgets.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "platform/core/message_box.h"
#include "platform/core/messages.h"
#include "platform/gtk/key_map.h"
#include "platform/gtk/modal_ui.h"

namespace {

using namespace kavro::gtk;

// Each case pairs a GDK keyval with the virtual-key code expected back, and zero marks a keyval
// the mapping leaves unmapped, as the exclamation mark, F13 and the void symbol show. Letters come
// back as their upper-case character whatever the keyval's case, so both GDK_KEY_a and GDK_KEY_Q
// give capitals, and the keypad Enter and the left-tab keyval share the codes of Return and Tab.
TEST(VirtualKeyFromKeyval, MapsTheKeysTheClientHandles) {
  struct Case {
    unsigned keyval;
    int vk;
  };
  const Case cases[] = {
      {GDK_KEY_a, 'A'},
      {GDK_KEY_z, 'Z'},
      {GDK_KEY_Q, 'Q'},
      {GDK_KEY_0, '0'},
      {GDK_KEY_9, '9'},
      {GDK_KEY_F1, VK_F1},
      {GDK_KEY_F5, VK_F5},
      {GDK_KEY_F12, VK_F12},
      {GDK_KEY_Return, VK_RETURN},
      {GDK_KEY_KP_Enter, VK_RETURN},
      {GDK_KEY_Escape, VK_ESCAPE},
      {GDK_KEY_Tab, VK_TAB},
      {GDK_KEY_ISO_Left_Tab, VK_TAB},
      {GDK_KEY_BackSpace, VK_BACK},
      {GDK_KEY_space, VK_SPACE},
      {GDK_KEY_Left, VK_LEFT},
      {GDK_KEY_Up, VK_UP},
      {GDK_KEY_Right, VK_RIGHT},
      {GDK_KEY_Down, VK_DOWN},
      {GDK_KEY_Shift_L, VK_SHIFT},
      {GDK_KEY_Shift_R, VK_SHIFT},
      {GDK_KEY_Control_R, VK_CONTROL},
      {GDK_KEY_Alt_L, VK_MENU},
      {GDK_KEY_Delete, VK_DELETE},
      {GDK_KEY_exclam, 0},
      {GDK_KEY_F13, 0},
      {GDK_KEY_VoidSymbol, 0},
  };
  // One loop checks every case, so the streamed keyval names the one that failed.
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeyval(c.keyval), c.vk) << "keyval " << c.keyval;
}

// For each box type the test checks three things: the answers of its buttons in order, the GTK
// icon type, and the answer given when the box is closed without a button.
TEST(MessageBoxMapping, ButtonsIconsAndDismissal) {
  struct Case {
    UINT type;
    std::vector<int> answers;
    GtkMessageType icon;
    int dismissed;
  };
  // With no MB_ICON flag the icon is GTK_MESSAGE_OTHER, and the abort, retry and ignore box
  // expects zero on dismissal because none of its answers is a cancel.
  const Case cases[] = {
      {MB_OK, {IDOK}, GTK_MESSAGE_OTHER, IDOK},
      {MB_OKCANCEL | MB_ICONEXCLAMATION, {IDOK, IDCANCEL}, GTK_MESSAGE_WARNING, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, GTK_MESSAGE_QUESTION, IDNO},
      {MB_YESNOCANCEL | MB_ICONHAND, {IDYES, IDNO, IDCANCEL}, GTK_MESSAGE_ERROR, IDCANCEL},
      {MB_RETRYCANCEL | MB_ICONASTERISK, {IDRETRY, IDCANCEL}, GTK_MESSAGE_INFO, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, GTK_MESSAGE_OTHER, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> answers;
    for (const BoxButton& b : MessageBoxButtons(c.type)) answers.push_back(b.answer);
    EXPECT_EQ(answers, c.answers) << "type " << c.type;
    EXPECT_EQ(MessageBoxIcon(c.type), c.icon) << "type " << c.type;
    EXPECT_EQ(MessageBoxDismissAnswer(c.type), c.dismissed) << "type " << c.type;
  }
}

// A single ampersand becomes GTK's underscore mnemonic and a doubled one a literal ampersand. An
// underscore is doubled so GTK shows it as written, and text from a tab on is dropped. A trailing
// ampersand with nothing after it stays, and text outside ASCII comes out as UTF-8 with its
// mnemonic still translated.
TEST(MenuLabel, MnemonicsBecomeGtkOnes) {
  struct Case {
    const char16_t* text;
    const char* label;
  };
  const Case cases[] = {
      {u"&Restore", "_Restore"},
      {u"Mi&nimize", "Mi_nimize"},
      {u"Save && quit", "Save & quit"},
      {u"snake_case", "snake__case"},
      {u"&Close\tAlt+F4", "_Close"},
      {u"Trailing&", "Trailing&"},
      {u"\u8bbe\u7f6e(&S)", "\xe8\xae\xbe\xe7\xbd\xae(_S)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuLabel(c.text), c.label);
}

}  // namespace
