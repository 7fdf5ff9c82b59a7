/*
 * Shows the modal dialog for automatic note rules, with one pane for cash games and one for
 * tournaments, each split into Status, Edit and Test pages. Both panes work on the one rule array
 * that wdAutoNotes::rules() returns, and a rule's position in it serves as its row id in the
 * grids. An edit goes from the editor controls into that array, then through storeRules to
 * NotesManager, after which both panes are refilled. The Status page options take another path:
 * vnAutoNote::save writes them, on OK or when the notes thread is started or stopped.
 */
#include "Gui/Notes/JotwellWindow.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/BusyCursor.h"
#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Core/Profiler.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Filters/Panels/wdMoreFilters.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnDatePicker.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Players/vnPlayerSelect.h"
#include "Notes/NotesManager.h"

namespace
{
const char* const kDirectoryKey = "AutoNoteImportExportDirectory";
const char* const kWildcard = "VN4 AutoNote Files (*.vn4anote)|*.vn4anote|All Files (*.*)|*.*";
// The index into this list is the value kept in AutoNoteRule::category and also the selection in
// the editor's choice box, so reordering the names would relabel stored rules.
const char* const kCategories[AutoNoteRule::kCategoryCount] = {"Overall", "Preflop", "Flop", "Turn", "River"};
const char* const kGames[3] = {"Holdem", "Omaha", "Omaha Hi/Lo"};
// Runs parallel to kGames and to the check boxes m_games: index 1 is Omaha in all three.
const uint32_t kGameBits[3] = {AutoNoteRule::holdem, AutoNoteRule::omaha, AutoNoteRule::omahaHiLo};

int prvBox(const wxString& message, const wxString& caption, int style, wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}
} // namespace

// ---- The help button ----------------------------------------------------------------------

vnAutoNotesHelpButton::vnAutoNotesHelpButton(wxWindow* parent, const wxString& helpText)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_helpText(helpText)
{
    m_button = new vnImageButton(this, ID_HELP, BitmapManager::inst().getBitmap("Icons/help.png"));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_button, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    SetSize(m_button->GetSize());
    Bind(wxEVT_BUTTON, &vnAutoNotesHelpButton::btnPressed, this, ID_HELP);
}

void vnAutoNotesHelpButton::btnPressed(wxCommandEvent&)
{
    wxMessageBoxVN3(m_helpText, "Help", wxOK, GetParent(), false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// ---- The dialog ---------------------------------------------------------------------------

int wdAutoNotes::open(wxWindow* parent, const wxString& database)
{
    // The dialog is made on the heap and released with Destroy, which lets wxWidgets delete it
    // once pending events are done. The result is 0 for OK and Cancel alike.
    wdAutoNotes* dialog = new wdAutoNotes(parent, database);
    dialog->ShowModal();
    dialog->Destroy();
    return 0;
}

// The rules are fetched in the initializer list because the panes made in the body read
// owner->rules() from their own constructors.
wdAutoNotes::wdAutoNotes(wxWindow* parent, const wxString& database)
    : WindowDialog(parent, "Jotwell", true, false, true, true, false, false)
    , m_database(database)
    , m_rules(NotesManager::m_inst.getAutoNotes())
{
    m_panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "videoPanel");
    m_panel->setVideoID("224");
    m_bar = new vnButtonBar(m_panel, wxID_ANY, "BBAR-AutoNotes", true);
    m_help = new vnAutoNotesHelpButton(m_bar, "$ - Cash\nT - Tournaments");
    m_bar->addControlToEnd(m_help);
    // Each section is a plain page whose controls the section's pane handles: the bar
    // offers the events of its active page to that page's pane.
    wxPanel* cash = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("$", cash);
    // The section name is more than a label: it sets up the filters, becomes part of the inner
    // bar's name and decides the tournament flag in saveAutoNoteRule. It must therefore agree with
    // the bool passed last.
    m_cash = new vnAutoNote(cash, this, database, "Cash", false);
    m_bar->setPageHandler(cash, m_cash);
    wxPanel* tourney = new wxPanel(m_bar, wxID_ANY);
    m_bar->addPage("T", tourney);
    m_tourney = new vnAutoNote(tourney, this, database, "Tournament", true);
    m_bar->setPageHandler(tourney, m_tourney);
    m_bar->show();

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_bar, 1, wxEXPAND | wxALL, 10);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(m_panel, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(m_panel, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 5);
    m_panel->SetSizer(top);
    m_panel->makePrimaryPanelOf(this, false);
    m_bar->loadSettings();
    SetSize(750, 600);
    Centre();
}

// The bar's settings are kept on either way out, the Status page options only with OK. Rules are
// not handled here, since storeRules has already saved them at each change; Cancel does not undo
// those.
void wdAutoNotes::postProcess()
{
    m_bar->saveSettings();
    if (GetReturnCode() == wxID_OK)
    {
        m_cash->save();
        m_tourney->save();
    }
}

// Both panes are refilled, not just the one that made the change, because their row ids are
// positions in the shared array. Removing the rule at position 3 moves the one at 4 to 3, which
// makes row ids in the other section stale as well.
void wdAutoNotes::updateReports()
{
    for (vnAutoNote* pane : {m_cash, m_tourney})
    {
        pane->updateReport();
        pane->updateTestCombo();
    }
}

// ---- A section pane -----------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnAutoNote, vnButtonBarHandler)
    EVT_BUTTON(vnAutoNote::ID_START, vnAutoNote::btnStart)
    EVT_BUTTON(vnAutoNote::ID_PURGE, vnAutoNote::btnPurge)
    EVT_BUTTON(vnAutoNote::ID_ADD, vnAutoNote::btnAdd)
    EVT_BUTTON(vnAutoNote::ID_DEL, vnAutoNote::btnDel)
    EVT_BUTTON(vnAutoNote::ID_PLAYER_FILTER, vnAutoNote::btnFilter)
    EVT_BUTTON(vnAutoNote::ID_OPPONENT_FILTER, vnAutoNote::btnFilter)
    EVT_HYPERLINK(vnAutoNote::ID_INSERT, vnAutoNote::hlInsert)
    EVT_BUTTON(vnAutoNote::ID_NEW, vnAutoNote::btnNew)
    EVT_BUTTON(vnAutoNote::ID_DUPLICATE, vnAutoNote::btnDuplicate)
    EVT_BUTTON(vnAutoNote::ID_DELETE, vnAutoNote::btnDelete)
    EVT_BUTTON(vnAutoNote::ID_EXPORT, vnAutoNote::btnExport)
    EVT_BUTTON(vnAutoNote::ID_IMPORT, vnAutoNote::btnImport)
    EVT_BUTTON(vnAutoNote::ID_SAVE, vnAutoNote::btnSave)
    EVT_BUTTON(vnAutoNote::ID_TEST, vnAutoNote::btnTestOrRun)
wxEND_EVENT_TABLE()

vnAutoNote::vnAutoNote(wxWindow* page, wdAutoNotes* owner, const wxString& database, const wxString& section,
                       bool tournament)
    : m_page(page)
    , m_owner(owner)
    , m_playerFilter(section)
    , m_opponentFilter(section)
    , m_database(database)
    , m_section(section)
    , m_tournament(tournament)
{
    vnButtonBar* bar = new vnButtonBar(page, wxID_ANY, "BBAR-AutoNotes-" + section, false);
    m_bar = bar;
    m_help = new vnAutoNotesHelpButton(
        bar, "<table border=0 cellspacing=2><tr><td><b>Status</b></td><td>Jotwell status information</td></tr>"
             "<tr><td><b>Edit</b></td><td>Edit the rules</td></tr><tr><td><b>Test</b></td><td>Test current rules"
             "</td></tr></table>");
    bar->addControlToEnd(m_help);
    bar->addPage("Status", createAutoNotesStatus(bar));
    bar->addPage("Edit", createAutoNotesEdit(bar));
    bar->addPage("Test", createAutoNotesTest(bar));
    bar->show();
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 1, wxEXPAND);
    page->SetSizer(sizer);
    // Filling waits until all pages exist. createTopPane connects the row signal before
    // createBotPane makes the editor controls that its slot writes to, so rows must not be added
    // between the two.
    updateStatus();
    updateIgnoreList();
    updateReport();
    updateTestCombo();
    loadTestHands();
}

// The slot connected in createTopPane points at this pane; left connected, a later row change
// would call into a destroyed object.
vnAutoNote::~vnAutoNote() { m_slots.disconnectAll(); }

wxPanel* vnAutoNote::createAutoNotesStatus(wxWindow* parent)
{
    wxPanel* page = new wxPanel(parent, wxID_ANY);
    wxBoxSizer* columns = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* status = new wxStaticBoxSizer(wxVERTICAL, page, "Status");
    m_status = new wxStaticText(status->GetStaticBox(), wxID_ANY, "Calculating Automatic Notes Status ...");
    status->Add(m_status, 0, wxALL, 3);
    status->AddSpacer(10);
    wxStaticText* about = new wxStaticText(
        status->GetStaticBox(), wxID_ANY,
        "Jotwell processes automatic notes in the background while you are playing poker.  If you wish to process "
        "automatic notes while you are not playing or if you wish to stop processing of automatic notes you may click "
        "the button below.");
    about->Wrap(450);
    status->Add(about, 0, wxALL, 3);
    status->AddSpacer(10);
    // The label shows the thread's state at the time the page is built; btnStart sets it anew
    // after each click and decides by the thread itself, not by this text.
    m_start = new wxButton(status->GetStaticBox(), ID_START,
                           NotesManager::m_inst.threadIsRunning() ? "Stop" : "Run");
    status->Add(m_start, 0, wxALL, 3);
    column->Add(status, 0, wxEXPAND | wxALL, 3);

    wxStaticBoxSizer* options = new wxStaticBoxSizer(wxVERTICAL, page, "Options");
    wxBoxSizer* sinceRow = new wxBoxSizer(wxHORIZONTAL);
    sinceRow->Add(new wxStaticText(options->GetStaticBox(), wxID_ANY, "Create Automatic Notes for Hands Since"), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_since = new vnDatePicker(options->GetStaticBox(), wxID_ANY, false);
    m_since->setDate(AutoNotesOptions::handsSinceDate(m_database, m_tournament));
    sinceRow->Add(m_since, 0, wxALL, 3);
    options->Add(sinceRow, 0);
    m_hero = new wxCheckBox(options->GetStaticBox(), wxID_ANY, "Do not take notes on the hero");
    m_hero->SetValue(AutoNotesOptions::dontNoteHero(m_database, m_tournament));
    options->Add(m_hero, 0, wxALL, 3);
    column->Add(options, 0, wxEXPAND | wxALL, 3);

    wxStaticBoxSizer* purge = new wxStaticBoxSizer(wxVERTICAL, page, "Purge");
    wxBoxSizer* daysRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a group that the "Purge All" button below joins because it lacks the flag,
    // so choosing one clears the other. btnPurge asks only m_purgeAll and takes the other case as
    // a purge by age.
    m_purgeDate = new wxRadioButton(purge->GetStaticBox(), ID_PURGE_DATE, "Purge Automatic Notes Older Than",
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    daysRow->Add(m_purgeDate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxArrayString choices;
    for (const char* days : {"30", "60", "90", "190", "365"})
        choices.Add(days);
    // Without wxCB_READONLY the box accepts typed text besides the listed numbers, which is why
    // btnPurge has to parse and check it. The starting value is the number of days last used for a
    // purge.
    m_days = new wxComboBox(purge->GetStaticBox(), wxID_ANY, wxString::Format("%d", AutoNotesOptions::purgeDays()),
                            wxDefaultPosition, wxSize(80, -1), choices);
    daysRow->Add(m_days, 0, wxALL, 3);
    daysRow->Add(new wxStaticText(purge->GetStaticBox(), wxID_ANY, "Days"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    purge->Add(daysRow, 0);
    m_purgeAll = new wxRadioButton(purge->GetStaticBox(), ID_PURGE_ALL, "Purge All Automatic Notes");
    purge->Add(m_purgeAll, 0, wxALL, 3);
    purge->AddSpacer(10);
    purge->Add(new wxButton(purge->GetStaticBox(), ID_PURGE, "Purge"), 0, wxALL, 3);
    column->Add(purge, 0, wxEXPAND | wxALL, 3);
    columns->Add(column, 0, wxEXPAND);

    // The players whose hands get no automatic notes.
    wxStaticBoxSizer* ignore = new wxStaticBoxSizer(wxHORIZONTAL, page, "Ignore List");
    wxBoxSizer* chooser = new wxBoxSizer(wxVERTICAL);
    m_players = new vnPlayerSelect(ignore->GetStaticBox(), wxID_ANY);
    chooser->Add(m_players, 0, wxEXPAND | wxALL, 3);
    m_ignoreBox = new wxListBox(ignore->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_SINGLE);
    chooser->Add(m_ignoreBox, 1, wxEXPAND | wxALL, 3);
    ignore->Add(chooser, 1, wxEXPAND);
    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    const struct
    {
        int id;
        const char* image;
        const char* tip;
    } images[2] = {{ID_ADD, "Icons/sml_add.png", "Add Player"}, {ID_DEL, "Icons/sml_del.png", "Remove Player"}};
    for (const auto& image : images)
    {
        if (image.id == ID_DEL)
            buttons->AddSpacer(5);
        const wxBitmap bitmap = BitmapManager::inst().getBitmap(image.image);
        wxBitmapButton* button = new wxBitmapButton(ignore->GetStaticBox(), image.id, bitmap, wxDefaultPosition,
                                                    wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(image.tip);
        buttons->Add(button, 0, wxALL, 0);
    }
    ignore->Add(buttons, 0, wxTOP | wxRIGHT, 3);
    columns->Add(ignore, 1, wxEXPAND | wxALL, 3);

    page->SetSizer(columns);
    return page;
}

wxPanel* vnAutoNote::createAutoNotesEdit(wxWindow* parent)
{
    // The rule list over the editor, the sash at 40 percent.
    wxPanel* page = new wxPanel(parent, wxID_ANY);
    m_editResizer = new vnResizer(page, wxID_ANY, wxVERTICAL);
    m_editResizer->setWindow1(createTopPane(m_editResizer));
    m_editResizer->setWindow2(createBotPane(m_editResizer));
    m_editResizer->setSashPosPercent(40);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_editResizer, 1, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

wxPanel* vnAutoNote::createTopPane(wxWindow* parent)
{
    wxPanel* page = new wxPanel(parent, wxID_ANY);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* list = new wxStaticBoxSizer(wxVERTICAL, page, "Auto Notes - " + m_section);
    m_grid = new vnReportCtrl(list->GetStaticBox(), "{RPT-AutoNotes}");
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    // The order of these columns fixes the indexes 0 to 3 that updateReport passes to setData and
    // sort; a column put in between means changing those calls too.
    m_grid->addColumn("Active", wxString(), 50, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_CENTER,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_grid->addColumn("Category", wxString(), 75, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->addColumn("Name", wxString(), 200, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, true);
    m_grid->addColumn("Game", wxString(), 175, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    using RowSlot = Slot_1_MemFunc<vnAutoNote, int>;
    // The connection is kept in m_slots so that the destructor can cut it.
    m_slots.addSlot(
        m_grid->sigRowChanged.connect(new RowSlot(&m_grid->sigRowChanged, this, &vnAutoNote::lstAfterRowChange)));
    list->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    column->Add(list, 1, wxEXPAND | wxALL, 3);
    page->SetSizer(column);
    return page;
}

wxPanel* vnAutoNote::createBotPane(wxWindow* parent)
{
    wxPanel* page = new wxPanel(parent, wxID_ANY);
    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* editor = new wxStaticBoxSizer(wxVERTICAL, page, "Auto Note");
    wxWindow* box = editor->GetStaticBox();
    wxBoxSizer* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(new wxStaticText(box, wxID_ANY, "Name:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_name = new wxTextCtrl(box, wxID_ANY);
    row1->Add(m_name, 1, wxALL, 3);
    row1->Add(new wxStaticText(box, wxID_ANY, "Category:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_category = new wxChoice(box, wxID_ANY);
    for (const char* category : kCategories)
        m_category->Append(category);
    m_category->SetSelection(0);
    row1->Add(m_category, 0, wxALL, 3);
    editor->Add(row1, 0, wxEXPAND);
    wxBoxSizer* row2 = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i)
    {
        m_games[i] = new wxCheckBox(box, wxID_ANY, kGames[i]);
        row2->Add(m_games[i], 0, wxALL, 3);
    }
    // Holdem and Active are ticked from the start, the same state that btnNew sets for a fresh
    // rule.
    m_games[0]->SetValue(true);
    row2->AddStretchSpacer();
    m_active = new wxCheckBox(box, wxID_ANY, "Active");
    m_active->SetValue(true);
    row2->Add(m_active, 0, wxALL, 3);
    editor->Add(row2, 0, wxEXPAND);
    wxBoxSizer* row3 = new wxBoxSizer(wxHORIZONTAL);
    row3->Add(new wxStaticText(box, wxID_ANY, "Text to Insert as Note:"), 0, wxALL, 3);
    row3->AddStretchSpacer();
    wxHyperlinkCtrl* insert = new wxHyperlinkCtrl(box, ID_INSERT, "Insert Variable", wxString());
    // This link works as a button: hlInsert handles the click, so no browser is opened. Giving the
    // visited colour the normal one keeps it from changing its look after the first use.
    insert->SetVisitedColour(insert->GetNormalColour());
    insert->SetToolTip("Insert auto-note variable.");
    row3->Add(insert, 0, wxALL, 3);
    editor->Add(row3, 0, wxEXPAND);
    m_text = new wxTextCtrl(box, wxID_ANY);
    m_text->SetFont(wxFont(wxFontInfo().FaceName("Courier New")));
    editor->Add(m_text, 0, wxEXPAND | wxALL, 3);
    wxStaticBoxSizer* filters = new wxStaticBoxSizer(wxVERTICAL, box, "Filters");
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 3, 3);
    grid->AddGrowableCol(1);
    grid->Add(new wxButton(filters->GetStaticBox(), ID_PLAYER_FILTER, "Player"));
    // A filter description can be far longer than the space here. The fixed width keeps it from
    // pushing the layout about, the end is cut with an ellipsis, and showSummary puts the full
    // text in the tooltip.
    m_playerSummary = new wxStaticText(filters->GetStaticBox(), wxID_ANY, "None", wxDefaultPosition, wxSize(300, -1),
                                       wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    grid->Add(m_playerSummary, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxButton(filters->GetStaticBox(), ID_OPPONENT_FILTER, "Opponent"));
    m_opponentSummary = new wxStaticText(filters->GetStaticBox(), wxID_ANY, "None", wxDefaultPosition,
                                         wxSize(300, -1), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    grid->Add(m_opponentSummary, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    filters->Add(grid, 1, wxEXPAND | wxALL, 3);
    editor->Add(filters, 0, wxEXPAND | wxALL, 3);
    // No handler takes this link's event, so a click falls through to the wxWidgets default and
    // opens the address in the browser.
    m_rulesLink = new wxHyperlinkCtrl(box, wxID_ANY, "Download New Jotwell Rules", rulesPageAddress());
    editor->Add(m_rulesLink, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    bottom->Add(editor, 1, wxEXPAND | wxALL, 3);

    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(page, ID_NEW, "New"), 0, wxALL, 2);
    buttons->Add(new wxButton(page, ID_DUPLICATE, "Duplicate"), 0, wxALL, 2);
    buttons->Add(new wxButton(page, ID_DELETE, "Delete"), 0, wxALL, 2);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(page, ID_IMPORT, "Import"), 0, wxALL, 2);
    buttons->Add(new wxButton(page, ID_EXPORT, "Export"), 0, wxALL, 2);
    buttons->AddSpacer(5);
    buttons->Add(new wxButton(page, ID_SAVE, "Save"), 0, wxALL, 2);
    bottom->Add(buttons, 0, wxEXPAND | wxALL, 3);
    page->SetSizer(bottom);
    return page;
}

// The 100.0 makes the division a floating-point one: 250 of 1000 gives "(25.00% Complete)". With a
// total of zero the guard yields 0.00% instead of dividing by zero.
wxString vnAutoNote::statusText(int processed, int total)
{
    const double percent = total > 0 ? 100.0 * processed / total : 0.0;
    return "Processed " + wxFormatNumber(processed, 0, true) + " of " + wxFormatNumber(total, 0, true) +
           " Hands.  (" + wxString::Format("%.2f%% Complete)", percent);
}

const char* const vnAutoNote::defaultRulesPage = "https://www.velvane.com/jotwell-rules";

// A setting that is stored but blank is treated like a missing one, so the link is never given an
// empty address.
wxString vnAutoNote::rulesPageAddress()
{
    const wxString address = Options::getString("Jotwell", "RulesPage", defaultRulesPage);
    return address.IsEmpty() ? wxString(defaultRulesPage) : address;
}

// Makes a file name to propose from a rule name: "Limp/Raise" becomes "Limp_Raise.vn4anote". Each
// character that is forbidden or separates paths turns into an underscore, so two different rule
// names can end up with the same proposal.
wxString vnAutoNote::exportName(const wxString& ruleName)
{
    // A path separator can never be part of a file's name either.
    wxString name = ruleName + ".vn4anote";
    for (const wxUniChar c : wxFileName::GetForbiddenChars() + wxFileName::GetPathSeparators())
        name.Replace(wxString(c), "_");
    return name;
}

// The count uses the stored "hands since" date, not the one in the date picker, so a date just
// picked has no effect here until save() has run.
void vnAutoNote::updateStatus()
{
    int processed = 0;
    int total = 0;
    if (NotesManager::m_inst.getAutoNotesStatus(m_tournament, AutoNotesOptions::handsSinceDate(m_database, m_tournament),
                                                processed, total))
        m_status->SetLabel(statusText(processed, total));
    else
        m_status->SetLabel("Unable to calculate status.");
}

// Rebuilds the grid from the shared array, showing only the rules of this section. The row id is
// the position in the full array, not the count of rows shown: if positions 0 and 2 are cash
// rules, the cash grid holds ids 0 and 2. Every reader of getActiveRowID relies on this.
void vnAutoNote::updateReport()
{
    // Freeze holds back repainting while the rows are cleared and added again; it must be paired
    // with the Thaw at the end.
    m_grid->Freeze();
    m_grid->clear();
    const Array<AutoNoteRule>& rules = m_owner->rules();
    for (int i = 0; i < rules.getCount(); ++i)
    {
        const AutoNoteRule& rule = rules[i];
        if (rule.isTournament() != m_tournament)
            continue;
        m_grid->addRow(i);
        m_grid->setData(i, 0, rule.isActive() ? "{IMG:Icons/check_on.png}" : "{IMG:Icons/check_off.png}");
        // A category outside the list would index past kCategories, so it is shown as the first
        // one, "Overall". The rule itself is left as it is.
        const int category = rule.category >= 0 && rule.category < AutoNoteRule::kCategoryCount ? rule.category : 0;
        // The padded number gives a text sort the order of play: Preflop is "0001" and Flop
        // "0002", while the bare labels would put Flop first.
        m_grid->setData(i, 1, kCategories[category], wxString::Format("%04d", rule.category));
        m_grid->setData(i, 2, rule.name);
        // Joins the names of the games whose bits are set, with a comma before all but the first:
        // holdem and omahaHiLo give "Holdem, Omaha Hi/Lo".
        wxString games;
        for (int g = 0; g < 3; ++g)
            if (rule.flags & kGameBits[g])
                games += (games.IsEmpty() ? "" : ", ") + wxString(kGames[g]);
        m_grid->setData(i, 3, games);
    }
    m_grid->sort(1, true, false);
    m_grid->sort(2, true, true);
    // m_remembered is a position in the rule array, set by saving and deleting, and is therefore
    // looked up as a row id. While it is -1 the first displayed row is taken, or none when the
    // section has no rules. The two calls differ: setActiveRow counts displayed rows,
    // setActiveRowID takes array positions.
    if (m_remembered == -1)
        m_grid->setActiveRow(m_grid->getRowCount() > 0 ? 0 : -1);
    else
        m_grid->setActiveRowID(m_remembered);
    m_grid->Refresh();
    m_grid->Thaw();
}

// A negative row means that no row is active, and the editor is then left alone. btnNew and
// btnDuplicate depend on this: they clear the selection while the fields they have just set must
// stay.
void vnAutoNote::lstAfterRowChange(int row)
{
    const int id = row < 0 ? -1 : m_grid->getRowID(row);
    if (id < 0 || id >= m_owner->rules().getCount())
        return;
    loadEditor(m_owner->rules()[id]);
}

// Replaces what stands in the editor without asking, including edits not yet saved. The filters
// have no control of their own that holds them, so they are kept in m_playerFilter and
// m_opponentFilter until saveAutoNoteRule reads them.
void vnAutoNote::loadEditor(const AutoNoteRule& rule)
{
    m_name->SetValue(rule.name);
    m_text->SetValue(rule.text);
    m_category->SetSelection(rule.category >= 0 && rule.category < AutoNoteRule::kCategoryCount ? rule.category : 0);
    for (int g = 0; g < 3; ++g)
        m_games[g]->SetValue((rule.flags & kGameBits[g]) != 0);
    m_active->SetValue(rule.isActive());
    m_playerFilter = rule.playerFilter;
    m_opponentFilter = rule.opponentFilter;
    showSummary(m_playerSummary, m_playerFilter, true);
    showSummary(m_opponentSummary, m_opponentFilter, true);
}

// With tidy set, a leading " AND " is cut (5 characters, so " AND x" becomes "x") and an empty
// list reads "None". Without it the text appears just as getFilterList gives it.
void vnAutoNote::showSummary(wxStaticText* label, const Filter& filter, bool tidy)
{
    wxString text = filter.getFilterList(false);
    if (tidy)
    {
        if (text.StartsWith(" AND "))
            text = text.Mid(5);
        if (text.IsEmpty())
            text = "None";
    }
    label->SetLabel(text);
    label->SetToolTip(text);
}

// Has to follow every change to the rule array: it hands the array to NotesManager, has it saved,
// and refills both panes. The refill comes last and reads m_remembered, so a caller that wants a
// certain rule selected afterwards sets that first.
void vnAutoNote::storeRules()
{
    NotesManager::m_inst.setAutoNotes(m_owner->rules());
    NotesManager::m_inst.save();
    m_owner->updateReports();
}

// ---- The Test page --------------------------------------------------------------------------

wxPanel* vnAutoNote::createAutoNotesTest(wxWindow* parent)
{
    // The hand list over the test controls, the sash at 60 percent.
    wxPanel* page = new wxPanel(parent, wxID_ANY);
    m_testResizer = new vnResizer(page, wxID_ANY, wxVERTICAL);
    wxPanel* top = new wxPanel(m_testResizer, wxID_ANY);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    const wxString title = m_tournament ? "Hands For Tournament" : "Hands for Limit";
    wxStaticBoxSizer* list = new wxStaticBoxSizer(wxVERTICAL, top, title);
    m_testHands = new vnReportCtrl(list->GetStaticBox(), title);
    m_testHands->allowRowHighlight(true);
    m_testHands->allowMultiHighlight(true);
    // A column of width 0 that carries the key of each hand; btnTestOrRun reads it back by its
    // index 0.
    m_testHands->addColumn("Key", wxString(), 0, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                           vnReportCtrl::ALIGN_LEFT, false);
    m_testHands->addColumn("Date", wxString(), 140, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                           vnReportCtrl::ALIGN_LEFT, false);
    m_testHands->addColumn("Hand #", wxString(), 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                           vnReportCtrl::ALIGN_LEFT, true);
    list->Add(m_testHands, 1, wxEXPAND | wxALL, 3);
    column->Add(list, 1, wxEXPAND | wxALL, 3);
    top->SetSizer(column);
    m_testResizer->setWindow1(top);
    m_testResizer->setWindow2(createAutoNotesTestBot(m_testResizer));
    m_testResizer->setSashPosPercent(60);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_testResizer, 1, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

wxPanel* vnAutoNote::createAutoNotesTestBot(wxWindow* parent)
{
    wxPanel* page = new wxPanel(parent, wxID_ANY);
    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    m_testRule = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY);
    left->Add(m_testRule, 0, wxEXPAND | wxALL, 3);
    m_testResult = new wxTextCtrl(page, wxID_ANY, "Select a hand or hands and then click test.", wxDefaultPosition,
                                  wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
    left->Add(m_testResult, 1, wxEXPAND | wxALL, 3);
    bottom->Add(left, 1, wxEXPAND);
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxButton(page, ID_TEST, "Test"), 0, wxALL, 3);
    right->AddSpacer(5);
    m_includeHero = new wxCheckBox(page, wxID_ANY, "Include Hero");
    m_includeHero->SetValue(true);
    right->Add(m_includeHero, 0, wxALL, 3);
    bottom->Add(right, 0, wxEXPAND);
    page->SetSizer(bottom);
    return page;
}

// Lists the newest 1000 hands of the section. Without a connection or a result the list just stays
// empty, and Thaw is still reached because no path returns early.
void vnAutoNote::loadTestHands()
{
    m_testHands->Freeze();
    m_testHands->clear();
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection = manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
    if (connection)
    {
        // Selects the table by section: "cash_hand_summary" or "tourney_hand_summary".
        const wxString prefix = m_tournament ? "tourney" : "cash";
        SmartPointer<ResultSet> hands = connection->execute(
            "SELECT id_hand, id_site, hand_no, id_gametype, date_played FROM " + prefix +
                "_hand_summary ORDER BY date_played DESC LIMIT 1000;",
            error, nullptr);
        while (hands && hands->next())
        {
            const int id = hands->getInt(0);
            m_testHands->addRow(id);
            // The key packs what runTest needs into one text, for example "57|2|1234|57|3" for
            // hand id 57, site 2, hand number 1234 and game type 3. runTest takes fields 1, 2 and
            // 4 by position, so the two must change together.
            m_testHands->setData(id, 0,
                                 wxString::Format("%d|%d|%s|%d|%d", id, hands->getInt(1), hands->getString(2), id,
                                                  hands->getInt(3)));
            // Year first and zero-padded, so that the column's text sort is also the order in
            // time.
            m_testHands->setData(id, 1, hands->getDateTime(4).Format("%Y/%m/%d %H:%M:%S"));
            m_testHands->setData(id, 2, hands->getString(2));
        }
    }
    m_testHands->Thaw();
}

// Entry 0 has to remain the line for all rules, because runTest takes a selection below 1 to mean
// that. Each refill also puts the selection back on it, so a rule chosen for testing must be
// chosen again after the rules have been stored.
void vnAutoNote::updateTestCombo()
{
    wxArrayString names;
    for (const AutoNoteRule& rule : m_owner->rules())
        if (rule.isTournament() == m_tournament)
            names.Add(rule.name);
    // Sorting happens on the names alone, before they are appended, which keeps the line for all
    // rules on top.
    names.Sort([](const wxString& a, const wxString& b) { return a.compare(b); });
    m_testRule->Clear();
    m_testRule->Append("<All Active " + m_section + " Automatic Note Rules>");
    for (const wxString& name : names)
        m_testRule->Append(name);
    m_testRule->SetSelection(0);
}

// Runs one rule, or all active ones, over the chosen hands and returns the text for the result
// box. Each key is split and passed to processAutoNotes with the test flag set, and the results
// are strung together, followed by a line of timings that also goes to the log.
wxString vnAutoNote::runTest(const Array<wxString>& keys)
{
    const int options = NotesManager::autoNoteTestRun | (m_includeHero->GetValue() ? NotesManager::autoNoteTestHero : 0);
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection = manager->getConnectionWait(manager->getActiveDatabase(), error, wxString(), true);
    wxString label;
    wxString ruleId;
    const int chosen = m_testRule->GetSelection();
    // ruleId is filled in only when a single rule is chosen. The combo box holds names and no ids,
    // so the rule has to be found again in the array by its name.
    if (chosen < 1)
        label = "All Active Automatic Note Rules";
    else
        for (const AutoNoteRule& rule : m_owner->rules())
            if (rule.name == m_testRule->GetString(chosen))
            {
                label = rule.name;
                ruleId = rule.id;
            }
    wxString output = "Test Results for '" + label + "' ... \n";
    const double start = Profiler::time();
    for (const wxString& key : keys)
    {
        // With "|" as delimiter the tokenizer keeps empty fields in the middle, so a blank hand
        // number does not shift the game type to another index. Keys with fewer than five fields
        // are passed over.
        const wxArrayString parts = wxStringTokenize(key, "|");
        if (parts.GetCount() < 5)
            continue;
        long site = 0;
        long gameType = 0;
        if (!parts[1].ToLong(&site))
            site = 0;
        if (!parts[4].ToLong(&gameType))
            gameType = 0;
        wxString result;
        // A failure ends the run, and its error text replaces the results gathered up to then; the
        // timing line is still added after it.
        if (NotesManager::m_inst.processAutoNotes(connection, static_cast<int>(site), parts[2],
                                                  static_cast<int>(gameType), m_tournament, ruleId, &result, options,
                                                  error))
            output += result;
        else
        {
            output = error;
            break;
        }
    }
    // The average is taken over all chosen keys: 2 seconds for 4 hands gives half a second each,
    // even if some keys were skipped or an error ended the loop early.
    const double elapsed = Profiler::time() - start;
    // With no hand chosen there is no average to show.
    const wxString average = keys.isEmpty() ? wxString("-") : Profiler::format(elapsed / keys.getCount());
    const wxString line = "Total time: " + Profiler::format(elapsed) + " Per Hand Avg: " + average;
    logMessage("wdAutoNotes", line);
    return output + line;
}

// The test runs right here on the GUI thread, hence the busy cursor. Several rows may be
// highlighted, and each adds one key.
void vnAutoNote::btnTestOrRun(wxCommandEvent&)
{
    BusyCursor busy;
    Array<wxString> keys;
    for (int row : m_testHands->getActiveRows())
        keys.add(m_testHands->getDataIndex(row, 0));
    m_testResult->SetValue(runTest(keys));
}

// Builds a rule from the editor, has it checked and then either overwrites the selected rule or
// adds a new one. Nothing in the array changes before the check has passed, so a refused rule
// leaves both the stored rules and the editor as they were.
bool vnAutoNote::saveAutoNoteRule()
{
    AutoNoteRule rule;
    rule.name = m_name->GetValue();
    rule.text = m_text->GetValue();
    // The choice box reports -1 when nothing is selected, which is stored as category 0,
    // "Overall".
    rule.category = m_category->GetSelection() < 0 ? 0 : m_category->GetSelection();
    rule.setFlag(AutoNoteRule::tournament, m_section != "Cash");
    for (int g = 0; g < 3; ++g)
        rule.setFlag(kGameBits[g], m_games[g]->GetValue());
    rule.setFlag(AutoNoteRule::active, m_active->GetValue());
    rule.playerFilter = m_playerFilter;
    rule.opponentFilter = m_opponentFilter;
    wxString error;
    if (!NotesManager::m_inst.validateAutoNoteRule(rule, error))
    {
        prvBox(error, "Unable to Save Auto Note", wxOK | wxICON_ERROR, m_page);
        return false;
    }
    Array<AutoNoteRule>& rules = m_owner->rules();
    // The selected row decides between changing and adding. After New or Duplicate no row is
    // active, the id is negative and the rule is appended; otherwise the rule at that position is
    // overwritten, even if its name was changed in the editor.
    int position = m_grid->getActiveRowID();
    if (position < 0 || position >= rules.getCount())
    {
        rules.add(rule);
        position = rules.getCount() - 1;
    }
    else
    {
        // The other fields of the stored rule (the extra filters) stay.
        AutoNoteRule& stored = rules[position];
        stored.name = rule.name;
        stored.text = rule.text;
        stored.id = rule.id;
        stored.category = rule.category;
        stored.playerFilter = rule.playerFilter;
        stored.opponentFilter = rule.opponentFilter;
        stored.flags = rule.flags;
    }
    // Must be set before storeRules, whose refill uses it to select the rule just saved.
    m_remembered = position;
    storeRules();
    return true;
}

// The button is disabled for the time of the save so that a second click cannot start another. The
// result is not needed here, since saveAutoNoteRule has already shown its error, and the button
// comes back in both cases.
void vnAutoNote::btnSave(wxCommandEvent& event)
{
    BusyCursor busy;
    wxWindow* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (button)
        button->Disable();
    saveAutoNoteRule();
    if (button)
        button->Enable();
}

// Only resets the editor; no rule exists until Save is pressed.
void vnAutoNote::btnNew(wxCommandEvent&)
{
    m_name->Clear();
    m_text->Clear();
    m_category->SetSelection(0);
    m_games[0]->SetValue(true);
    m_games[1]->SetValue(false);
    m_games[2]->SetValue(false);
    m_active->SetValue(true);
    m_playerFilter.clear();
    m_opponentFilter.clear();
    m_playerSummary->SetLabel("None");
    m_opponentSummary->SetLabel("None");
    // With no active row, the next Save appends a rule instead of overwriting the one that was
    // selected before.
    m_grid->setActiveRow(-1);
}

// Turns the editor's content into the draft of a new rule: "Raise" becomes "Raise (Copy)" while
// text, games and filters stay. As with New, clearing the selection makes Save append it, and
// until then nothing is stored.
void vnAutoNote::btnDuplicate(wxCommandEvent&)
{
    m_name->SetValue(m_name->GetValue() + " (Copy)");
    m_grid->setActiveRow(-1);
}

// Removes the selected rule at once, without a question, and stores the shortened array. With no
// row selected it does nothing.
void vnAutoNote::btnDelete(wxCommandEvent&)
{
    const int position = m_grid->getActiveRowID();
    Array<AutoNoteRule>& rules = m_owner->rules();
    if (position < 0 || position >= rules.getCount())
        return;
    BusyCursor busy;
    // After the removal this position belongs to the rule that followed: deleting position 3 asks
    // the refill to select what used to be at 4.
    m_remembered = position;
    rules.removeAt(position);
    storeRules();
}

// Serves both filter buttons and tells them apart by the event's id. The dialog works on a copy,
// so leaving it with anything but OK keeps the old filter. An accepted filter lives only in the
// pane until the rule is saved.
void vnAutoNote::btnFilter(wxCommandEvent& event)
{
    const bool player = event.GetId() == ID_PLAYER_FILTER;
    Filter filter(m_section);
    filter = player ? m_playerFilter : m_opponentFilter;
    wdMoreFilters dialog(m_page, filter, m_section);
    if (dialog.ShowModal() != wxID_OK)
        return;
    Filter edited(m_section);
    dialog.getFilter(edited);
    (player ? m_playerFilter : m_opponentFilter) = edited;
    showSummary(player ? m_playerSummary : m_opponentSummary, edited, false);
}

// Puts the variable chosen in the dialog into the note text, at the caret or in place of the
// selected text.
void vnAutoNote::hlInsert(wxHyperlinkEvent&)
{
    vnAutoNotesInsertDialog dialog(m_page);
    // 4 is the code that the chooser's btnOK ends with, not wxID_OK.
    if (dialog.ShowModal() != 4 || dialog.variable().IsEmpty())
        return;
    m_text->SetFocus();
    long from = 0;
    long to = 0;
    // Only the start is used later, but GetSelection fills both. Once the text is written,
    // everything from the start to the caret is selected: with 5 to 8 selected and a variable of 6
    // characters, the new selection runs from 5 to 11.
    m_text->GetSelection(&from, &to);
    m_text->WriteText(dialog.variable());
    m_text->SetSelection(from, m_text->GetInsertionPoint());
}

// Exports the stored rule, not the editor's content, so unsaved edits do not get into the file.
// That is also why a new rule must be saved first: without an active row there is nothing to
// export.
void vnAutoNote::btnExport(wxCommandEvent&)
{
    const int position = m_grid->getActiveRowID();
    if (position < 0 || position >= m_owner->rules().getCount())
    {
        prvBox("Please save your automatic note before trying to export it.", "Jotwell Error", wxOK | wxICON_ERROR,
               m_page);
        return;
    }
    const AutoNoteRule rule = m_owner->rules()[position];
    wxString path;
    if (!vnxGetFileNameExport(exportName(rule.name), kWildcard, kDirectoryKey, path, m_page))
        return;
    // The extension is added only to a name that has none: "limp" becomes "limp.vn4anote", while
    // "limp.txt" is kept.
    if (wxFileName(path).GetExt().IsEmpty())
        path += ".vn4anote";
    if (!NotesManager::m_inst.exportAutoNote(rule, path))
        prvBox("Unable to export auto note.", "Error", wxOK | wxICON_ERROR, m_page);
}

// Reads each chosen file into a new rule and appends it, leaving existing rules untouched even
// when a name is already in use. A file that fails is reported and skipped, and the others still
// come in.
void vnAutoNote::btnImport(wxCommandEvent&)
{
    Array<wxString> paths;
    if (!vnxGetFileNameImportMultiple(kWildcard, kDirectoryKey, paths, m_page))
        return;
    Array<wxString> names;
    for (const wxString& path : paths)
    {
        AutoNoteRule rule;
        if (!NotesManager::m_inst.importAutoNote(rule, path))
        {
            prvBox("Unable to import AutoNote", "Error", wxOK | wxICON_ERROR, m_page);
            continue;
        }
        // The rule's own tournament flag decides which pane lists it, so a rule imported from the
        // cash pane can turn up under tournaments.
        m_owner->rules().add(rule);
        // A single file is confirmed at once; with several chosen, the names are collected for one
        // message after the loop.
        if (paths.getCount() == 1)
            prvBox("AutoNote imported: " + rule.name, "AutoNote Imported", wxOK | wxICON_INFORMATION, m_page);
        else
            names.add(rule.name);
    }
    if (!names.isEmpty())
    {
        wxString text = wxString::Format("%s AutoNotes Imported:\n\n", wxFormatNumber(names.getCount(), 0, true));
        for (const wxString& name : names)
            text += name + "\n";
        prvBox(text, "AutoNotes Imported", wxOK | wxICON_INFORMATION, m_page);
    }
    // Stores once for the whole batch instead of once per file.
    storeRules();
}

// The visible text is for the user only. The data behind it, such as "2;player1" for site 2, is
// what save() reads, so its form must match the split there. The list box owns the data object and
// frees it with the entry.
void vnAutoNote::appendIgnored(const wxString& playerName, int siteId)
{
    const wxString site = LookupManager::sm_inst.getSiteName(siteId);
    m_ignoreBox->Append(wxString::Format("%s (%s)", playerName, site),
                        new wxStringClientData(wxString::Format("%d;%s", siteId, playerName)));
}

// Appends to the box without clearing it, so a second call would show each player twice; the
// constructor calls it once.
void vnAutoNote::updateIgnoreList()
{
    for (int playerId : AutoNotesOptions::ignoreList(m_database, m_tournament))
    {
        // A stored id that no longer names a player is not shown, so the next save drops it.
        wxString name;
        int siteId = 0;
        if (LookupManager::sm_inst.getPlayer(m_database, playerId, name, siteId))
            appendIgnored(name, siteId);
        else
            logMessage("Jotwell", wxString::Format("ignored player %d is not in database %s; left out of the list",
                                                   playerId, m_database));
    }
}

// The entry exists only in the list box at first; save() later turns it into a player id.
void vnAutoNote::btnAdd(wxCommandEvent&) { appendIgnored(m_players->m_playerName, m_players->m_siteId); }

void vnAutoNote::btnDel(wxCommandEvent&)
{
    const int selected = m_ignoreBox->GetSelection();
    if (selected != wxNOT_FOUND)
        m_ignoreBox->Delete(static_cast<unsigned int>(selected));
}

// Writes this section's Status page options. The ignore list is rebuilt from the data behind the
// list box entries, each going from site and name back to a player id, since ids are what is
// stored.
void vnAutoNote::save()
{
    AutoNotesOptions::dontNoteHero(m_database, m_tournament, m_hero->GetValue());
    AutoNotesOptions::handsSinceDate(m_database, m_tournament, m_since->getDate());
    Array<int> ids;
    for (unsigned int i = 0; i < m_ignoreBox->GetCount(); ++i)
    {
        auto* data = dynamic_cast<wxStringClientData*>(m_ignoreBox->GetClientObject(i));
        if (!data)
            continue;
        // "site id;name": a name holding ";" or an entry added with no player chosen does
        // not split into two parts and is left out.
        const wxArrayString parts = wxSplit(data->GetData(), ';', '\0');
        // The '\0' given to wxSplit switches its escape character off, so a backslash in a
        // player's name stays as it is.
        if (parts.size() != 2)
            continue;
        long siteId = 0;
        if (!parts[0].ToLong(&siteId))
            siteId = 0;
        // The lookup needs the site as well as the name, because the same name can occur on
        // several sites. Only a positive id is kept.
        const int id = LookupManager::sm_inst.getPlayerId(m_database, parts[1], static_cast<int>(siteId));
        if (id > 0)
            ids.add(id);
    }
    // Stored even when no id was found, so that emptying the box also empties the saved list.
    AutoNotesOptions::ignoreList(m_database, m_tournament, ids);
}

// Starts or stops the notes thread, whichever its present state calls for.
void vnAutoNote::btnStart(wxCommandEvent&)
{
    BusyCursor busy;
    m_start->Disable();
    // Rules and options are stored before the thread is touched, so that updateStatus, which reads
    // the stored date, counts from the date now shown. Options saved this way stay saved even if
    // the dialog is cancelled later.
    NotesManager::m_inst.save();
    save();
    NotesManager& notes = NotesManager::m_inst;
    if (notes.threadIsRunning())
    {
        notes.stopThread(true);
        m_start->SetLabel("Run");
        updateStatus();
    }
    else
    {
        notes.startThread(true);
        // Asks the thread again rather than assuming that it started, so the label stays "Run" if
        // it did not.
        m_start->SetLabel(notes.threadIsRunning() ? "Stop" : "Run");
    }
    m_start->Enable();
}

// Purges this section's notes, either all of them or those older than the number of days entered.
// The button stays disabled during the work and its closing message, and the status line is worked
// out again at the end.
void vnAutoNote::btnPurge(wxCommandEvent& event)
{
    wxWindow* button = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (m_purgeAll->GetValue())
    {
        if (button)
            button->Disable();
        {
            // The inner block ends the busy cursor before the message box opens.
            BusyCursor busy;
            NotesManager::m_inst.purgeAutoNotesAll(m_tournament);
        }
        prvBox("All " + m_section + " Automatic Notes have been purged.", "Purge Auto Notes",
               wxOK | wxICON_INFORMATION, m_page);
    }
    else
    {
        // A number below one would purge every note: refuse it instead.
        wxString text = m_days->GetValue();
        // Grouping commas are dropped first, so "1,000" reads as 1000. Text that is no whole
        // number is tried as a decimal and cut down: "30.9" gives 30, while "0.5" and plain words
        // end up as 0 and are refused below.
        text.Replace(",", "");
        double value = 0;
        long days = 0;
        if (text.ToLong(&days))
            ;
        else if (text.ToDouble(&value))
            days = static_cast<long>(value);
        if (days < 1)
        {
            prvBox("Please enter a number of days of at least 1.", "Purge Auto Notes", wxOK | wxICON_ERROR, m_page);
            // Leaves before the button has been disabled and before the number is stored, so there
            // is nothing to put back.
            return;
        }
        if (button)
            button->Disable();
        // Remembered so that the box proposes the same number the next time the dialog opens.
        AutoNotesOptions::purgeDays(static_cast<int>(days));
        {
            BusyCursor busy;
            // The limit is the present moment less the given days, time of day included: with 30
            // entered at noon, it lies at noon 30 days ago.
            NotesManager::m_inst.purgeAutoNotesDate(m_tournament,
                                                    wxDateTime::Now() - wxDateSpan::Days(static_cast<int>(days)));
        }
        prvBox(m_section + " Automatic Notes purge complete.", "Purge Auto Notes", wxOK | wxICON_INFORMATION, m_page);
    }
    if (button)
        button->Enable();
    updateStatus();
}

// ---- The variable chooser -----------------------------------------------------------------

wxBEGIN_EVENT_TABLE(vnAutoNotesInsertDialog, WindowDialog)
    EVT_BUTTON(4, vnAutoNotesInsertDialog::btnOK)
    EVT_BUTTON(16, vnAutoNotesInsertDialog::btnCancel)
wxEND_EVENT_TABLE()

vnAutoNotesInsertDialog::vnAutoNotesInsertDialog(wxWindow* parent)
    : WindowDialog(parent, "Choose What to Insert", true, false, false, true, false, false)
{
    m_grid = new vnReportCtrl(this, "AutoNoteVariables");
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    m_grid->addColumn("Name", wxString(), 100, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->addColumn("Variable", wxString(), 75, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->addColumn("Description", wxString(), 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, true);
    // Row i describes kAutoNoteVariables[i], so both lists must keep the same order and the loop's
    // count of 4 must fit both.
    const char* const rows[4][2] = {{"Card Range", "The hole card range the opponent had."},
                                    {"Board (Flop)", "The three flop cards."},
                                    {"Board (Turn)", "The turn card."},
                                    {"Board (River)", "The river card."}};
    for (int i = 0; i < 4; ++i)
    {
        m_grid->addRow(i);
        m_grid->setData(i, 0, rows[i][0]);
        m_grid->setData(i, 1, kAutoNoteVariables[i]);
        m_grid->setData(i, 2, rows[i][1]);
    }
    // From here on the displayed order can differ from the order of adding, so btnOK reads the
    // variable from the grid and does not use the row number as an index into kAutoNoteVariables.
    m_grid->sort(0, true, false);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The button ids 4 and 16 tie these buttons to the event table above, and the handlers pass
    // the same numbers to EndModal; hlInsert compares with the 4.
    buttons->Add(new wxButton(this, 4, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, 16, "&Cancel"), 0, wxALL, 3);
    top->Add(buttons, 0, wxALIGN_CENTER);
    SetSizer(top);
    SetSize(600, 300);
    Centre();
}

// Without a selected row it only beeps and keeps the dialog open, so closing with OK means that a
// row was chosen.
void vnAutoNotesInsertDialog::btnOK(wxCommandEvent&)
{
    const int row = m_grid->getActiveRow();
    if (row < 0)
    {
        wxBell();
        return;
    }
    // Column 1 holds the variable itself. It is copied into a member so that the caller can still
    // read it after the modal loop has ended.
    m_variable = m_grid->getDataIndex(row, 1);
    EndModal(4);
}

void vnAutoNotesInsertDialog::btnCancel(wxCommandEvent&) { EndModal(16); }
