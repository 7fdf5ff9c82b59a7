/*
 * Shows a dialog with one auto-rate page for cash and one for tournaments, both given the same
 * database. The constructor builds the pages inside a button bar; permitOkay stores both and can
 * refuse the OK, while postProcess saves the bar's own settings. A modal hook can stand in for the
 * user, and ShowModal then runs those two steps itself.
 */
#include "Gui/Players/wdAutoRate.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Players/vnAutoRate.h"

namespace
{
wdAutoRate::ModalHook& modalHook()
{
    static wdAutoRate::ModalHook hook;
    return hook;
}
}

int wdAutoRate::open(wxWindow* parent, const wxString& database)
{
    wdAutoRate* dialog = nullptr;
    {
        // The block ends the busy cursor before ShowModal, so it covers only the building of the
        // dialog.
        wxBusyCursor busy;
        dialog = new wdAutoRate(parent, database);
    }
    dialog->ShowModal();
    dialog->Destroy();
    return 0;
}

wdAutoRate::ModalHook wdAutoRate::setModalHook(ModalHook hook)
{
    ModalHook previous = modalHook();
    modalHook() = std::move(hook);
    return previous;
}

int wdAutoRate::ShowModal()
{
    if (!modalHook())
        return WindowDialog::ShowModal();
    // The hook plays the user: the ending runs as the dialog's own buttons run it.
    const int code = modalHook()(*this);
    // A refused OK comes back as wxID_CANCEL and skips postProcess. A wxID_CANCEL from the hook
    // itself stores no page but still reaches postProcess.
    if (code == wxID_OK && !permitOkay())
        return wxID_CANCEL;
    SetReturnCode(code);
    postProcess();
    return code;
}

wdAutoRate::wdAutoRate(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, "Auto Rate", true, false, true, true, false, false)
    , m_database(database)
{
    wxBusyCursor busy;
    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    panel->setVideoID("222");

    m_bar = new vnButtonBar(panel, wxID_ANY, "BBAR-AutoRate-CashTrny", true,
                            wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, wxALIGN_CENTER_VERTICAL);
    m_bar->addControlToEnd(new vnAutoRateHelpButton(m_bar, "$ - Cash\nT - Tournaments"));
    auto* cash = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("$", cash);
    m_cash = new vnAutoRate(cash, database, "Cash", false);
    m_bar->setPageHandler(cash, m_cash);
    auto* tournament = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("T", tournament);
    m_tournament = new vnAutoRate(tournament, database, "Tournament", true);
    m_bar->setPageHandler(tournament, m_tournament);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(panel, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(panel, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_bar, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    panel->SetSizer(sizer);

    m_bar->show();
    m_bar->loadSettings();
    panel->makePrimaryPanelOf(this, false);
    SetSize(675, 525);
    Centre(wxBOTH);
}

wdAutoRate::~wdAutoRate() = default;

// The pages are stored here rather than after the loop ends, so that a store the
// database refuses keeps the dialog open with the user's changes.
bool wdAutoRate::permitOkay()
{
    // The && stops at the first failure: if the cash page fails, the tournament page is not tried;
    // if only the tournament page fails, the cash page is already stored.
    return m_cash->saveAutoRate() && m_tournament->saveAutoRate();
}

void wdAutoRate::postProcess()
{
    m_bar->saveSettings();
}
