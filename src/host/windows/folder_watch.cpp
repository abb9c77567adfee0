#include "host/folder_watch.h"

// Windows tells of changes in a folder (ReadDirectoryChangesW) after the call that made
// them has returned, not by then, which is what a watch here must promise: the game
// folder's lookup checks the folders' times instead.
std::unique_ptr<FolderWatch> FolderWatch::start() { return nullptr; }
