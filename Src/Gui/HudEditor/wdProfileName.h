#pragma once

#include <functional>

#include "Gui/WindowDialog.h"

class LayoutManager;
class wxRadioButton;
class wxTextCtrl;

// "New Profile Name": asks for the name proper and the type ("Cash" or "Tournament") of a
// HUD profile. The caller joins them with fullName. OK is refused for "Default", for an
// empty name and for a full name the process-wide layout manager already holds (and, when
// given, the editor's working copy). GUI thread only.
class wdProfileName : public WindowDialog
{
public:
    // `proposed` is a full profile name, a bare name or empty. `workingCopy`, when set,
    // is asked as well, so an unsaved profile of the editor cannot be named twice.
    wdProfileName(wxWindow* parent, const wxString& proposed, LayoutManager* workingCopy = nullptr);

    bool permitOkay() override;

    // `name` when it already begins with `type` and " - ", else type, " - ", name.
    static wxString fullName(const wxString& type, const wxString& name);
    // Runs the dialog modally and returns its result code. Tests answer for the user by
    // replacing it; an empty function restores the modal run.
    using Runner = std::function<int(wdProfileName& dialog)>;
    static Runner setRunner(Runner runner);
    int run();

    wxString m_name;
    wxString m_type;
    wxTextCtrl* m_nameText = nullptr;
    wxRadioButton* m_cashRadio = nullptr;
    wxRadioButton* m_tournamentRadio = nullptr;

private:
    LayoutManager* m_workingCopy;
};
