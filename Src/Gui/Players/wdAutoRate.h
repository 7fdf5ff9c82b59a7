#pragma once

#include <functional>

#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnAutoRate;
class vnButtonBar;

// "Auto Rate": the cash page "$" and the tournament page "T" of one database, each with
// its Criteria, Rules and Rate tabs. OK stores the cash page, then the tournament page,
// and keeps the dialog open when the database refused a store; Cancel stores neither.
// The bars remember their active tabs. GUI thread only.
class wdAutoRate : public WindowDialog
{
public:
    // Builds the dialog for the database, shows it modally and destroys it; returns 0.
    static int open(wxWindow* parent, const wxString& database);

    wdAutoRate(wxWindow* parent, const wxString& database);
    ~wdAutoRate() override;

    bool permitOkay() override;
    void postProcess() override;

    vnButtonBar* getBar() const { return m_bar; }
    vnAutoRate* cashPage() const { return m_cash; }
    vnAutoRate* tournamentPage() const { return m_tournament; }

    // Answers the modal run in place of the user (tests); returns the one it replaces.
    using ModalHook = std::function<int(wdAutoRate& dialog)>;
    static ModalHook setModalHook(ModalHook hook);
    int ShowModal() override;

private:
    vnButtonBar* m_bar = nullptr;
    vnAutoRate* m_cash = nullptr;
    vnAutoRate* m_tournament = nullptr;
    SlotContainer m_slots;
    wxString m_database;
};
