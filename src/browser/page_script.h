// The call into a page's script behind CHtmlCtrl::CallPageScript, on a
// given document object.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/string_array.h"
#include "platform/web/dispatch.h"

// Calls `name` on the script object of `document` (an object offering
// IHTMLDocument) as a method with `arguments` in order. A copy of the answer,
// or a boolean false on any failure, a null document included.
VARIANT CallScriptMember(IDispatch* document, const CString& name, const CStringArray& arguments);

// The answer every failure gives.
VARIANT ScriptCallFailed();
