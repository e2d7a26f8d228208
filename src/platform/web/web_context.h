// The engine's one profile for the whole client: every browser shares its
// cookies, website data and disk cache, kept in the folders the shell layer
// names (WebDataDirectory, WebCacheDirectory) so that cache cleaning and the
// engine agree on where things are.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebsiteDataManager WebKitWebsiteDataManager;
typedef struct _WebKitSettings WebKitSettings;

namespace kavro::web {

// Created on first use and kept for the life of the process. Creating it
// also makes the engine's website data the URL cache (SetUrlCacheBackend).
WebKitWebContext* SharedWebContext();
WebKitWebsiteDataManager* SharedWebsiteData();

// Settings for a new view, with one reference for the caller. Drawing is
// done in software: the client's windows are plain RGBA surfaces, and GL
// under virtual or remote displays is unreliable. Script may open windows
// without a click, as embedded browser controls always allowed.
WebKitSettings* NewViewSettings();

// The cookie store's file inside the data folder.
inline constexpr char kCookieFileName[] = "cookies.sqlite";

}  // namespace kavro::web
