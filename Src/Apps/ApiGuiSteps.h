#pragma once

// The steps of app requests that act on windows. The requests hand them to the GUI thread
// as executors; what each step does is installed by the GUI at program start
// (Gui/Apps/ApiGuiServices). Until then a step is only logged.
#include <functional>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"

struct ApiGuiSteps
{
    // The main window's nested busy state.
    std::function<void()> busyBegin;
    std::function<void()> busyEnd;
    // An information box with an OK button, not waited for.
    std::function<void(const wxString& message, const wxString& caption)> messageBox;
    // The replayer on the hands (parallel lists; the kinds are "Cash" or "Tournament"),
    // opened for the app of that name.
    std::function<void(const wxString& app, const Array<int>& sites, const Array<wxString>& hands,
                       const Array<wxString>& kinds, bool tournament, const std::vector<std::pair<int, int>>& starts)>
        replay;
    // The selection windows, bound to the app and the request id that asked.
    std::function<void(const wxString& app, int callerId, const wxString& section, const Array<wxString>& included,
                       const Array<wxString>& defaults, const wxString& title)>
        selectStats;
    // The filter in its JSON form.
    std::function<void(const wxString& app, int callerId, const wxString& tableType, const wxJSONValue& filter,
                       const wxString& title)>
        selectFilters;
};

// Installs the steps and returns the ones they replace.
ApiGuiSteps setApiGuiSteps(const ApiGuiSteps& steps);
ApiGuiSteps apiGuiSteps();
