#pragma once

#include <string>

#include "monitor/settings/SettingsStream.h"

namespace baudrill {

class MainWindow;

// Loads the settings file into the window (see MainWindow::Serialize); false when nothing was
// loaded (no file, another format or version). A file that is there but does not load whole
// (damaged, cut short, of another version) is kept as it was in "<file>.bak" beside the file,
// since the store at the end replaces it.
bool LoadSettingsFile(MainWindow& window, const std::string& path);
// Stores the window's settings within the limits (SettingsFileBytes); a link is stored into
// the file it leads to. False when the file could not be written (the old one stays).
bool StoreSettingsFile(MainWindow& window, const std::string& path, const SettingsLimits& limits = {});

}  // namespace baudrill
