// The application framework in one include: application, windows, dialogs,
// controls, menus, message maps, run-time classes, strings and the drawing
// classes.
#pragma once

#include "platform/afx/afx_gdi.h"
#include "platform/afx/afx_window_dc.h"
#include "platform/afx/app_message_box.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/controls.h"
#include "platform/afx/cstring.h"
#include "platform/afx/dialog.h"
#include "platform/afx/geometry.h"
#include "platform/afx/menu.h"
#include "platform/afx/message_map.h"
#include "platform/afx/object.h"
#include "platform/afx/string_array.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
