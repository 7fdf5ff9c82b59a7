#pragma once

// What the add-on app requests do on the GUI thread: the main window's busy state, the
// message box and the replayer. Installed at program start.
namespace ApiGuiServices
{
void install();
} // namespace ApiGuiServices
