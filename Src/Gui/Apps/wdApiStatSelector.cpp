/*
 * Builds a top-level window around a statistics picker and turns the user's choice into one
 * callback message for an add-on app. The constructor lays out the picker and buttons and shows
 * the window at once. The OK and cancel handlers both end in send, which reads the picker, builds
 * a JSON object and addresses it with the stored app name and caller id.
 */
#include "Gui/Apps/wdApiStatSelector.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "Apps/ApiSend.h"
#include "Core/Json.h"
#include "Core/Log.h"
#include "Gui/Controls/vnStatConfig.h"

wdApiStatSelector::wdApiStatSelector(wxWindow* parent, const wxString& app, int callerId, const wxString& section,
                                     const Array<wxString>& included, const Array<wxString>& defaults,
                                     const wxString& title)
    : WindowFrame(title, true, false, parent, false)
    , m_app(app)
    , m_callerId(callerId)
{
    logMessage("wdApiStatSelector", "Stats for section: " + section);
    auto* panel = new wxPanel(this, wxID_ANY);
    vnStatConfig::Config config;
    config.columnName = "Selected Stats";
    config.columnTooltip = "Currently Selected Stats";
    m_picker = new vnStatConfig(panel, wxID_ANY, section, included, Array<wxString>(), defaults, &config);

    auto* ok = new wxButton(panel, wxID_OK, "&OK");
    auto* cancel = new wxButton(panel, wxID_CANCEL, "&Cancel");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 1, wxALL, 3);
    buttons->Add(cancel, 1, wxALL, 3);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_picker, 1, wxEXPAND | wxALL, 10);
    column->Add(buttons, 0, wxEXPAND | wxBOTTOM, 10);
    panel->SetSizer(column);
    auto* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(panel, 1, wxEXPAND);
    SetSizer(frame);

    // The qualified call goes straight to wxFrame's SetSize, past any override in between.
    wxFrame::SetSize(800, 450);
    Centre(wxBOTH);
    Show();
    Raise();
}

wdApiStatSelector::~wdApiStatSelector() = default;

// m_sent is set before anything is built or sent, so a second call, such as a cancel after OK,
// returns without a message. A cancelled result has no "selected_stats" key at all, while OK with
// nothing picked sends an empty array.
void wdApiStatSelector::send(bool cancelled)
{
    if (m_sent)
        return;
    m_sent = true;
    wxJSONValue result(wxJSONTYPE_OBJECT);
    result["cancelled"] = cancelled;
    if (!cancelled)
    {
        const Array<wxString> stats = m_picker->getCurrentStats();
        wxJSONValue list(wxJSONTYPE_ARRAY);
        for (int i = 0; i < stats.getCount(); ++i)
            list.Append(wxJSONValue(stats[i]));
        result["selected_stats"] = list;
    }
    VelvaneApiSend(m_app).sendCallbackNotification(m_callerId, "select_stats", result);
}

void wdApiStatSelector::processOkay()
{
    send(false);
}

void wdApiStatSelector::processCancel()
{
    send(true);
}
