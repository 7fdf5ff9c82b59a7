/*
 * Connects requests from add-on apps to the windows that serve them. Installing opens nothing: it
 * fills a table of callbacks, hands it over once complete, and sets the hook that carries a filter
 * window's result back to the app. The steps return nothing, so the app name and caller id go
 * along to the selector windows.
 */
#include "Gui/Apps/ApiGuiServices.h"

#include <wx/msgdlg.h>

#include "Apps/ApiGuiSteps.h"
#include "Apps/ApiSend.h"
#include "Filters/Filter.h"
#include "Gui/Apps/wdApiStatSelector.h"
#include "Gui/Reports/Filters/wdApiFilterSelector.h"
#include "Core/MessageBox.h"
#include "Gui/Replayer/wfHandReplayer.h"
#include "Gui/WindowMain.h"

void ApiGuiServices::install()
{
    ApiGuiSteps steps;
    steps.busyBegin = [] {
        // Looked up on each call, since App installs these steps before it creates the main
        // window; without one the step does nothing.
        if (WindowMain* window = WindowMain::get())
            window->busyStateBegin();
    };
    steps.busyEnd = [] {
        if (WindowMain* window = WindowMain::get())
            window->busyStateEnd();
    };
    steps.messageBox = [](const wxString& message, const wxString& caption) {
        // OK and the information icon; not shown when the user opted out of it.
        wxMessageBoxVN3Async(message, caption, wxOK | wxICON_INFORMATION, WindowMain::get(), true);
    };
    steps.replay = [](const wxString& app, const Array<int>& sites, const Array<wxString>& hands,
                      const Array<wxString>& kinds, bool tournament, const std::vector<std::pair<int, int>>& starts) {
        Array<wfHandReplayer::ReplayOptions> options;
        // Each pair is street, then action, kept in the order given: {2, 5} becomes street 2,
        // action 5. No pairs leave the options empty.
        for (const auto& start : starts)
        {
            wfHandReplayer::ReplayOptions option;
            option.street = start.first;
            option.action = start.second;
            options.add(option);
        }
        auto* replayer = new wfHandReplayer(sites, hands, kinds, tournament, options);
        replayer->setLaunchedByApp(app);
    };
    steps.selectStats = [](const wxString& app, int callerId, const wxString& section, const Array<wxString>& included,
                           const Array<wxString>& defaults, const wxString& title) {
        new wdApiStatSelector(nullptr, app, callerId, section, included, defaults, title);
    };
    steps.selectFilters = [](const wxString& app, int callerId, const wxString& tableType, const wxJSONValue& json,
                             const wxString& title) {
        Filter filter(tableType);
        // With invalid or null JSON the window gets the filter just as constructed for the table
        // type.
        if (json.IsValid() && !json.IsNull())
            filter.loadFromJSON(json);
        // The window shows itself.
        new wdApiFilterSelector(nullptr, app, callerId, filter, tableType, title);
    };
    setApiGuiSteps(steps);
    // The filter window's result goes to the app as the callback of its request.
    wdApiFilterSelector::setSendHook(
        [](const wxString& app, int callerId, const wxString& method, const wxJSONValue& result) {
            VelvaneApiSend(app).sendCallbackNotification(callerId, method, result);
        });
}
