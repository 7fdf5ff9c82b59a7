#pragma once

// Connects the core's calls up into the user interface to the program's own windows: the
// message dialog behind wxMessageBoxVN3 (and the core's plain message boxes), the
// notification popup and the main window of the registry. The application installs them
// at start; GUI tests install them to drive the real dialog. The closing state of the
// shell (CoreHooks::setShellClosing) belongs to the application object, which installs
// it itself.
namespace GuiCoreHooks
{
void install();
}
