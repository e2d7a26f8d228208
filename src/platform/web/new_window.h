// Pages that open a new window (a link with a target of its own, a script's
// window.open) get a real browser window: a top-level window of its own with
// a view related to the opener, shown when the page is ready and destroyed
// when the page closes itself. Such windows are the engine's own, not the
// client's: they are not watched and not dressed.
#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNavigationAction WebKitNavigationAction;

namespace kavro::web {

// A handler of a view's "create" signal.
GtkWidget* CreateRelatedWindow(WebKitWebView* opener, WebKitNavigationAction* action, void* unused);

// The default size of such a window when the page names none.
inline constexpr int kNewWindowWidth = 1000;
inline constexpr int kNewWindowHeight = 700;

}  // namespace kavro::web
