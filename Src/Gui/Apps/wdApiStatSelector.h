#pragma once

#include "Core/Array.h"
#include "Gui/WindowFrame.h"

class vnStatConfig;

// The window in which the user picks and orders statistics of a section for an add-on app
// that asked for them ("select_stats"). OK sends the app {"cancelled": false,
// "selected_stats": [...]} in the order shown; Cancel and the close box send
// {"cancelled": true}; one result per window, as the callback of the app's request.
class wdApiStatSelector : public WindowFrame
{
public:
    wdApiStatSelector(wxWindow* parent, const wxString& app, int callerId, const wxString& section,
                      const Array<wxString>& included, const Array<wxString>& defaults, const wxString& title);
    ~wdApiStatSelector() override;

    void processOkay() override;
    void processCancel() override;

    vnStatConfig* getPicker() const { return m_picker; }
    const wxString& getApp() const { return m_app; }
    int getCallerId() const { return m_callerId; }

private:
    void send(bool cancelled);

    wxString m_app;
    int m_callerId = 0;
    vnStatConfig* m_picker = nullptr;
    bool m_sent = false;
};
