// Message boxes and pop-up menus as real modal GTK ones. Both run the window
// manager's modal loop until they are answered, so timers and posted
// messages keep being dispatched while they are open.
#include "platform/gtk/modal_ui.h"

#include "platform/core/menu.h"
#include "platform/core/message_box.h"
#include "platform/core/utf.h"
#include "platform/core/window.h"
#include "platform/core/window_manager.h"
#include "platform/gtk/presenter_state.h"

namespace kavro::gtk {

std::vector<BoxButton> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{"_OK", IDOK}, {"_Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"_Abort", IDABORT}, {"_Retry", IDRETRY}, {"_Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"_Yes", IDYES}, {"_No", IDNO}, {"_Cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"_Yes", IDYES}, {"_No", IDNO}};
    case MB_RETRYCANCEL:
      return {{"_Retry", IDRETRY}, {"_Cancel", IDCANCEL}};
    default:
      return {{"_OK", IDOK}};
  }
}

GtkMessageType MessageBoxIcon(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONEXCLAMATION:
      return GTK_MESSAGE_WARNING;
    case MB_ICONASTERISK:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

int MessageBoxDismissAnswer(UINT type) {
  for (const BoxButton& b : MessageBoxButtons(type))
    if (b.answer == IDCANCEL) return IDCANCEL;
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return 0;
    default:
      return IDOK;
  }
}

std::string MenuLabel(std::u16string_view text) {
  text = text.substr(0, text.find(u'\t'));
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      out += text[i + 1] == u'&' ? u"&" : u"_";
      if (text[i + 1] == u'&') ++i;
    } else if (text[i] == u'_') {
      out += u"__";
    } else {
      out += text[i];
    }
  }
  return platform::ToUtf8(out);
}

namespace detail {
namespace {

GtkWindow* OwnerWindow(HWND owner) {
  Presenter* p = Current();
  TopLevelWindow* mirror = (p && owner) ? p->Mirror(GetAncestor(owner, GA_ROOT)) : nullptr;
  return mirror && mirror->shown() ? mirror->window() : nullptr;
}

struct BoxState {
  UINT type = MB_OK;
  int answer = 0;
};

int ShowMessageBox(const platform::MessageBoxRequest& request) {
  Presenter* p = Current();
  if (!p) return MessageBoxDismissAnswer(request.type);
  const std::string text = platform::ToUtf8(request.text);
  GtkWidget* dialog = gtk_message_dialog_new(OwnerWindow(request.owner), GTK_DIALOG_MODAL, MessageBoxIcon(request.type),
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), platform::ToUtf8(request.caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), gtk_window_get_transient_for(GTK_WINDOW(dialog))
                                                  ? GTK_WIN_POS_CENTER_ON_PARENT
                                                  : GTK_WIN_POS_CENTER);
  const auto buttons = MessageBoxButtons(request.type);
  for (const BoxButton& b : buttons) gtk_dialog_add_button(GTK_DIALOG(dialog), b.label, b.answer);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.front().answer);

  BoxState state{request.type, 0};
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint response, gpointer data) {
                     auto* s = static_cast<BoxState*>(data);
                     s->answer = response > 0 ? response : MessageBoxDismissAnswer(s->type);
                   }),
                   &state);
  p->SuspendGrab(true);
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
  platform::RunModalLoop([&state] { return state.answer != 0; });
  p->SuspendGrab(false);
  g_signal_handlers_disconnect_by_data(dialog, &state);
  gtk_widget_destroy(dialog);
  // Ended by WM_QUIT or a display that went away: the box counts as dismissed.
  if (!state.answer) state.answer = MessageBoxDismissAnswer(request.type);
  return state.answer ? state.answer : IDABORT;
}

struct MenuState {
  UINT chosen = 0;
  bool done = false;
};

GtkWidget* BuildMenu(const std::vector<platform::MenuItemView>& items, MenuState& state) {
  GtkWidget* menu = gtk_menu_new();
  for (const auto& item : items) {
    GtkWidget* w;
    if (item.flags & MF_SEPARATOR) {
      w = gtk_separator_menu_item_new();
    } else if (item.flags & MF_CHECKED) {
      w = gtk_check_menu_item_new_with_mnemonic(MenuLabel(item.text).c_str());
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), TRUE);
    } else {
      w = gtk_menu_item_new_with_mnemonic(MenuLabel(item.text).c_str());
    }
    if (item.flags & (MF_GRAYED | MF_DISABLED)) gtk_widget_set_sensitive(w, FALSE);
    if (item.flags & MF_POPUP) {
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), BuildMenu(item.items, state));
    } else if (!(item.flags & MF_SEPARATOR)) {
      g_object_set_data(G_OBJECT(w), "kavro-command", GUINT_TO_POINTER(item.id));
      g_signal_connect(w, "activate", G_CALLBACK(+[](GtkMenuItem* mi, gpointer data) {
                         static_cast<MenuState*>(data)->chosen =
                             GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(mi), "kavro-command"));
                       }),
                       &state);
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), w);
  }
  return menu;
}

// A press that opened the menu may end inside it: the menu took that release,
// and the window manager would go on believing the button held (a caption
// press then turns into a drag at the next motion). It hears of the release.
void ReleaseButtonTheMenuTook() {
  if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return;
  GdkDisplay* display = gdk_display_get_default();
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  GdkModifierType mask{};
  gint x = 0, y = 0;
  gdk_window_get_device_position(gdk_get_default_root_window(), pointer, &x, &y, &mask);
  if (mask & GDK_BUTTON1_MASK) return;
  platform::InjectMouseUp({x, y});
  // At once: the code that opened the menu decides next whether the press
  // goes on as a drag.
  platform::PumpMessages();
}

UINT ShowMenu(const platform::MenuRequest& request) {
  Presenter* p = Current();
  if (!p || request.items.empty()) return 0;
  MenuState state;
  GtkWidget* menu = BuildMenu(request.items, state);
  gtk_widget_show_all(menu);
  g_signal_connect(menu, "deactivate",
                   G_CALLBACK(+[](GtkMenuShell*, gpointer data) { static_cast<MenuState*>(data)->done = true; }),
                   &state);

  // The menu hangs off the owner's window at the point; an owner that is not
  // on the screen (a notification-area menu) gets a one-pixel anchor there.
  GtkWindow* owner = OwnerWindow(request.owner);
  GtkWidget* anchor = nullptr;
  GdkRectangle at{request.at.x, request.at.y, 1, 1};
  if (owner) {
    // Relative to the display window, which need not begin where the window
    // does (a maximised window's frame lies beyond the screen).
    gint ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(owner)), &ox, &oy);
    at.x -= ox;
    at.y -= oy;
  } else {
    anchor = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(anchor), request.at.x, request.at.y);
    gtk_window_resize(GTK_WINDOW(anchor), 1, 1);
    gtk_widget_set_opacity(anchor, 0);
    gtk_widget_show(anchor);
    owner = GTK_WINDOW(anchor);
    at.x = at.y = 0;
  }
  p->SuspendGrab(true);
  gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(GTK_WIDGET(owner)), &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, p->LastEvent());
  // A menu that could not take the pointer never shows: it is dismissed.
  if (gtk_widget_get_visible(menu)) platform::RunModalLoop([&state] { return state.done; });
  p->SuspendGrab(false);
  g_signal_handlers_disconnect_by_data(menu, &state);
  gtk_widget_destroy(menu);
  if (anchor) gtk_widget_destroy(anchor);
  ReleaseButtonTheMenuTook();
  return state.chosen;
}

}  // namespace

void InstallModalPresenters() {
  platform::SetMessageBoxPresenter(&ShowMessageBox);
  platform::SetMenuPresenter(&ShowMenu);
}

void RemoveModalPresenters() {
  platform::SetMessageBoxPresenter(nullptr);
  platform::SetMenuPresenter(nullptr);
}

}  // namespace detail
}  // namespace kavro::gtk
