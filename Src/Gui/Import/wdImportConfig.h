#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnComboBox;
class vnSiteList;
class vnTextCtrl;
class vnTourneyDetectOptions;
class wxCheckBox;

// The "Get Hands While Playing Options" box of one site's page: getting hands from the
// site while playing, and hiding the site from the program's site lists.
class wxImportConfigSiteAuto : public wxPanel
{
public:
    wxImportConfigSiteAuto(wxWindow* parent, wxWindowID id, bool autoStart, bool hidden);

    wxCheckBox* chkAutoStart = nullptr;
    wxCheckBox* chkHidden = nullptr;
};

// The import configuration dialog ("Import Configuration"): the import preferences, the
// per-site options with each site's own configuration panel, and the tournament-summary
// and tournament-detection options.
//
// Its own controls are read from the settings when the pages are built and written back
// only when the dialog ends with OK; the sites' configuration panels store each change at
// once, so Cancel does not undo them. Whatever the end, the page that was shown is
// remembered for the next opening. Modal; the opener destroys it. GUI thread only.
class wdImportConfig : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_SSL = 10776;
    static constexpr int ID_BROWSE = 10778;
    static constexpr int ID_TEST_EMAIL = 10780;
    static constexpr int ID_POP_USER = 10781;
    static constexpr int ID_SITE_AUTO = 10782;
    // The first entry of both database lists, stored as the empty name.
    static const wxString kActiveDatabase;

    // One registered site and its page; a null page for a site without a configuration
    // panel.
    struct site_page
    {
        int32_t siteId = 0;
        wxWindow* page = nullptr;
    };

    explicit wdImportConfig(wxWindow* parent);
    ~wdImportConfig() override;

    // Opens on the "Site Configuration" page at the site of that abbreviation or name;
    // nothing for an empty name.
    void selectSite(const wxString& name);
    // Opens on the "Accounts Configuration" page.
    void selectEmail();
    void siteSelected(int siteId);
    void postProcess() override;
    void btnBrowse(wxCommandEvent& event);
    // The accounts page: the provider fill-in of the user field, the port that follows
    // the SSL switch, and the mailbox test (nothing stored).
    void txtUser(wxCommandEvent& event);
    void chkSSL(wxCommandEvent& event);
    void btnTestEmail(wxCommandEvent& event);

    vnButtonBar* buttonBar = nullptr;
    vnComboBox* cmbPlayedDatabase = nullptr;
    vnComboBox* cmbObservedDatabase = nullptr;
    vnComboBox* cmbPreflopEnum = nullptr;
    wxCheckBox* chkMoveFiles = nullptr;
    vnTextCtrl* txtMoveDirectory = nullptr;
    wxCheckBox* chkBySite = nullptr;
    wxCheckBox* chkByDate = nullptr;
    wxCheckBox* chkImportObserved = nullptr;
    wxCheckBox* chkDeadCards = nullptr;
    wxCheckBox* chkTreatAs = nullptr;
    wxCheckBox* chkPromptOnClose = nullptr;
    wxCheckBox* chkOverwriteSummary = nullptr;
    wxCheckBox* chkDetectPostImport = nullptr;
    wxCheckBox* chkDetectOnCompletion = nullptr;
    vnSiteList* lstSites = nullptr;
    Array<site_page> sitePages;
    vnTourneyDetectOptions* pnlTourneyDetect = nullptr;
    vnTextCtrl* txtPopServer = nullptr;
    vnTextCtrl* txtPopPort = nullptr;
    vnTextCtrl* txtPopUser = nullptr;
    vnTextCtrl* txtPopPassword = nullptr;
    wxCheckBox* chkPopSSL = nullptr;

private:
    void createPreferences(wxWindow* page);
    void createSiteConfig(wxWindow* page);
    void createTourneyConfig(wxWindow* page);
    void createEmailConfig(wxWindow* page);
    void fillDatabases(vnComboBox* list, const wxString& stored);

    SlotContainer slots;
};
