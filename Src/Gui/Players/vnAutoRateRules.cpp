// The Rules tab of an Auto Rate page: the icon list, the icon details, the rules of the
// current icon entry with their editor, and the import, export and default rule sets.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>
#include <wx/wupdlock.h>
#include <wx/log.h>

#include "Core/BitmapManager.h"
#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Players/vnAutoRate.h"
#include "Players/AutoRateOptions.h"

namespace
{
// Upper bound both for the icon pictures probed when the tab is built and for the priorities
// placed after a rule set is loaded.
constexpr int kMaxIcons = 31;
const char* const kFilterImport = "Auto Rate Files (*.ate)|*.ate|All Files (*.*)|*.*";
const char* const kFilterExport =
    "Auto Rate Files (*.ate)|*.ate|VN2 Auto Rate Files (*.txt)|*.txt|All Files (*.*)|*.*";
// Passed by the import and the export dialog alike, so both work with the same remembered
// directory setting.
const char* const kDirectoryKey = "AutoRateImportExportDirectory";
// First line of every rule text built in this file: the default set and the seed for an empty rule
// set.
const char* const kHeader = "VN4 Auto Rate\tv1.0\n";

// Gives the message boxes of this tab the same button labels and trailing arguments, so callers
// supply only text, caption, style and parent.
int box(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// Full path on disk, needed for the file existence tests. The list cells use the shorter
// "Icons/ar_N.png" form inside an {IMG:} tag instead.
wxString iconPath(int icon)
{
    return Options::getDataDirectory() + wxString::Format("/Images/Icons/ar_%d.png", icon);
}

// Parses a whole cell or control text as a number: " 12 " gives 12, while "" and "7x" give the
// fallback, because ToLong succeeds only when the entire string is a number. Trim changes the
// string in place, hence the copy.
int toInt(const wxString& text, int fallback)
{
    long value = 0;
    wxString trimmed = text;
    return trimmed.Trim().Trim(false).ToLong(&value) ? static_cast<int>(value) : fallback;
}

// Builds a button held to its picture's size by equal minimum and maximum sizes. A null disabled
// image leaves that picture unset, as the add button does.
wxBitmapButton* ruleButton(wxWindow* parent, int id, const char* image, const char* disabled, const char* tip)
{
    const wxBitmap bitmap = BitmapManager::inst().getBitmap(image);
    auto* button = new wxBitmapButton(parent, id, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    if (disabled)
        button->SetBitmapDisabled(BitmapManager::inst().getBitmap(disabled));
    // One pixel of room on each side of the picture. Without a valid bitmap the button still gets
    // 18 by 18, so it stays visible and clickable.
    const wxSize size(bitmap.IsOk() ? bitmap.GetWidth() + 2 : 18, bitmap.IsOk() ? bitmap.GetHeight() + 2 : 18);
    button->SetMinSize(size);
    button->SetMaxSize(size);
    button->SetToolTip(tip);
    return button;
}

// One rule of the default set: "x between a and b" when b is given.
struct default_rule
{
    // The values are kept as text, just as they are written into the rule text and shown in the
    // editor. value2 is an empty string, not null, when the operator takes one value, since it
    // goes through a %s format.
    const char* stat;
    const char* oper;
    const char* value1;
    const char* value2;
};
struct default_icon
{
    int icon;
    const char* description;
    int priority;
    std::vector<default_rule> rules;
};
} // namespace

// Writes the built-in set in the same text form that importRules reads, so defaults and imported
// files share one path through loadAutoRateRules. Each icon is one line of tab-separated number,
// description and priority, followed by its rules.
wxString vnAutoRate::defaultRulesText()
{
    // The priorities are a permutation of 1 to 14, one per icon. Keep them distinct when editing:
    // loadAutoRateRules places only the first entry that claims a given priority.
    const std::vector<default_icon> icons = {
        {1, "Loose-Passive/Passive", 1, {{"VPIP", ">=", "30", ""}, {"PFR", "<", "5", ""}, {"Total AF", "<", "2", ""}}},
        {2, "Tight-Aggressive/Aggressive", 13,
         {{"VPIP", "<", "20", ""}, {"PFR", ">=", "5", ""}, {"Total AF", ">=", "3", ""}}},
        {3, "Semi-Loose-Aggressive/Aggressive", 8,
         {{"VPIP", "between", "20", "30"}, {"PFR", ">=", "5", ""}, {"Total AF", ">=", "2", ""}}},
        {4, "Semi-Loose-Aggressive/Passive", 7,
         {{"VPIP", "between", "20", "30"}, {"PFR", ">=", "5", ""}, {"Total AF", "<", "2", ""}}},
        {5, "Tight-Aggressive/Passive", 11,
         {{"VPIP", "<", "20", ""}, {"PFR", ">=", "5", ""}, {"Total AF", "<=", "2", ""}}},
        {6, "Loose-Aggressive/Passive", 5,
         {{"VPIP", ">=", "30", ""}, {"PFR", ">=", "5", ""}, {"Total AF", "<", "2", ""}}},
        {7, "Tight-Passive/Aggressive", 10,
         {{"VPIP", "<", "20", ""}, {"PFR", "<", "5", ""}, {"Total AF", ">=", "2", ""}}},
        {8, "Semi-Loose-Passive/Aggressive", 4,
         {{"VPIP", "between", "20", "29.99"}, {"PFR", "<", "5", ""}, {"Total AF", ">=", "2", ""}}},
        {9, "Loose-Aggressive/Aggressive", 6,
         {{"VPIP", ">=", "30", ""}, {"PFR", ">=", "5", ""}, {"Total AF", ">=", "2", ""}}},
        {10, "Not Sure Yet", 14, {}},
        {11, "Semi-Loose-Passive/Passive", 3,
         {{"VPIP", "between", "20", "29.99"}, {"PFR", "<", "5", ""}, {"Total AF", "<", "2", ""}}},
        {12, "Tight-Passive/Passive", 9, {{"VPIP", "<", "20", ""}, {"PFR", "<", "5", ""}, {"Total AF", "<", "2", ""}}},
        {13, "Loose-Passive/Aggressive", 2,
         {{"VPIP", ">=", "30", ""}, {"PFR", "<", "5", ""}, {"Total AF", ">=", "2", ""}}},
        {14, "Tight-Aggressive", 12,
         {{"VPIP", "<", "20", ""}, {"PFR", ">=", "5", ""}, {"Total AF", "between", "2", "3"}}},
    };
    wxString text = kHeader;
    for (const default_icon& icon : icons)
    {
        text += wxString::Format("%d\t%s\t%d\t", icon.icon, icon.description, icon.priority);
        // Each rule is four quoted fields closed by a bar, so icon 1 starts its rules with
        // "VPIP",">=","30",""| and icon 10, which has none, ends right after the tab that follows
        // its priority.
        for (const default_rule& rule : icon.rules)
            text += wxString::Format("\"%s\",\"%s\",\"%s\",\"%s\"|", rule.stat, rule.oper, rule.value1, rule.value2);
        text += "\n";
    }
    return text;
}

// Builds all the controls first, then fills the statistics and the icon rows, and binds the events
// last. The row signals lead to lstIconChange and lstRuleChange, which touch the detail and editor
// controls, so rows must not be added before those controls exist.
wxWindow* vnAutoRate::createAutoRateRule(wxWindow* tab)
{
    wxArrayString games;
    games.Add("Holdem");
    games.Add("Omaha Hi");
    games.Add("Omaha Hi/Lo");
    m_gameType = new wxComboBox(tab, ID_GAME, games[0], wxDefaultPosition, wxDefaultSize, games, wxCB_READONLY);
    wxArrayString tables;
    for (const char* type : {"Default", "8-9-10 Max Tables: NL/PL", "8-9-10 Max Tables: Limit", "5-6 Max Tables: NL/PL",
                             "5-6 Max Tables: Limit", "2 Max Tables: NL/PL", "2 Max Tables: Limit"})
        tables.Add(type);
    m_tableType =
        new wxComboBox(tab, ID_TABLE_TYPE, tables[0], wxDefaultPosition, wxDefaultSize, tables, wxCB_READONLY);

    // Controls inside a box are created as children of the static box itself, not of the tab,
    // which is how wxWidgets expects a wxStaticBoxSizer to be populated.
    auto* icons = new wxStaticBoxSizer(wxVERTICAL, tab, "Icons");
    m_iconList = new vnReportCtrl(icons->GetStaticBox(), "Auto-Rate Icons");
    m_iconList->addColumn("Icon", "Player Icon", 50, vnReportCtrl::SORT_NUMBER, vnReportCtrl::ALIGN_CENTER,
                          vnReportCtrl::ALIGN_CENTER, false);
    m_iconList->addColumn("Description", "Icon Description", 120, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                          vnReportCtrl::ALIGN_LEFT, false);
    m_iconList->addColumn("Priority", "Determines order of rules application", 50, vnReportCtrl::SORT_NUMBER,
                          vnReportCtrl::ALIGN_CENTER, vnReportCtrl::ALIGN_CENTER, false);
    m_iconList->allowRowHighlight(true);
    m_slots.addSlot(m_iconList->sigRowChanged.connect(
        new Slot_1_MemFunc<vnAutoRate, int>(&m_iconList->sigRowChanged, this, &vnAutoRate::lstIconChange)));
    icons->Add(m_iconList, 1, wxEXPAND | wxALL, 5);

    auto* details = new wxStaticBoxSizer(wxHORIZONTAL, tab, "Icon Details");
    m_iconPicture = new wxStaticBitmap(details->GetStaticBox(), wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                       wxSize(16, 16));
    m_iconDesc = new wxTextCtrl(details->GetStaticBox(), ID_DESC);
    m_iconPriority = new wxComboBox(details->GetStaticBox(), ID_PRIORITY, wxString(), wxDefaultPosition,
                                    wxDefaultSize, wxArrayString(), wxCB_READONLY);
    details->Add(m_iconPicture, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    details->Add(new wxStaticText(details->GetStaticBox(), wxID_ANY, "Description:"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 3);
    details->Add(m_iconDesc, 1, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    details->Add(new wxStaticText(details->GetStaticBox(), wxID_ANY, "Priority:"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 3);
    details->Add(m_iconPriority, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);

    auto* rules = new wxStaticBoxSizer(wxVERTICAL, tab, "Rules");
    m_ruleList = new vnReportCtrl(rules->GetStaticBox(), "Rules");
    // The rule columns use SORT_NONE so that the row order stays the order of the rules array;
    // lstRuleChange uses the row number directly as the rule index.
    m_ruleList->addColumn("Statistic", "Statistic to Evaluate", 120, vnReportCtrl::SORT_NONE,
                          vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
    m_ruleList->addColumn("Operator", "Operation to Perform on Statistic", 90, vnReportCtrl::SORT_NONE,
                          vnReportCtrl::ALIGN_CENTER, vnReportCtrl::ALIGN_CENTER, false);
    m_ruleList->addColumn("Value", "Value to Check Against", 120, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                          vnReportCtrl::ALIGN_LEFT, false);
    m_ruleList->allowRowHighlight(true);
    m_slots.addSlot(m_ruleList->sigRowChanged.connect(
        new Slot_1_MemFunc<vnAutoRate, int>(&m_ruleList->sigRowChanged, this, &vnAutoRate::lstRuleChange)));
    rules->Add(m_ruleList, 1, wxEXPAND | wxALL, 5);

    auto* selected = new wxStaticBoxSizer(wxVERTICAL, tab, "Selected Rule");
    wxWindow* selBox = selected->GetStaticBox();
    m_stat = new wxComboBox(selBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxArrayString(),
                            wxCB_READONLY);
    m_stat->SetMinSize(wxSize(200, -1));
    wxArrayString opers;
    // These strings are stored in the rules as they stand, and "between" is compared literally in
    // cmbOper and btnRuleSav, so a change of wording must be made in all of those places and in
    // the default set.
    for (const char* oper : {">=", ">", "<=", "<", "between"})
        opers.Add(oper);
    m_oper = new wxComboBox(selBox, ID_OPER, opers[0], wxDefaultPosition, wxDefaultSize, opers, wxCB_READONLY);
    m_value1 = new wxTextCtrl(selBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                              wxTextValidator(wxFILTER_NUMERIC));
    m_value2 = new wxTextCtrl(selBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                              wxTextValidator(wxFILTER_NUMERIC));
    // Half the usual width, so that the operator and both value boxes fit on one line of the grid.
    const wxSize half(m_value1->GetBestSize().GetWidth() / 2, -1);
    m_value1->SetMinSize(half);
    m_value2->SetMinSize(half);
    auto* add = ruleButton(selBox, ID_RULE_ADD, "Icons/sml_add.png", nullptr, "Add New Rule");
    auto* del = ruleButton(selBox, ID_RULE_DEL, "Icons/sml_del.png", "Icons/sml_del_disabled.png", "Delete This Rule");
    auto* sav =
        ruleButton(selBox, ID_RULE_SAV, "Icons/sml_disk.png", "Icons/sml_disk_disabled.png", "Save This Rule");
    auto* grid = new wxFlexGridSizer(2, 3, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(selBox, wxID_ANY, "Statistic:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_stat, 1, wxEXPAND);
    grid->Add(new wxStaticText(selBox, wxID_ANY, "Operator:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* operRow = new wxBoxSizer(wxHORIZONTAL);
    operRow->Add(m_oper, 0, wxALIGN_CENTER_VERTICAL);
    operRow->Add(new wxStaticText(selBox, wxID_ANY, "Value:"), 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    operRow->Add(m_value1, 1, wxALIGN_CENTER_VERTICAL);
    operRow->Add(new wxStaticText(selBox, wxID_ANY, "and"), 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    operRow->Add(m_value2, 1, wxALIGN_CENTER_VERTICAL);
    grid->Add(operRow, 1, wxEXPAND);
    auto* editor = new wxBoxSizer(wxHORIZONTAL);
    editor->Add(grid, 1, wxEXPAND | wxALL, 3);
    editor->AddSpacer(10);
    auto* ruleButtons = new wxBoxSizer(wxVERTICAL);
    ruleButtons->Add(add, 0, wxBOTTOM, 2);
    ruleButtons->Add(del, 0, wxBOTTOM, 2);
    ruleButtons->Add(sav, 0);
    editor->Add(ruleButtons, 0, wxALL, 3);
    selected->Add(editor, 0, wxEXPAND);

    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, tab, "Options");
    auto* import = new wxButton(options->GetStaticBox(), ID_IMPORT, "&Import Rules");
    auto* exportButton = new wxButton(options->GetStaticBox(), ID_EXPORT, "&Export Rules");
    auto* defaults = new wxButton(options->GetStaticBox(), ID_DEFAULT, "Use &Defaults");
    options->Add(import, 1, wxALL, 3);
    options->Add(exportButton, 1, wxALL, 3);
    options->Add(defaults, 1, wxALL, 3);

    // The statistics a rule can test: those of the cash player section without a
    // group-by column; the cash section serves both pages.
    StatManager* stats = StatManager::inst();
    // With no StatManager the name list is empty, so the loop body, which uses stats, does not run
    // and the combo stays empty.
    const Array<wxString> names = stats ? stats->getStats("Cash Player", true) : Array<wxString>();
    for (const wxString& name : names)
    {
        if (name.StartsWith("_") || stats->hasGroupByColumn("Cash Player", name))
            continue;
        wxString title = stats->getStatTitle("Cash Player", name);
        // The title falls back to the name and the description to the title, so the combo never
        // receives a blank entry for a statistic that has a name.
        if (title.IsEmpty())
            title = name;
        wxString desc = stats->getStatDesc("Cash Player", name);
        if (desc.IsEmpty())
            desc = title;
        // The three arrays and the combo grow together, so one index serves all of them.
        // btnRuleSav turns the combo selection into a name and lstRuleChange does the reverse;
        // sorting the combo or skipping one of the adds would pair rules with the wrong statistic.
        m_statNames.add(name);
        m_statTitles.add(title);
        m_statDescs.add(desc);
        m_stat->Append(desc);
    }

    // Icons are found by probing for files and the loop ends at the first gap: with pictures 1 to
    // 14 and 16 present, the list gets 14 rows.
    for (int n = 1; n <= kMaxIcons && wxFileName::FileExists(iconPath(n)); ++n)
    {
        // The icon number is the row id, which lets setDesc address a row by icon. The id stays
        // with the row when sorting changes its position, unlike the row index taken by the
        // ...Index methods.
        m_iconList->addRow(n);
        // The cell shows a picture tag but carries the plain number as sort data. The other
        // methods read that number back through getSortDataIndex to learn which icon a row stands
        // for.
        m_iconList->setData(n, 0, wxString::Format("{IMG:Icons/ar_%d.png}", n), wxString::Format("%d", n));
        m_iconList->setData(n, 1, AutoRateOptions::iconDescription(m_database, m_tournament, n));
        m_iconList->setData(n, 2,
                            wxString::Format("%d", AutoRateOptions::iconPriority(m_database, m_tournament, n)));
        // One priority choice is added per icon, so the choices run from 1 to the number of icons
        // and there are just enough for each icon to have its own.
        m_iconPriority->Append(wxString::Format("%d", n));
    }
    // Sorted by the Priority column. changePriority numbers the rows in displayed order, so this
    // order decides how the other icons keep their places.
    m_iconList->sort(2, true, false);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(tab, wxID_ANY, "Game:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    top->Add(m_gameType, 0, wxALL, 3);
    top->Add(m_tableType, 0, wxALL, 3);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(details, 0, wxEXPAND | wxALL, 3);
    right->Add(rules, 1, wxEXPAND | wxALL, 3);
    right->Add(selected, 0, wxEXPAND | wxALL, 3);
    right->Add(options, 0, wxEXPAND | wxALL, 3);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(icons, 1, wxEXPAND | wxALL, 3);
    columns->Add(right, 2, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 2);
    sizer->Add(columns, 1, wxEXPAND);
    tab->SetSizer(sizer);

    m_gameType->Bind(wxEVT_COMBOBOX, &vnAutoRate::cmbGameType, this);
    m_iconDesc->Bind(wxEVT_TEXT, &vnAutoRate::txtDesc, this);
    m_iconPriority->Bind(wxEVT_COMBOBOX, &vnAutoRate::cmbPriority, this);
    // cmbOper has two overloads; the cast picks the one that takes an event.
    m_oper->Bind(wxEVT_COMBOBOX, static_cast<void (vnAutoRate::*)(wxCommandEvent&)>(&vnAutoRate::cmbOper), this);
    add->Bind(wxEVT_BUTTON, &vnAutoRate::btnRuleAdd, this);
    del->Bind(wxEVT_BUTTON, &vnAutoRate::btnRuleDel, this);
    sav->Bind(wxEVT_BUTTON, &vnAutoRate::btnRuleSav, this);
    import->Bind(wxEVT_BUTTON, &vnAutoRate::btnOptImport, this);
    exportButton->Bind(wxEVT_BUTTON, &vnAutoRate::btnOptExport, this);
    defaults->Bind(wxEVT_BUTTON, &vnAutoRate::btnOptDefault, this);
    return tab;
}

// Maps an icon number to its index in m_rules, or -1 when the rule set has no entry for that icon.
// The two differ: the list shows each icon with a picture, while m_rules holds just what was
// loaded.
int vnAutoRate::findEntry(int icon) const
{
    for (int i = 0; i < m_rules.getCount(); ++i)
        if (m_rules[i].icon == icon)
            return i;
    return -1;
}

// Every failure is logged, but the box appears only for the first one. One priority change can
// write every icon, and a dead database would otherwise raise a box for each of them.
void vnAutoRate::storeFailed(const wxString& what)
{
    logMessage("vnAutoRate (error)", "Unable to store " + what);
    if (m_storeFailureShown)
        return;
    // Set before the box opens, because a modal box keeps dispatching events and a further failure
    // during that time must not open a second one.
    m_storeFailureShown = true;
    box("Unable to store " + what + " in the database \"" + m_database + "\".\n\nSee the log for the reason.",
        "Unable to Save Auto Rate Settings", wxOK | wxICON_ERROR, m_parent);
}

// The current rules are handed to saveAutoRate before loadAutoRate runs. The direct call with row
// 0 then brings the details and the rule list in line with the first icon, without waiting for a
// row signal.
void vnAutoRate::cmbGameType(wxCommandEvent&)
{
    saveAutoRate();
    loadAutoRate();
    lstIconChange(0);
}

// Takes a displayed row index, not an icon number. The range check also absorbs the negative row
// that callers pass on from getActiveRow when no row is active.
void vnAutoRate::lstIconChange(int row)
{
    if (row < 0 || row >= m_iconList->getRowCount())
        return;
    wxWindowUpdateLocker frozen(m_parent);
    const int n = toInt(m_iconList->getSortDataIndex(row, 0), 0);
    if (wxFileName::FileExists(iconPath(n)))
        m_iconPicture->SetBitmap(BitmapManager::inst().getBitmap(iconPath(n)));
    // The flag makes txtDesc ignore the change while the box is filled by code; otherwise showing
    // an icon could be taken for typing and be written back to the database.
    m_descUpdate = true;
    m_iconDesc->ChangeValue(m_iconList->getDataIndex(row, 1));
    m_descUpdate = false;
    m_iconPriority->SetStringSelection(m_iconList->getDataIndex(row, 2));
    m_parent->Refresh();
    int entry = -1;
    for (int i = 0; i < m_rules.getCount(); ++i)
        if (m_rules[i].icon == n)
            entry = i;
    if (entry < 0)
        return;
    m_curIcon = entry;
    // Cleared before the reload, because loadRulesForIcon highlights the row in m_curRule and an
    // index kept from the previous icon would mark an unrelated rule.
    m_curRule = -1;
    loadRulesForIcon(entry);
}

// Runs on each edit of the description, so every keystroke goes through saveAutoRateIcon and is
// stored at once; there is no separate save step for the icon details.
void vnAutoRate::txtDesc(wxCommandEvent&)
{
    if (m_descUpdate)
        return;
    // A tab would split the rule text's fields: it becomes a blank.
    const wxString text = m_iconDesc->GetValue();
    if (text.Find('\t') != wxNOT_FOUND)
    {
        // Tab and blank are both one character long, so the old insertion point still fits the
        // corrected text. ChangeValue sends no text event, so this handler is not entered again.
        const long insertion = m_iconDesc->GetInsertionPoint();
        wxString fixed = text;
        fixed.Replace("\t", " ");
        m_iconDesc->ChangeValue(fixed);
        m_iconDesc->SetInsertionPoint(insertion);
    }
    saveAutoRateIcon();
}

void vnAutoRate::cmbPriority(wxCommandEvent&)
{
    saveAutoRateIcon();
}

// Carries the icon details to every place that holds them: the database, the list row and the
// entry in m_rules. Returns the active row as it was before any sorting, or a negative value when
// there is none.
int vnAutoRate::saveAutoRateIcon()
{
    const int row = m_iconList->getActiveRow();
    if (row < 0)
        return row;
    const int n = toInt(m_iconList->getSortDataIndex(row, 0), 0);
    // Both controls are copied out before the list is touched, since lstIconChange overwrites them
    // whenever it shows a row.
    const wxString desc = m_iconDesc->GetValue();
    const wxString priority = m_iconPriority->GetValue();
    // With a fourth argument iconDescription stores the text and reports success; with three it
    // reads the stored one. iconPriority is used the same way. A failed store does not stop the
    // update of the list and of m_rules.
    if (!AutoRateOptions::iconDescription(m_database, m_tournament, n, desc))
        storeFailed(wxString::Format("the description of icon %d", n));
    setDesc(n, desc);
    const int entry = findEntry(n);
    if (entry >= 0)
        m_rules[entry].description = desc;
    // Done last because it may re-sort the list, after which the row index taken above can belong
    // to another icon.
    changePriority(n, toInt(priority, 0));
    m_iconList->Refresh();
    return row;
}

void vnAutoRate::setDesc(int icon, const wxString& text)
{
    m_iconList->setData(icon, 1, text);
    m_iconList->Refresh();
}

// Gives one icon the wanted priority and renumbers all the others around it in displayed order.
// With icons 1, 2, 3, 4 at priorities 1 to 4, moving icon 1 to 3 gives icon 2 priority 1, icon 3
// priority 2 and icon 4 priority 4. An icon without a row changes nothing.
void vnAutoRate::changePriority(int icon, int priority)
{
    int row = -1;
    // The loop ends at the first match. The fallback of -1 keeps a cell that holds no number from
    // matching a real icon.
    for (int i = 0; i < m_iconList->getRowCount() && row < 0; ++i)
        if (toInt(m_iconList->getSortDataIndex(i, 0), -1) == icon)
            row = i;
    if (row < 0)
        return;
    // Saving a description also comes through this method, so without this test each keystroke
    // would renumber and store the priority of every icon.
    if (m_iconList->getDataIndex(row, 2) == wxString::Format("%d", priority))
        return;
    // Keeps the three copies of a priority equal: the list cell, the database and the m_rules
    // entry, if the icon has one. It takes the row index as well as the icon number because the
    // list is addressed by row and the other two by icon.
    auto give = [this](int rowIndex, int iconNumber, int value) {
        m_iconList->setDataIndex(rowIndex, 2, wxString::Format("%d", value));
        if (!AutoRateOptions::iconPriority(m_database, m_tournament, iconNumber, value))
            storeFailed(wxString::Format("the priority of icon %d", iconNumber));
        const int entry = findEntry(iconNumber);
        if (entry >= 0)
            m_rules[entry].priority = value;
    };
    int counter = 1;
    for (int i = 0; i < m_iconList->getRowCount(); ++i)
    {
        if (i == row)
            continue;
        // Leaves the wanted number free for the moved icon, so no other row receives it.
        if (counter == priority)
            ++counter;
        give(i, toInt(m_iconList->getSortDataIndex(i, 0), 0), counter);
        ++counter;
    }
    give(row, icon, priority);
    // Sorting waits until every row has its number; done earlier, it would move rows under the
    // indexes the loop and the final give rely on.
    m_iconList->sort();
}

// Rebuilds the rule list from one entry of m_rules. It does not set m_curIcon or m_curRule, so
// callers must bring them up to date first.
void vnAutoRate::loadRulesForIcon(int entry)
{
    if (m_rules.isEmpty() || entry < 0 || entry >= m_rules.getCount())
        return;
    wxWindowUpdateLocker frozen(m_parent);
    m_ruleList->clear();
    const Array<AutoRate::rule_info>& rules = m_rules[entry].rules;
    for (int i = 0; i < rules.getCount(); ++i)
    {
        const AutoRate::rule_info& rule = rules[i];
        const int id = m_ruleList->addRow(i);
        m_ruleList->setData(id, 0, rule.stat);
        m_ruleList->setData(id, 1, rule.oper);
        // An empty value2 marks a rule with a single value: 30 is shown as "30", while 20 and 30
        // are shown as "20 and 30". btnRuleSav keeps to this by emptying value2 for every operator
        // except between.
        m_ruleList->setData(id, 2, rule.value2.IsEmpty() ? rule.value1 : rule.value1 + " and " + rule.value2);
    }
    // A value of -1 means no highlighted row, which is the case when another icon has just been
    // chosen or a rule was deleted.
    m_ruleList->setActiveRow(m_curRule);
    m_ruleList->Refresh();
    cmbOper();
}

// Copies the chosen rule into the editor and remembers its index, which makes the next save
// replace that rule. Both indexes are checked because the list and m_rules are separate copies.
void vnAutoRate::lstRuleChange(int row)
{
    if (m_curIcon < 0 || m_curIcon >= m_rules.getCount() || row < 0 || row >= m_rules[m_curIcon].rules.getCount())
        return;
    wxWindowUpdateLocker frozen(m_parent);
    m_curRule = row;
    const AutoRate::rule_info& rule = m_rules[m_curIcon].rules[row];
    for (int i = 0; i < m_statNames.getCount(); ++i)
        if (m_statNames[i] == rule.stat)
        {
            m_stat->SetSelection(i);
            break;
        }
    // Selecting by code sends no combo event, so cmbOper is called by hand below. It runs after
    // value2 is filled, so that the box is enabled for between and emptied for the other
    // operators.
    m_oper->SetStringSelection(rule.oper);
    m_value1->ChangeValue(rule.value1);
    m_value2->ChangeValue(rule.value2);
    cmbOper();
}

void vnAutoRate::cmbOper(wxCommandEvent&)
{
    cmbOper();
}

// Keeps the second value box in step with the operator: it can be edited only for between, and is
// emptied otherwise so that no hidden leftover reaches a rule.
void vnAutoRate::cmbOper()
{
    const bool between = m_oper->GetValue() == "between";
    if (!between)
        m_value2->ChangeValue(wxString());
    m_value2->Enable(between);
}

void vnAutoRate::btnRuleAdd(wxCommandEvent& event)
{
    btnRuleSav(event);
}

// Checks the editor, then writes the rule into m_rules in memory and redraws the list. A beep
// without any change answers a missing icon entry, statistic or value.
void vnAutoRate::btnRuleSav(wxCommandEvent&)
{
    // The rules belong to an icon entry; with none current there is nothing to edit.
    if (m_curIcon < 0 || m_curIcon >= m_rules.getCount())
    {
        bell();
        return;
    }
    // The selection is -1 when nothing is chosen, and there may be no statistics at all; both end
    // in the beep.
    const int index = m_stat->GetSelection();
    if (index < 0 || index >= m_statNames.getCount())
    {
        bell();
        return;
    }
    AutoRate::rule_info rule;
    rule.stat = m_statNames[index];
    rule.oper = m_oper->GetValue();
    // Blanks are stripped before the test below, so a value made only of spaces counts as missing.
    rule.value1 = m_value1->GetValue().Strip(wxString::both);
    rule.value2 = m_value2->GetValue().Strip(wxString::both);
    const bool between = rule.oper == "between";
    if (rule.stat.IsEmpty() || rule.value1.IsEmpty() || (between && rule.value2.IsEmpty()))
    {
        bell();
        return;
    }
    if (!between)
        rule.value2.clear();
    wxWindowUpdateLocker frozen(m_parent);
    Array<AutoRate::rule_info>& rules = m_rules[m_curIcon].rules;
    // The current rule decides what a save does: with no valid index the rule is appended,
    // otherwise it replaces the one in place and keeps its position.
    if (m_curRule < 0 || m_curRule >= rules.getCount())
    {
        rules.add(rule);
        m_curRule = rules.getCount() - 1;
    }
    else
        rules[m_curRule] = rule;
    loadRulesForIcon(m_curIcon);
    // Only the values are emptied; statistic and operator stay, ready for a similar rule. With
    // m_curRule back at -1, the next save appends instead of overwriting the rule just stored.
    m_value1->ChangeValue(wxString());
    m_value2->ChangeValue(wxString());
    m_ruleList->setActiveRow(-1);
    m_ruleList->Refresh();
    m_curRule = -1;
}

// Deletes the current rule from m_rules. With no current rule it just resets the editor, without a
// beep.
void vnAutoRate::btnRuleDel(wxCommandEvent&)
{
    if (m_curIcon < 0 || m_curIcon >= m_rules.getCount())
    {
        bell();
        return;
    }
    wxWindowUpdateLocker frozen(m_parent);
    if (m_curRule < 0 || m_curRule >= m_rules[m_curIcon].rules.getCount())
    {
        m_value1->ChangeValue(wxString());
        m_value2->ChangeValue(wxString());
        m_ruleList->setActiveRow(-1);
        m_curRule = -1;
        return;
    }
    m_rules[m_curIcon].rules.removeAt(m_curRule);
    // After the removal the old index would point at the following rule, or past the end, so it is
    // dropped before the list is rebuilt.
    m_curRule = -1;
    loadRulesForIcon(m_curIcon);
}

// Replaces the whole rule set, either from the given text or, when the text is empty, from the
// database. It leaves no icon current and the rule list empty, so callers follow it with
// lstIconChange to show an icon again.
void vnAutoRate::loadAutoRateRules(const wxString& text)
{
    Array<AutoRate::icon_info> rules;
    if (!text.IsEmpty())
        AutoRate::inst()->importRules(rules, text);
    else
        AutoRate::inst()->load(m_database, m_tournament, rules);
    // Reached when nothing is stored or the text yields no entry. The seed gives icons 1 to 15 an
    // entry without rules, with priority equal to the icon number, because rules can be added only
    // to an icon that has an entry.
    if (rules.isEmpty())
    {
        wxString seed = kHeader;
        for (int n = 1; n <= 15; ++n)
            seed += wxString::Format("%d\t%s\t%d\t\n", n, AutoRateOptions::iconDescription(m_database, m_tournament, n),
                                     n);
        AutoRate::inst()->importRules(rules, seed);
    }
    // The entries are new: nothing of the old set stays current.
    m_rules = rules;
    m_curIcon = -1;
    m_curRule = -1;
    m_ruleList->clear();
    for (const AutoRate::icon_info& entry : m_rules)
        setDesc(entry.icon, entry.description);
    // The wanted priorities are copied first, because changePriority renumbers the other entries
    // of m_rules on each call and would overwrite those not yet placed.
    Array<int> priorities;
    for (const AutoRate::icon_info& entry : m_rules)
        priorities.add(entry.priority);
    // Places the priorities from lowest to highest, so icons already placed stay in front. Say A,
    // B, C stand at 1, 2, 3 and want 3, 1, 2: placing B gives B, A, C, placing C gives B, C, A,
    // and A is then already third. When two entries claim the same number, the first is placed and
    // the other keeps what the renumbering gives it.
    for (int k = 1; k <= kMaxIcons; ++k)
        for (int i = 0; i < priorities.getCount(); ++i)
            if (priorities[i] == k)
            {
                changePriority(m_rules[i].icon, k);
                break;
            }
}

// Nothing is changed until a file is chosen, the warning is answered with yes and the file has
// been read into text.
void vnAutoRate::btnOptImport(wxCommandEvent&)
{
    wxString path;
    if (!vnxGetFileNameImport(kFilterImport, kDirectoryKey, path, m_parent))
        return;
    if (box("Importing Auto Rate rules will overwrite the current rules and they cannot be recovered.\n\n"
            "Are you sure you want to import these rules?",
            "Import Rules?", wxYES_NO | wxICON_WARNING, m_parent) != wxYES)
        return;
    wxBusyCursor busy;
    // A file that cannot be read must not quietly bring back the stored rules.
    wxString text;
    wxFFile file;
    {
        // Holds back the messages wxWidgets itself would log for a failed open or read; the box
        // below reports the failure instead. The inner block ends this silence before any rule is
        // loaded.
        wxLogNull quiet;
        // Binary mode keeps the bytes as they are, and wxConvAuto looks for a byte order mark to
        // pick the encoding.
        if (file.Open(path, "rb"))
            file.ReadAll(&text, wxConvAuto());
    }
    if (!file.IsOpened() || file.Error() || text.IsEmpty())
    {
        box("Unable to read the Auto Rate rules from the file \"" + path +
                "\".\n\nThe file could not be opened or holds nothing. The current rules are unchanged.",
            "Unable to Import Rules", wxOK | wxICON_ERROR, m_parent);
        return;
    }
    lstIconChange(m_iconList->getActiveRow());
    loadAutoRateRules(text);
    // The load left no entry current, so without this call the rule buttons would only beep until
    // another icon was picked. The active row is asked for again because the new priorities may
    // have moved the rows.
    lstIconChange(m_iconList->getActiveRow());
}

// Exports m_rules as it stands in memory, so rule edits made on this tab are included.
void vnAutoRate::btnOptExport(wxCommandEvent&)
{
    wxString path;
    if (!vnxGetFileNameExport("AutoRateVN4.ate", kFilterExport, kDirectoryKey, path, m_parent))
        return;
    wxString text;
    AutoRate::inst()->exportRules(m_rules, text);
    // Written beside the target and renamed over it, so a failed write leaves any old
    // file whole.
    const wxString temporary = path + ".tmp";
    bool written = false;
    {
        wxLogNull quiet;
        wxFFile file;
        if (file.Open(temporary, "wb"))
        {
            // The count compared below is in UTF-8 bytes, not characters, so the length must come
            // from this buffer and not from the text.
            const wxScopedCharBuffer utf8 = text.utf8_str();
            // Close is part of the test because buffered data may reach the disk only then, and a
            // full disk can show up as late as that.
            written = file.Write(utf8.data(), utf8.length()) == utf8.length() && file.Close();
        }
        // The rename runs only after a complete write and a successful close; its last argument
        // allows an existing target to be replaced.
        written = written && wxRenameFile(temporary, path, true);
        if (!written && wxFileName::FileExists(temporary))
            wxRemoveFile(temporary);
    }
    if (!written)
        box("Unable to write the Auto Rate rules to the file \"" + path +
                "\".\n\nCheck that the folder exists and that you may write to it.",
            "Unable to Export Rules", wxOK | wxICON_ERROR, m_parent);
}

// Works like an import whose text is built in memory, so no file can fail to open and only the
// warning stands before the overwrite.
void vnAutoRate::btnOptDefault(wxCommandEvent&)
{
    if (box("Setting the default Auto Rate rules will overwrite the current rules and they cannot be recovered.\n\n"
            "Are you sure you want to do this?",
            "Import Rules?", wxYES_NO | wxICON_WARNING, m_parent) != wxYES)
        return;
    wxBusyCursor busy;
    lstIconChange(m_iconList->getActiveRow());
    loadAutoRateRules(defaultRulesText());
    lstIconChange(m_iconList->getActiveRow());
}
