#pragma once

#include <functional>

class wxWindow;

// The main window's Configure commands that open the report dialogs. The shell holds the
// hooks (they live beside its menu commands); the report library fills them at start
// (ReportDialogCommands::install), and an empty hook leaves its menu entry greyed.
struct ReportDialogCommands
{
    // "Reporting Options": opens the reporting options dialog over the window.
    std::function<void(wxWindow* parent)> reportingOptions;
    // "Configure Filters": opens the filter editor over the window.
    std::function<void(wxWindow* parent)> configureFilters;

    // The shell's one set of hooks.
    static ReportDialogCommands& get();
    // Fills the hooks with the report library's dialogs.
    static void install();
};
