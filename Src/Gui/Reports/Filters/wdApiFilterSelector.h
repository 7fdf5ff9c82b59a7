#pragma once

#include <functional>

#include "Core/Signals.h"
#include "Gui/WindowFrame.h"

class Filter;
class vnFilterPanelAddFilter;
class vnFilterPanelMain;
class wxJSONValue;

// The window in which the user chooses filters for an add-on app that asked for them:
// the active-filter panel and the add-filter panel of the filter model, one shown at a
// time. "Save && Apply Filters" sends the app {"cancelled": false, "filters": <the
// filter's JSON form as a string>}, "Cancel" and every other close {"cancelled": true};
// exactly one result per window, as the callback of the app's request. The frame
// destroys itself when it closes. GUI thread only.
class wdApiFilterSelector : public WindowFrame
{
public:
    // What delivers a result to an app: app name, caller id, method ("select_filters")
    // and the result object. Filled by the add-on app API; while it is empty a result is
    // logged and dropped.
    using SendFn = std::function<void(const wxString& app, int callerId, const wxString& method,
                                      const wxJSONValue& result)>;
    static SendFn setSendHook(SendFn fn);

    wdApiFilterSelector(wxWindow* parent, const wxString& app, int callerId, const Filter& filter,
                        const wxString& tableType, const wxString& title);
    ~wdApiFilterSelector() override;

    void btnAddFilters();
    void btnAddFiltersBack();
    void btnAddFiltersSave();
    void processOkay() override;
    void processCancel() override;

    vnFilterPanelMain* getMainPanel() const { return m_main; }
    vnFilterPanelAddFilter* getAddPanel() const { return m_add; }

private:
    void send(const wxJSONValue& result);
    void showMain(bool main);

    wxString m_app;
    int m_callerId = 0;
    vnFilterPanelMain* m_main = nullptr;
    vnFilterPanelAddFilter* m_add = nullptr;
    SlotContainer m_slots;
};
