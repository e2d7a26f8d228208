// The page's global object as IDispatch: names are looked up in the page,
// and members are called as functions with the call's arguments, each call
// waiting for the page's answer within the bounded wait.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/web/page_document.h"

namespace kavro::web {

// With one reference for the caller.
IDispatch* NewPageScriptObject(std::shared_ptr<const PageLink> link, std::uint64_t document);

}  // namespace kavro::web
