// Addresses on the vendor web site and the help pages; the menu items that open the plugin pages.
#include "exec/web.h"

#include "exec/launch.h"

#ifndef QUORVAT_VENDOR_HOST
#error "QUORVAT_VENDOR_HOST names the vendor web site; the build defines it"
#endif

const XChar *const QuorvatDownloadURLprefix =
    "http://" QUORVAT_VENDOR_HOST "/s.smart?x=1&d=1&s=5&sv=5&sl=1&pl=1&ol=1&o=0&sva=1&svb=2&c=";
const XChar *const QuorvatUploadURLprefix = "http://" QUORVAT_VENDOR_HOST "/upload/plugin?";
const XChar *const QuorvatRedirectURLprefix =
    "http://" QUORVAT_VENDOR_HOST "/s.smart?x=2&d=1&s=5&sv=5&sl=1&pl=1&ol=1&o=0&sva=1&svb=2&web=";
const XChar *const QuorvatForumURLprefix =
    "http://" QUORVAT_VENDOR_HOST "/s.smart?x=0&d=1&s=5&sv=5&sl=1&pl=1&ol=1&o=0&sva=1&svb=2&c=";

const XChar *const QuorvatHelpFile = "help/index.html";
const XChar *const ActionHelpFile = "help/action_editor.html";
const XChar *const SymbolHelpFile = "help/symbol_editor.html";
const XChar *const PreferencesHelpFile = "help/preferences.html";

void mbPluginDownload(void *, void *) { LaunchBrowserURL(QuorvatDownloadURLprefix); }

void mbPluginUpload(void *, void *) { LaunchBrowserURL(QuorvatUploadURLprefix); }
