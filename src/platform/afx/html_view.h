// The framework's web-page view. It builds on the browser engine and the
// presenter, so it lives with the engine; link platform_web to use it.
#pragma once

#include "platform/web/html_view.h"
