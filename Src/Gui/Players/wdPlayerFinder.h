#pragma once

#include <functional>

#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;

// "Search for Player": the modal dialog in which the user names a player and the site
// the player plays on. After OK the dialog holds the chosen pair, and with `makeActive`
// the pair has become the registry's active player. Until the player search of the
// players subsystem exists, the dialog asks for the name and picks the site from the
// registered ones. GUI thread only.
class wdPlayerFinder : public wxDialog
{
public:
    wdPlayerFinder(wxWindow* parent, bool makeActive);
    ~wdPlayerFinder() override;

    // With a modal hook installed the hook answers instead of the user: it may call
    // choose and returns the id the dialog ends with.
    int ShowModal() override;

    int getSiteId() const { return m_siteId; }
    const wxString& getPlayerName() const { return m_name; }
    void choose(int siteId, const wxString& name);

    // Answers the modal run in place of the user (tests). Returns the hook it replaces.
    using ModalHook = std::function<int(wdPlayerFinder& finder)>;
    static ModalHook setModalHook(ModalHook hook);

private:
    void finish(int code);

    bool m_makeActive;
    int m_siteId = -1;
    wxString m_name;
    wxTextCtrl* m_nameField = nullptr;
    wxChoice* m_sites = nullptr;
};
