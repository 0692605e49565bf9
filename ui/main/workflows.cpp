// Plugin workflows: the pick of an application window for a new plugin, renaming, deletion and
// the download offer. Start with YesNewPlugin.
#include "ui/main/workflows.h"

const XChar *const NewPluginMsg[] = {"After clicking on OK,",
                                     "Click on the Application to create a plugin for it.", "",
                                     "Would you like to create one now?", nullptr};
const XChar *const NoPluginMsg[] = {"There is not a Plugin for this Application.",
                                    "One may be available for download from the Quorvat web site.",
                                    "", "Would you like to download one?", nullptr};
const XChar *const ConfirmDeletePluginMsg[] = {"Really Delete Plugin? ", nullptr};

XDialog *MakeNoPluginDialog() { return nullptr; }
XDialog *MakeNewPluginDialog() { return nullptr; }
void InstallPluginNameEditor() {}
void mbPluginNew(XMenu *, void *) {}
void mbPluginEdit(XMenu *, void *) {}
void mbPluginDelete(XMenu *, void *) {}
void YesNewPlugin(void *) {}
void YesDownloadPlugin(void *) {}
void SaveNewPluginName(void *) {}
void YesDeletePlugin(void *) {}
std::string PickApplicationClass(int, int) { return std::string(); }
QuorvatPlugin *NewPluginForClass(QuorvatApp *, const XChar *) { return nullptr; }
std::string PluginDownloadURL(const XChar *) { return std::string(); }
