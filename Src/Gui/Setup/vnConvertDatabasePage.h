#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Setup/vnSetupConfigBase.h"

class vnComboBox;
class vnDatabaseList;
class vnImageButton;
class wxCheckBox;
class wxCheckListBox;
class wxHyperlinkEvent;
class wxStaticText;

// The page of the database conversions: the server searched (which "Change" may switch),
// the databases of the conversion's kinds on it as a check list, all ticked, the
// configured database that receives the hands, and whether tournament detection runs.
// The list is read through a hidden vnDatabaseList.
class vnDatabaseConvert : public vnSetupConfigBase
{
public:
    // An empty server or user, port 0 and a password of exactly one tab stand for the
    // default server's setting of that field.
    vnDatabaseConvert(wxWindow* parent, vnSetupItemBase* item, int databaseTypes, wxString server, int port,
                      wxString user, wxString password, bool runTourneyDetect, wxString extraText);
    ~vnDatabaseConvert() override;

    bool isWizard() override { return false; }
    void commit() override {}

    // The PostgreSQL names of the ticked databases, in list order.
    Array<wxString> getDatabases();
    // The configured database that receives the hands (its display name).
    wxString getImportDatabase();

    void updateServerInfo();
    void dbListLoaded();

    // Tests reach the controls.
    wxCheckListBox* getCheckList() const { return m_checkList; }
    vnDatabaseList* getDatabaseList() const { return m_list; }
    wxStaticText* getServerLine() const { return m_serverLine; }
    wxStaticText* getIntroduction() const { return m_intro; }
    vnComboBox* getImportCombo() const { return m_import; }
    // What "Change" does after the server dialog accepted these values.
    void changeServer(const wxString& server, int port, const wxString& user, const wxString& password);

    wxString server;
    wxString user;
    wxString password;
    int port = 0;
    bool runTourneyDetect = true;

    static const wxString m_strHelpTD;

private:
    void hlChangeServer(wxHyperlinkEvent& event);
    void btnHelpTD(wxCommandEvent& event);
    void chkRunTD(wxCommandEvent& event);

    wxCheckListBox* m_checkList = nullptr;
    vnDatabaseList* m_list = nullptr;
    wxStaticText* m_serverLine = nullptr;
    wxStaticText* m_intro = nullptr;
    vnComboBox* m_import = nullptr;
    vnImageButton* m_help = nullptr;
    wxCheckBox* m_detect = nullptr;
    SlotContainer m_slots;
};
