/*
 * Builds the import configuration dialog: a button bar with four pages whose controls are loaded
 * from the import options while the pages are made. Edits stay in the controls until
 * postProcess(), which writes them back if the dialog ended with OK. The site page keeps one
 * hidden panel per configurable site, and siteSelected() shows the one that matches the list.
 * Callers may use selectSite() or selectEmail() between construction and showing the dialog to
 * open it at a certain page. The accounts page can also try the mail settings as they stand in its
 * fields, without storing them.
 */
#include "Gui/Import/wdImportConfig.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/html/htmlwin.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/MessageBox.h"
#include "Core/Settings/ImportOptions.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/Controls/vnStaticBoxHelp.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Import/vnTourneyDetectOptions.h"
#include "Gui/Import/wpImport.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Net/MailBox.h"

// The text event of the user field also comes from SetValue, and createEmailConfig relies on that.
// The check box event comes only from the user's click, not from SetValue.
wxBEGIN_EVENT_TABLE(wdImportConfig, WindowDialog)
    EVT_BUTTON(wdImportConfig::ID_BROWSE, wdImportConfig::btnBrowse)
    EVT_BUTTON(wdImportConfig::ID_TEST_EMAIL, wdImportConfig::btnTestEmail)
    EVT_TEXT(wdImportConfig::ID_POP_USER, wdImportConfig::txtUser)
    EVT_CHECKBOX(wdImportConfig::ID_SSL, wdImportConfig::chkSSL)
wxEND_EVENT_TABLE()

const wxString wdImportConfig::kActiveDatabase = "[Current Active Database]";

namespace
{
// The help texts open with their title in bold and a blank line; the help box shows
// line feeds as line breaks.
wxString helpText(const wxString& title, const wxString& body)
{
    return "<b>" + title + "</b>\n\n" + body;
}

// HTML merges ordinary spaces into one, so the indent is made of non-breaking ones.
const wxString kIndent = "&nbsp;&nbsp;&nbsp;&nbsp;";

// A help box with its contents stacked vertically.
wxStaticBoxSizer* helpBox(wxWindow* parent, const wxString& title, const wxString& help, int direction = wxDOWN)
{
    return new wxStaticBoxSizer(new vnStaticBoxHelp(parent, title, help, direction), wxVERTICAL);
}

// The port field as a whole number, 0 when it holds none.
int portNumber(const wxString& text)
{
    // The whole text must be a number: "995" gives 995, while "995x" and an empty field give 0.
    // Callers do not report a 0; it is stored or passed on as it is.
    long port = 0;
    return text.ToLong(&port) ? static_cast<int>(port) : 0;
}

// Switches the bar to its page of that title, hiding the page shown before. A selection
// by title without notification only moves the bar's state: the page shown until then
// would stay drawn under the new one, over the bar's row of buttons.
void showPageTitled(vnButtonBar* bar, const wxString& title)
{
    // The first page with exactly this title is selected. If none has it, the bar stays where it
    // is, so the titles given here must match those used in the dialog's constructor.
    for (int i = 0; i < bar->getPageCount(); ++i)
    {
        if (bar->getPage(i).title == title)
        {
            bar->selectPage(bar->getPage(i).page);
            return;
        }
    }
}

// The stored name of a database list's entry.
wxString databaseName(vnComboBox* list)
{
    // Without a selection the index is negative and must not reach GetString; the name is then
    // empty, just as for the active database.
    const int selected = list->GetSelection();
    const wxString name = selected < 0 ? wxString() : list->GetString(static_cast<unsigned>(selected));
    // The entry for the active database is stored as an empty name, so the setting follows
    // whichever database is active. fillDatabases reverses this by selecting the first entry for
    // an empty name.
    return name == wdImportConfig::kActiveDatabase ? wxString() : name;
}
} // namespace

// ---- wxImportConfigSiteAuto ----

wxImportConfigSiteAuto::wxImportConfigSiteAuto(wxWindow* parent, wxWindowID id, bool autoStart, bool hidden)
    : wxPanel(parent, id)
{
    // The check boxes are children of the static box's own window, as the toolkit expects for a
    // static box sizer. The panel only shows the two values it is given;
    // wdImportConfig::postProcess reads them back and stores them.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Get Hands While Playing Options");
    chkAutoStart = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Get Hands From Site While Playing");
    chkHidden = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Hide Site From Lists");
    chkAutoStart->SetValue(autoStart);
    chkHidden->SetValue(hidden);
    box->Add(chkAutoStart, 0, wxALL, 3);
    box->Add(chkHidden, 0, wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxEXPAND);
    SetSizer(sizer);
}

// ---- wdImportConfig ----

wdImportConfig::wdImportConfig(wxWindow* parent)
    : WindowDialog(parent, "Import Configuration", true, false, false, true, false, false)
{
    // Shows the busy cursor until the constructor returns, as all pages, including each site's
    // panel, are built here.
    wxBusyCursor busy;
    auto* video = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    video->setVideoID("202");
    buttonBar = new vnButtonBar(video, wxID_ANY, "BBAR-ImportConfig", false, wxEXPAND, wxALIGN_CENTER_VERTICAL);

    // Makes an empty panel as a child of the bar and registers it under the title. The titles
    // double as keys: selectSite and selectEmail look their pages up by them.
    auto page = [this](const wxString& title) {
        auto* panel = new wxPanel(buttonBar, wxID_ANY);
        buttonBar->addPage(title, panel);
        return panel;
    };
    // The calls fix the order of the pages in the bar. Each create method fills its page and loads
    // the settings it shows.
    createPreferences(page("Preferences"));
    createSiteConfig(page("Site Configuration"));
    createTourneyConfig(page("Tournaments"));
    createEmailConfig(page("Accounts Configuration"));

    buttonBar->show();
    // Runs after all pages have been added; postProcess makes the matching saveSettings call.
    buttonBar->loadSettings();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(video, wxID_OK, "OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(video, wxID_CANCEL, "Cancel"), 0, wxALL, 3);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(buttonBar, 1, wxEXPAND | wxALL, 10);
    content->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 7);
    video->SetSizer(content);
    video->makePrimaryPanelOf(this, false);
    SetSize(800, 630);
    Centre(wxBOTH);
    // The 20 is the bar's border of 10 on its left and right, so a bar that needs 700 pixels gives
    // a minimum width of 720. The height is left without a minimum.
    SetMinSize(wxSize(buttonBar->GetBestSize().GetWidth() + 20, -1));
}

wdImportConfig::~wdImportConfig()
{
    // The site list is a child window and is destroyed after this body, so its signal must be cut
    // off from the dialog first.
    slots.disconnectAll();
    sitePages.release();
}

// Fills the page with one group per topic and loads each control from ImportOptions. Nothing is
// written back here; a control added to this page also needs its line in postProcess.
void wdImportConfig::createPreferences(wxWindow* page)
{
    const wxString processedHelp = helpText(
        "Processed Files",
        "After finishing getting hands while you play, Velvane will move the hand history files to a backup directory "
        "so that they aren't processed again.\n\nProcessing the same files over and over can cause performance issues "
        "if there are a large number of files.\n\n<b>It is highly recommended that you use this option.</b>");
    const wxString observedHelp =
        helpText("Observed Hands", "Some sites save hand histories for hands you aren't dealt into.  Velvane gives you "
                                   "the option of importing these hands or not.");
    const wxString equityHelp = helpText(
        "All-In Equity Precision / Import Speed",
        "<b>Use Dead Cards</b> Consider the hero's folded cards when calculating equity. Keep unchecked for maximum "
        "import speed.\n\n<b>Preflop Enum</b>\n" +
            kIndent + "Never = Use Monte Carlo (Fastest)\n" + kIndent +
            "Hero = Only use full enumeration on hero showdowns\n" + kIndent +
            "Always = Always calculate every possible outcome");
    const wxString stakesHelp = helpText(
        "Adjust Stakes", "Some sites do not indicate that the tables are heads up or short handed.\n\nVelvane can guess "
                         "the size of the table based off the number of players at the table.\n\nThat way Velvane can "
                         "treat the table as 6 max or 2 max.");
    const wxString databasesHelp =
        helpText("Databases", "If you import a large number of observed hand histories, you may wish to store them in "
                              "a database that is separate from the one containing your own hands.");

    // Processed files. Reading the folder creates it, so the check box reads after it.
    wxStaticBoxSizer* processed = helpBox(page, "Processed Files", processedHelp);
    wxWindow* processedBox = processed->GetStaticBox();
    const wxString folder = ImportOptions::moveProcessedFilesDirectory();
    chkMoveFiles = new wxCheckBox(processedBox, wxID_ANY, "Move Processed Files To:");
    chkMoveFiles->SetValue(ImportOptions::moveProcessedFiles());
    // Read-only, so the folder changes only through the browse button and btnBrowse.
    txtMoveDirectory = new vnTextCtrl(processedBox, wxID_ANY, folder, wxTE_READONLY);
    auto* browse = new wxButton(processedBox, ID_BROWSE, "&...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(txtMoveDirectory, 1, wxEXPAND | wxRIGHT, 3);
    folderRow->Add(browse, 0);
    chkBySite = new wxCheckBox(processedBox, wxID_ANY, "Separate by Site");
    chkBySite->SetValue(ImportOptions::moveProcessedFilesBySite());
    chkByDate = new wxCheckBox(processedBox, wxID_ANY, "Separate by Date");
    chkByDate->SetValue(ImportOptions::moveProcessedFilesByDate());
    auto* separateRow = new wxBoxSizer(wxHORIZONTAL);
    separateRow->Add(chkBySite, 1, wxRIGHT, 5);
    separateRow->Add(chkByDate, 1);
    processed->Add(chkMoveFiles, 0, wxALL, 3);
    processed->Add(folderRow, 0, wxEXPAND | wxALL, 3);
    processed->Add(separateRow, 0, wxEXPAND | wxALL, 3);

    wxStaticBoxSizer* observed = helpBox(page, "Observed Hands", observedHelp);
    chkImportObserved = new wxCheckBox(observed->GetStaticBox(), wxID_ANY, "Import Observed Hands");
    chkImportObserved->SetValue(ImportOptions::importObservedHands());
    observed->Add(chkImportObserved, 0, wxALL, 3);

    wxStaticBoxSizer* equity = helpBox(page, "All-In Equity Precision / Import Speed", equityHelp);
    wxWindow* equityBox = equity->GetStaticBox();
    chkDeadCards = new wxCheckBox(equityBox, wxID_ANY, "Dead Cards");
    chkDeadCards->SetValue(ImportOptions::equityHeroDeadCards());
    cmbPreflopEnum = new vnComboBox(equityBox, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    // The entries must be in the order of the E_ENUM_MODE values, because the mode is cast to the
    // selected index here and the index is cast back to the mode in postProcess.
    for (const char* mode : {"Never", "Hero", "Always"})
        cmbPreflopEnum->Append(mode);
    cmbPreflopEnum->SetSelection(static_cast<int>(ImportOptions::equityPreflopEnumeration()));
    auto* equityRow = new wxBoxSizer(wxHORIZONTAL);
    equityRow->Add(chkDeadCards, 0, wxALIGN_CENTER_VERTICAL);
    equityRow->AddSpacer(5);
    equityRow->Add(new wxStaticText(equityBox, wxID_ANY, "Preflop Enum:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    equityRow->Add(cmbPreflopEnum, 1, wxALIGN_CENTER_VERTICAL);
    equity->Add(equityRow, 0, wxEXPAND | wxALL, 3);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(observed, 1, wxEXPAND | wxRIGHT, 5);
    middle->Add(equity, 1, wxEXPAND);

    wxStaticBoxSizer* stakes = helpBox(page, "Adjust Stakes", stakesHelp);
    chkTreatAs = new wxCheckBox(stakes->GetStaticBox(), wxID_ANY, "Automatically Apply 'Treat As'");
    chkTreatAs->SetValue(ImportOptions::autoTreatAs());
    stakes->Add(chkTreatAs, 0, wxALL, 3);

    wxStaticBoxSizer* databases = helpBox(page, "Databases", databasesHelp);
    wxWindow* databasesBox = databases->GetStaticBox();
    // Both lists are read-only, so their selection is always one of the entries that fillDatabases
    // adds.
    cmbPlayedDatabase = new vnComboBox(databasesBox, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    cmbObservedDatabase = new vnComboBox(databasesBox, wxID_ANY, wxCB_DROPDOWN | wxCB_READONLY);
    fillDatabases(cmbPlayedDatabase, ImportOptions::playedHandsDatabase());
    fillDatabases(cmbObservedDatabase, ImportOptions::observedHandsDatabase());
    auto* grid = new wxFlexGridSizer(2, 3, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(databasesBox, wxID_ANY, "Import Played Hands Into:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(cmbPlayedDatabase, 1, wxEXPAND);
    grid->Add(new wxStaticText(databasesBox, wxID_ANY, "Import Observed Hands Into:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(cmbObservedDatabase, 1, wxEXPAND);
    databases->Add(grid, 0, wxEXPAND | wxALL, 3);

    // This group has no help text, so it uses a plain static box instead of helpBox.
    auto* autoImport = new wxStaticBoxSizer(wxVERTICAL, page, "Auto Import");
    chkPromptOnClose = new wxCheckBox(autoImport->GetStaticBox(), wxID_ANY, "Prompt On Close While Auto Importing");
    chkPromptOnClose->SetValue(ImportOptions::promptOnCloseDuringAutoImport());
    autoImport->Add(chkPromptOnClose, 0, wxALL, 3);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(processed, 0, wxEXPAND | wxALL, 5);
    sizer->Add(middle, 0, wxEXPAND | wxALL, 5);
    sizer->Add(stakes, 0, wxEXPAND | wxALL, 5);
    sizer->Add(databases, 0, wxEXPAND | wxALL, 5);
    sizer->Add(autoImport, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
}

// Fills a list with the active-database entry followed by the databases by name, and selects the
// stored one. An empty name, or one that no database has any more, selects the first entry;
// pressing OK then stores the empty name.
void wdImportConfig::fillDatabases(vnComboBox* list, const wxString& stored)
{
    list->Append(kActiveDatabase);
    const int count = DatabaseOptions::indexMax();
    for (int i = 0; i < count; ++i)
        list->Append(DatabaseOptions::name(i));
    // Case matters: a database whose name differs only in case is another database.
    int selected = 0;
    // The search starts at 1 because entry 0 is the active-database entry, which is never stored
    // by its label.
    if (!stored.empty())
        for (unsigned i = 1; i < list->GetCount(); ++i)
            if (list->GetString(i) == stored)
            {
                selected = static_cast<int>(i);
                break;
            }
    list->SetSelection(selected);
}

// Makes one page per site that offers a configuration panel, then the list that chooses among
// them. The pages come first because the list's filter looks into sitePages. All of them lie in
// one container, and siteSelected shows one at a time.
void wdImportConfig::createSiteConfig(wxWindow* page)
{
    auto* container = new wxPanel(page, wxID_ANY);
    auto* containerSizer = new wxBoxSizer(wxVERTICAL);
    SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
    const int count = sites.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = sites.getInterface(i);
        site_page entry;
        entry.siteId = site->getSiteID();
        // A site's panel can be taller than the dialog's page with this toolkit's
        // controls: its page scrolls rather than cutting the panel's last rows off.
        auto* sitePage = new wxScrolledWindow(container, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        // Only vertical scrolling is enabled, in steps of 10 pixels.
        sitePage->SetScrollRate(0, 10);
        // The panel is made as a child of the scrolled page. A null result means the site has
        // nothing to configure, and the page is destroyed again.
        wxWindow* panel = site->getConfiguration(sitePage);
        if (panel)
        {
            const wxString name = site->getSiteDisplayName();
            const wxString help = "<b>Configure " + name +
                                  "</b><br><br>Please review the settings carefully to ensure that you have Velvane "
                                  "configured correctly so that it can operate smoothly with the poker client.";
            wxStaticBoxSizer* box = helpBox(sitePage, name + " Configuration", help, wxUP);
            // A site that cannot import while playing shows an unticked box whatever is stored for
            // it, and postProcess then stores that unticked value.
            const bool autoStart = site->supportsAutoImport() && ImportOptions::autoStart(entry.siteId);
            // Every site's options panel has the same id. That works because postProcess searches
            // for it within one site's page at a time.
            auto* options =
                new wxImportConfigSiteAuto(sitePage, ID_SITE_AUTO, autoStart, ImportOptions::hidden(entry.siteId));
            // A site read from its files only still has its page here (folders, seats); getting
            // its hands while playing cannot be switched on.
            if (!site->supportsAutoImport())
                options->chkAutoStart->Enable(false);
            box->Add(options, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
            box->Add(panel, 1, wxEXPAND | wxALL, 7);
            auto* pageSizer = new wxBoxSizer(wxVERTICAL);
            pageSizer->Add(box, 1, wxEXPAND);
            sitePage->SetSizer(pageSizer);
            // Starts hidden; the siteSelected call at the end of this method reveals the first
            // one.
            sitePage->Hide();
            // All pages share one sizer with equal weight. Hidden windows take no space in it, so
            // the one visible page fills the container.
            containerSizer->Add(sitePage, 1, wxEXPAND);
            entry.page = sitePage;
        }
        else
            sitePage->Destroy();
        // A site without a page is recorded too, with a null page. Loops over sitePages must
        // therefore test the page before using it.
        sitePages.add(entry);
    }
    container->SetSizer(containerSizer);

    // The sites that import while playing, and every other site that has a page of its own.
    lstSites = new vnSiteList(page, wxID_ANY, true, [this](SiteInterface* site) {
        // Sites that can import while playing are listed even if they have no page; selecting such
        // a site leaves the right side empty.
        if (site->supportsAutoImport())
            return true;
        // Looks the site up among the entries made above; one that has no page of its own stays
        // out of the list.
        for (const site_page& entry : sitePages)
            if (entry.siteId == site->getSiteID())
                return entry.page != nullptr;
        return false;
    });
    lstSites->SetMinSize(wxSize(150, -1));
    // The list is created after the container and would come after it in the tab order, although
    // it stands to its left.
    lstSites->MoveBeforeInTabOrder(container);
    slots.addSlot(lstSites->sigSelected.connect(
        new Slot_1_MemFunc<wdImportConfig, int>(&lstSites->sigSelected, this, &wdImportConfig::siteSelected)));
    // The list already has an active row before the slot is connected, so its site is read here
    // and shown by hand below.
    const int shown = lstSites->getActiveSiteId();

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(lstSites, 0, wxEXPAND | wxALL, 10);
    sizer->Add(container, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
    page->SetSizer(sizer);

    // Comes after the page's sizer is set, so that the layout done inside already sees the list
    // and the container.
    siteSelected(shown);
    Refresh();
}

// Puts the detection panel on the left and two groups of summary and detection options on the
// right. The panel stores its own values through set(), while the check boxes on the right are
// stored by postProcess, so saving this page takes both.
void wdImportConfig::createTourneyConfig(wxWindow* page)
{
    pnlTourneyDetect = new vnTourneyDetectOptions(page);

    const wxString summaryHelp = helpText(
        "Tournament Summary",
        "Use the 'Overwrite Data' option if you want Velvane to overwrite existing tournament summary data when a "
        "tournament summary is imported. Otherwise, summaries will not update any previously set description, and all "
        "numeric values will only revise higher.\n\n'Run Detection Post Import' will invoke tournament detection "
        "(calculation of rebuys, addons, types, and prizes when possible) when a summary is imported by itself without "
        "corresponding hands. Normally detection is automatically run only when new hands are imported.\n\n<b>It is "
        "recommended that you use these options only when necessary.</b>");
    const wxString duringHelp = helpText(
        "Detection During Play",
        "Use the 'Detection During Play' option to automatically run detection when a tournament is completed.\n\nIn "
        "the case of some types of tournaments, detection can be more accurately done at the finish of play.\n\nIn all "
        "cases, you will have the option to run detection on undetected tournaments when stopping 'Get Hands While "
        "Playing'.\n\n<b>It is recommended to keep this item checked.</b>");

    wxStaticBoxSizer* summary = helpBox(page, "Summary Import", summaryHelp);
    chkOverwriteSummary = new wxCheckBox(summary->GetStaticBox(), wxID_ANY, "Overwrite Data");
    chkOverwriteSummary->SetValue(ImportOptions::overwriteTournamentSummary());
    chkDetectPostImport = new wxCheckBox(summary->GetStaticBox(), wxID_ANY, "Run Detection Post Import");
    chkDetectPostImport->SetValue(ImportOptions::tournamentDetectPostSummary());
    summary->Add(chkOverwriteSummary, 0, wxALL, 3);
    summary->Add(chkDetectPostImport, 0, wxALL, 3);

    wxStaticBoxSizer* during = helpBox(page, "Detection During Play", duringHelp);
    chkDetectOnCompletion = new wxCheckBox(during->GetStaticBox(), wxID_ANY, "Run Upon Tournament Completion");
    chkDetectOnCompletion->SetValue(ImportOptions::autoTourneyDetect());
    during->Add(chkDetectOnCompletion, 0, wxALL, 3);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->AddSpacer(6);
    right->Add(summary, 0, wxEXPAND);
    right->AddSpacer(6);
    right->Add(during, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Both halves have weight 1 and share the width equally.
    sizer->Add(pnlTourneyDetect, 1, wxEXPAND | wxALL, 10);
    sizer->Add(right, 1, wxEXPAND | wxRIGHT, 10);
    page->SetSizer(sizer);
}

void wdImportConfig::selectSite(const wxString& name)
{
    // Without a name the dialog opens at whatever page the bar shows by itself.
    if (name.empty())
        return;
    showPageTitled(buttonBar, "Site Configuration");
    // Only the list is told about the site here; the panel on the right follows through
    // sigSelected and siteSelected.
    lstSites->selectSite(name);
}

void wdImportConfig::selectEmail()
{
    showPageTitled(buttonBar, "Accounts Configuration");
}

// Shows the page of the given site and hides all others. An id that has no page hides them all. It
// is both the slot of the site list and the last step of createSiteConfig.
void wdImportConfig::siteSelected(int siteId)
{
    // Holds back repainting while pages are swapped, so the intermediate states are not drawn.
    // Each Freeze needs its Thaw, so an early return must not be added in between.
    Freeze();
    for (const site_page& entry : sitePages)
    {
        if (!entry.page)
            continue;
        const bool show = entry.siteId == siteId;
        entry.page->Show(show);
        if (show)
            entry.page->Refresh();
    }
    // All pages have the same parent, so laying it out once through the first real page is enough.
    // It is needed because showing or hiding a window does not make its sizer place the others
    // again.
    for (const site_page& entry : sitePages)
        if (entry.page && entry.page->GetParent())
        {
            entry.page->GetParent()->Layout();
            break;
        }
    Layout();
    Refresh();
    // A top-level window is its own top-level parent, so this branch runs only if the dialog's
    // contents sit inside another window.
    if (wxWindow* top = wxGetTopLevelParent(this); top && top != this)
    {
        top->Layout();
        top->Refresh();
    }
    Thaw();
}

void wdImportConfig::btnBrowse(wxCommandEvent&)
{
    // A cancelled choice or an empty result leaves the field as it was. A chosen folder only goes
    // into the field and is stored by postProcess on OK.
    wxString chosen;
    if (wpImport::chooseDirectory(this, "Choose Directory For Processed Files", txtMoveDirectory->GetValue(), chosen) ==
            wxID_OK &&
        !chosen.empty())
        txtMoveDirectory->ChangeValue(chosen);
}

// Writes the controls of all pages to the settings if the dialog was closed with OK; after Cancel
// the options stay untouched. The bar's own settings are saved in both cases.
void wdImportConfig::postProcess()
{
    if (GetReturnCode() == wxID_OK)
    {
        // The database names are written only if they differ from the stored ones, unlike the
        // options below, which are written each time.
        const wxString played = databaseName(cmbPlayedDatabase);
        if (played != ImportOptions::playedHandsDatabase())
            ImportOptions::playedHandsDatabase(played);
        const wxString observed = databaseName(cmbObservedDatabase);
        if (observed != ImportOptions::observedHandsDatabase())
            ImportOptions::observedHandsDatabase(observed);
        ImportOptions::moveProcessedFiles(chkMoveFiles->GetValue());
        ImportOptions::moveProcessedFilesDirectory(txtMoveDirectory->GetValue());
        ImportOptions::moveProcessedFilesBySite(chkBySite->GetValue());
        ImportOptions::moveProcessedFilesByDate(chkByDate->GetValue());
        ImportOptions::importObservedHands(chkImportObserved->GetValue());
        ImportOptions::autoTreatAs(chkTreatAs->GetValue());
        ImportOptions::promptOnCloseDuringAutoImport(chkPromptOnClose->GetValue());
        ImportOptions::overwriteTournamentSummary(chkOverwriteSummary->GetValue());
        ImportOptions::tournamentDetectPostSummary(chkDetectPostImport->GetValue());
        ImportOptions::autoTourneyDetect(chkDetectOnCompletion->GetValue());
        ImportOptions::equityHeroDeadCards(chkDeadCards->GetValue());
        // The selected index is the mode itself, which depends on the order of the entries made in
        // createPreferences.
        ImportOptions::equityPreflopEnumeration(static_cast<E_ENUM_MODE>(cmbPreflopEnum->GetSelection()));
        for (const site_page& entry : sitePages)
        {
            if (!entry.page)
                continue;
            // FindWindow searches the page's descendants by id, so it reaches the options panel
            // inside the static box layout. The cast gives null if nothing is found or another
            // kind of window has the id, and the site is then skipped.
            auto* options = dynamic_cast<wxImportConfigSiteAuto*>(entry.page->FindWindow(ID_SITE_AUTO));
            if (!options)
                continue;
            ImportOptions::autoStart(entry.siteId, options->chkAutoStart->GetValue());
            ImportOptions::hidden(entry.siteId, options->chkHidden->GetValue());
        }
        ImportOptions::emailPopServer(txtPopServer->GetValue());
        // A port field that holds no whole number is stored as 0.
        ImportOptions::emailPopPort(portNumber(txtPopPort->GetValue()));
        ImportOptions::emailPopUser(txtPopUser->GetValue());
        // An empty password is stored as empty, which keeps the choice of being asked for it when
        // it is needed.
        ImportOptions::emailPopPassword(txtPopPassword->GetValue());
        ImportOptions::emailPopUseSSL(chkPopSSL->GetValue());
        pnlTourneyDetect->set();
    }
    // Outside the OK branch, so the bar's state is kept after Cancel as well.
    buttonBar->saveSettings();
}

// ---- Accounts page ----

namespace
{
// Address endings of the known mail providers and their POP3 servers (port 995 with SSL).
struct mail_provider
{
    // Includes the "@", so an address at "notgmail.com" does not match the entry for "@gmail.com".
    const char* ending;
    const char* server;
};
const mail_provider kProviders[] = {
    {"@gmail.com", "pop.gmail.com"},
    {"@hotmail.com", "outlook.office365.com"},
};

// Shows a message with a single OK button, so the callers choose only the text, the caption and
// the icon.
int accountMessage(const wxString& message, const wxString& caption, int icon, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, wxOK | icon, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}
} // namespace

// Builds the mail account fields, loads them from ImportOptions and adds a note about application
// passwords. The fields are created before any value is set, because setting the user runs
// txtUser, which works on the server, the port and the SSL box.
void wdImportConfig::createEmailConfig(wxWindow* page)
{
    const wxString help = helpText(
        "POP3 Email Server Information",
        "Enter the server information as given to you by your email provider.\n\nYou can elect not to enter your "
        "password here.  Velvane will prompt you for it when it is needed.");
    wxStaticBoxSizer* mail = helpBox(page, "POP3 Email Server Information", help);
    wxWindow* box = mail->GetStaticBox();
    auto* userLabel = new wxStaticText(box, wxID_ANY, "User:");
    auto* serverLabel = new wxStaticText(box, wxID_ANY, "Server:");
    auto* passwordLabel = new wxStaticText(box, wxID_ANY, "Password:");
    auto* portLabel = new wxStaticText(box, wxID_ANY, "Port:");
    txtPopUser = new vnTextCtrl(box, ID_POP_USER);
    txtPopServer = new vnTextCtrl(box, wxID_ANY);
    txtPopPassword = new vnTextCtrl(box, wxID_ANY, wxString(), wxTE_PASSWORD);
    txtPopPort = new vnTextCtrl(box, wxID_ANY);
    chkPopSSL = new wxCheckBox(box, ID_SSL, "&Use SSL/TLS");
    auto* test = new wxButton(box, ID_TEST_EMAIL, "&Test", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);

    // Four columns: label, field, label, field. Cells fill row by row, so the order of the Add
    // calls decides the position. Columns are counted from 0, so the growing ones, 1 and 3, are
    // the two field columns.
    auto* grid = new wxFlexGridSizer(4, 3, 5);
    grid->AddGrowableCol(1);
    grid->AddGrowableCol(3);
    grid->Add(userLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(txtPopUser, 1, wxEXPAND);
    grid->Add(serverLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(txtPopServer, 1, wxEXPAND);
    grid->Add(passwordLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(txtPopPassword, 1, wxEXPAND);
    grid->Add(portLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(txtPopPort, 1, wxEXPAND);
    // Three empty cells move the check box into the fourth column, under the port field; the next
    // three do the same for the Test button.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(chkPopSSL, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(test, 0, wxALIGN_RIGHT);
    mail->Add(grid, 0, wxEXPAND | wxALL, 5);

    auto* note = new vnHtmlWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
    note->SetMinSize(wxSize(-1, 150));
    note->setPage("It is strongly encouraged to create and use an application specific password for your email "
                  "account for use in Velvane:<ul>"
                  "<li><a href=\"https://support.google.com/accounts/answer/185833\">Google/Gmail Instructions</a></li>"
                  "<li><a href=\"https://support.apple.com/en-us/102654\">Apple/iCloud</a></li>"
                  "<li><a href=\"https://support.microsoft.com/account-billing/"
                  "5896ed9b-4263-e681-128a-a6f2979a7944\">Microsoft/Outlook/Live Instructions</a></li></ul>");

    // As if typed: the user's value runs the provider fill-in; the SSL box follows from
    // the setting afterwards.
    txtPopServer->SetValue(ImportOptions::emailPopServer());
    txtPopPort->SetValue(wxString::Format("%d", ImportOptions::emailPopPort()));
    txtPopUser->SetValue(ImportOptions::emailPopUser());
    txtPopPassword->SetValue(ImportOptions::emailPopPassword());
    // Setting a check box from code sends no event, so chkSSL does not run and the port loaded
    // above stays.
    chkPopSSL->SetValue(ImportOptions::emailPopUseSSL());

    wxSize widest;
    for (wxStaticText* label : {userLabel, serverLabel, passwordLabel, portLabel})
    {
        const wxSize size = label->GetBestSize();
        // IncTo raises width and height separately to the larger value: labels of 40 by 15 and 60
        // by 15 give 60 by 15.
        widest.IncTo(size);
    }
    // With one common minimum size both label columns get the same width, so the two field columns
    // line up evenly.
    for (wxStaticText* label : {userLabel, serverLabel, passwordLabel, portLabel})
        label->SetMinSize(widest);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(mail, 0, wxEXPAND | wxALL, 10);
    sizer->Add(note, 0, wxEXPAND | wxALL, 10);
    sizer->AddStretchSpacer();
    page->SetSizer(sizer);
}

// Fills in server, port and SSL once the typed address ends in a known provider's domain. It does
// so only while the server field is empty, so it never replaces a server that was entered or
// loaded, and later changes to the user leave the filled-in values alone.
void wdImportConfig::txtUser(wxCommandEvent&)
{
    // The user field is created before the server field, so an event arriving in between would
    // find the pointer still null.
    if (!txtPopServer || !txtPopServer->GetValue().empty())
        return;
    const wxString user = txtPopUser->GetValue();
    for (const mail_provider& provider : kProviders)
    {
        if (user.EndsWith(provider.ending))
        {
            txtPopServer->ChangeValue(provider.server);
            txtPopPort->ChangeValue("995");
            // This sends no check box event, so the port has to be set here as well and is not
            // left to chkSSL.
            chkPopSSL->SetValue(true);
            return;
        }
    }
}

// Replaces whatever port was entered with the standard POP3 port for the chosen mode, 995 with SSL
// and 110 without. A custom port must therefore be typed after the box is ticked or cleared.
void wdImportConfig::chkSSL(wxCommandEvent&)
{
    txtPopPort->ChangeValue(chkPopSSL->GetValue() ? "995" : "110");
}

// Tries to log in with the values in the fields, whether they are stored or not, and reports the
// outcome in a message box. A missing server or user ends the test before any connection is made;
// a missing password is asked for first. The call blocks until the mail box answers or fails.
void wdImportConfig::btnTestEmail(wxCommandEvent&)
{
    const wxString server = txtPopServer->GetValue();
    const int port = portNumber(txtPopPort->GetValue());
    const wxString user = txtPopUser->GetValue();
    wxString password = txtPopPassword->GetValue();
    const bool useSsl = chkPopSSL->GetValue();
    if (server.empty())
    {
        accountMessage("Please enter a valid server.", "Server Needed", wxICON_ERROR, this);
        return;
    }
    if (user.empty())
    {
        accountMessage("Please enter a valid user name.", "User Name Needed", wxICON_ERROR, this);
        return;
    }
    if (password.empty())
    {
        // For this test only: the field stays empty.
        password = wpImport::askPassword(this, "Enter password for account '" + user + "':", "Email Password");
        // Still empty after the prompt, for instance when nothing was entered, so the test ends
        // here without connecting.
        if (password.empty())
        {
            accountMessage("A password is required.", "Password Needed", wxICON_WARNING, this);
            return;
        }
    }
    // A failure can arrive in two ways: connect returns false and leaves its reason in error, or
    // it throws. Both end in a message box.
    bool connected = false;
    wxString error;
    try
    {
        // The busy cursor and the mail box live only inside the try block. They are gone before
        // any message box opens, also when an exception leaves the block.
        wxBusyCursor busy;
        MailBox mailbox;
        connected = mailbox.connect(server, port, user, password, useSsl, error);
    }
    catch (const std::exception& e)
    {
        // FromUTF8 gives an empty string if the bytes are not valid UTF-8, so the general text
        // below covers that case as well as an exception without a message.
        const wxString text = wxString::FromUTF8(e.what());
        accountMessage(text.empty() ? wxString("Unable to connect to the server!") : text, "Unable to Connect",
                       wxICON_ERROR, this);
        return;
    }
    catch (...)
    {
        // Catches whatever does not derive from std::exception, so that nothing thrown by the
        // connection leaves the event handler.
        accountMessage("Unable to connect to the server!", "Unable to Connect", wxICON_ERROR, this);
        return;
    }
    if (connected)
        accountMessage("Successfully connected to POP3 email server with this account!", "Successfully Connected",
                       wxICON_INFORMATION, this);
    else
        accountMessage(error, "Unable to Connect", wxICON_ERROR, this);
}
