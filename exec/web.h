// The vendor web site's addresses, the help pages, and the Download and Upload menu items.
// The host comes from the build setting QUORVAT_VENDOR_HOST.
#pragma once

#include "core/records.h"

extern const XChar *const QuorvatDownloadURLprefix;
extern const XChar *const QuorvatUploadURLprefix;
extern const XChar *const QuorvatRedirectURLprefix;
extern const XChar *const QuorvatForumURLprefix;

extern const XChar *const QuorvatHelpFile;
extern const XChar *const ActionHelpFile;
extern const XChar *const SymbolHelpFile;
extern const XChar *const PreferencesHelpFile;

// Menu items "Download" and "Upload": the plugin pages of the vendor site in the browser.
// The arguments are the menu and the main window, which these items do not need.
void mbPluginDownload(void *menu, void *app);
void mbPluginUpload(void *menu, void *app);
