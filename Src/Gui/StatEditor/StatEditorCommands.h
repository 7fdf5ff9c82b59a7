#pragma once

#include <functional>

// The main window's two commands of the statistic editor. The editor lies above the
// shell and installs them at program start (StatEditorServices); while they are empty
// the menu entries are greyed.
namespace StatEditorCommands
{
struct Hooks
{
    // Configure > Custom Stats: raises or opens the "Statistics" window.
    std::function<void()> showWindow;
    // File > Import Stat: imports statistic files into the definitions and saves them.
    std::function<void()> importStat;
};

Hooks& hooks();
} // namespace StatEditorCommands
