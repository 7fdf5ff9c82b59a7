#pragma once

// Connects the shell's calls up into the filter panels, which lie above it: the File
// menu's quick-filter import. The program installs it at start, before the main window
// is made.
namespace FilterPanelsServices
{
void install();
}
