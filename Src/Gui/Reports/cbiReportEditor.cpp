/*
 * Implements the two control bars of the report editor: one picks or starts a report, the other
 * edits its definition. Picking a report emits its section and name, and the settings bar likewise
 * emits save and remove requests, leaving the work to whoever is connected. The displayed
 * statistics live in the grid itself and are read back from it, while filters, sorting and
 * advanced options sit in public fields that the dialogs replace on OK. Edits raise changedFlag,
 * and those other than typing also emit sigChanged. Export and conversion work on the stored
 * report, so they request a save first.
 */
#include "Gui/Reports/cbiReportEditor.h"

#include <algorithm>

#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Filters/Filter.h"
#include "Filters/Panels/wdMoreFilters.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/ReportEditorDialogs.h"
#include "Gui/Reports/rptCustomReport.h"
#include "Gui/Reports/wdRepEditAdvanced.h"
#include "Gui/Reports/wdRepEditFilters.h"
#include "Gui/Reports/wdRepEditSorting.h"
#include "Gui/Reports/wpReportEditor.h"
#include "Gui/wfVideoPlayer.h"

// Holds plain pointers that it does not own: the constructor adds each list and the destructor
// takes it out again.
Array<cbiReportNew*> g_reportNews;

namespace
{
const char kDefaultWebSite[] = "https://www.velvane.com";

// Runs a dialog made on the heap through the editor's runner and destroys it.
template <typename D, typename F>
int runDialog(D* dialog, F&& afterOk)
{
    const int code = ReportEditorDialogs::run(*dialog);
    // Called with whatever code the dialog returned, so a callback that wants OK must test for it.
    // It has to run before Destroy because the callbacks read their answers from the dialog.
    afterOk(code);
    dialog->Destroy();
    return code;
}
} // namespace

// ---- the report list ------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(cbiReportNew, vnControlBarItem)
    EVT_COMBOBOX(cbiReportNew::ID_REPORTS, cbiReportNew::cmbReports)
wxEND_EVENT_TABLE()

cbiReportNew::cbiReportNew(wxWindow* parent, const wxString& pageSection)
    : vnControlBarItem(parent, -1, " ")
    , m_pageSection(pageSection)
{
    g_reportNews.add(this);
    auto* button = new vnSignalButton(this, -1, "New Report");
    m_slots.addSlot(button->signalPushed.connect(
        new Slot_1_MemFunc<cbiReportNew, int>(&button->signalPushed, this, &cbiReportNew::btnNewReport)));
    m_combo = new vnComboBox(this, ID_REPORTS, wxCB_DROPDOWN | wxCB_READONLY);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Report:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM,
             2);
    row->Add(m_combo, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    sizer->Add(row, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(button, 0, wxALL, 2);
    buttons->AddStretchSpacer(1);
    sizer->Add(buttons, 1, wxEXPAND);
    sizer->AddSpacer(5);
    SetSizer(sizer);
    // An empty section matches neither kind, so this fills the list without selecting a report or
    // emitting sigReportChosen, although notify is true.
    reloadList(wxString(), wxString(), true);
}

cbiReportNew::~cbiReportNew()
{
    // The child controls that own the signals are destroyed later, by the base window's
    // destructor, so the slots are disconnected while those signals still exist.
    m_slots.disconnectAll();
    for (int i = 0; i < g_reportNews.getCount(); ++i)
        if (g_reportNews[i] == this)
        {
            g_reportNews.removeAt(i);
            break;
        }
}

// Reads the reports of both kinds and shows each as its name with the kind in brackets. On the
// "Cash" page, the report "Wins" of section "Cash Hand" becomes "Wins (Hand)"; choose takes that
// text apart again, so the two must agree on the format.
void cbiReportNew::reloadList(const wxString& section, const wxString& name, bool notify)
{
    StatManager* stats = StatManager::inst();
    std::vector<wxString> entries;
    wxString select;
    for (const char* kind : {"Player", "Hand"})
    {
        const wxString reportSection = m_pageSection + " " + kind;
        for (const wxString& report : stats->getReports(reportSection))
        {
            if (stats->getReportProtected(reportSection, report))
                continue;
            const wxString entry = report + " (" + kind + ")";
            entries.push_back(entry);
            // The kind is compared as well as the name, because a player report and a hand report
            // may share one name. The page part of the section is not compared.
            if (section.EndsWith(wxString(" ") + kind) && report == name)
                select = entry;
        }
    }
    // The order is case-sensitive and covers the whole entry, so "Wins (Hand)" comes before "Wins
    // (Player)".
    std::sort(entries.begin(), entries.end(),
              [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    m_combo->Clear();
    for (const wxString& entry : entries)
        m_combo->Append(entry);
    // With no match the refilled list stays without a selection, and nothing is chosen even when
    // notify is set.
    if (select.empty())
        return;
    // The search is case-sensitive, so names that differ just in case are told apart.
    m_combo->SetSelection(m_combo->FindString(select, true));
    if (notify)
        choose();
}

// Splits the selected entry back into section and name and emits them.
void cbiReportNew::choose()
{
    wxString text = m_combo->GetSelection() >= 0 ? m_combo->GetString(m_combo->GetSelection()) : wxString();
    if (text.StartsWith("*"))
        text = text.Mid(1);
    // Both searches run from the end, so brackets within a name survive: "Wins (deep) (Player)"
    // gives the kind "Player" and the name "Wins (deep)". With no selection the text is empty,
    // both searches fail and no signal goes out.
    const int open = text.Find('(', true);
    const int cut = wxFindReverse(text, " (", -1);
    if (open < 0 || cut < 0)
        return;
    wxString kind = text.Mid(open + 1);
    kind = kind.BeforeFirst(')');
    const wxString name = text.Left(cut);
    sigReportChosen.emit(m_pageSection + " " + kind, name);
}

void cbiReportNew::cmbReports(wxCommandEvent&)
{
    choose();
}

void cbiReportNew::btnNewReport(int)
{
    sigNewReport.emit();
}

// ---- the report settings ---------------------------------------------------------------

wxBEGIN_EVENT_TABLE(cbiReportSettings, vnControlBarItem)
    EVT_LIST_ITEM_ACTIVATED(cbiReportSettings::ID_USING, cbiReportSettings::usingStatSelected)
    EVT_MENU(cbiReportSettings::ID_MENU_IMPORT, cbiReportSettings::menuImport)
    EVT_MENU(cbiReportSettings::ID_MENU_EXPORT, cbiReportSettings::menuExport)
    EVT_MENU(cbiReportSettings::ID_MENU_DOWNLOAD, cbiReportSettings::menuDownload)
    EVT_MENU(cbiReportSettings::ID_MENU_CONVERT, cbiReportSettings::menuConvert)
    EVT_MENU(cbiReportSettings::ID_MENU_DUPLICATE, cbiReportSettings::menuDuplicate)
    EVT_HYPERLINK(cbiReportSettings::ID_FILTERS, cbiReportSettings::hlFilters)
    EVT_HYPERLINK(cbiReportSettings::ID_SORTING, cbiReportSettings::hlSorting)
    EVT_HYPERLINK(cbiReportSettings::ID_ADVANCED, cbiReportSettings::hlAdvanced)
    EVT_TEXT(wxID_ANY, cbiReportSettings::textChanged)
wxEND_EVENT_TABLE()

cbiReportSettings::cbiReportSettings(wxWindow* parent, wpReportEditor* page, const wxString& pageSection)
    : vnControlBarItem(parent, -1, "Report Settings")
    , m_page(page)
    , m_pageSection(pageSection)
{
    m_using = new vnReportCtrl(this, "RPT-Using", ID_USING,
                               wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_using->addColumn("Stats Displayed in the Report", wxString(), 120, vnReportCtrl::SORT_NONE,
                       vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, true);
    m_using->allowRowHighlight(true);
    m_using->SetMinSize(wxSize(-1, 100));

    m_filtersLink = new vnHyperlinkCtrl(this, ID_FILTERS, "Filters", wxString());
    auto* sorting = new vnHyperlinkCtrl(this, ID_SORTING, "Sorting", wxString());
    auto* advanced = new vnHyperlinkCtrl(this, ID_ADVANCED, "Advanced", wxString());

    auto image = [&](int id, const char* picture, const char* tip) {
        auto* button = new vnImageButton(this, id, BitmapManager::inst().getBitmap(picture), false);
        if (tip)
            button->SetToolTip(tip);
        // An id without a case of its own falls to btnMoveDn, which serves ID_DOWN here; a new
        // picture button therefore needs its own case.
        void (cbiReportSettings::*handler)(int) = nullptr;
        switch (id)
        {
        case ID_VIDEO: handler = &cbiReportSettings::btnVideo; break;
        case ID_SAVE: handler = &cbiReportSettings::btnSave; break;
        case ID_DELETE: handler = &cbiReportSettings::btnRemove; break;
        case ID_DISK: handler = &cbiReportSettings::btnDisk; break;
        case ID_UP: handler = &cbiReportSettings::btnMoveUp; break;
        default: handler = &cbiReportSettings::btnMoveDn; break;
        }
        m_slots.addSlot(button->signalClicked.connect(
            new Slot_1_MemFunc<cbiReportSettings, int>(&button->signalClicked, this, handler)));
        return button;
    };
    auto* up = image(ID_UP, "Icons/arrow_up.png", nullptr);
    auto* down = image(ID_DOWN, "Icons/arrow_down.png", nullptr);
    auto* available = new wxStaticText(this, wxID_ANY, "Available Stats:");
    m_statList = new vnStatList(this, -1, wxString(), true,
                                vnStatList::STYLE_SEARCH | vnStatList::STYLE_SECTION_BOX | vnStatList::STYLE_ESSENTIAL,
                                Array<wxString>(), Array<wxString>(), false);
    m_slots.addSlot(m_statList->sigStatSelected.connect(
        new Slot_3_MemFunc<cbiReportSettings, vnStatList*, const wxString&, const wxString&>(
            &m_statList->sigStatSelected, this, &cbiReportSettings::availStatSelected)));
    auto* nameLabel = new wxStaticText(this, wxID_ANY, "Name:");
    m_name = new vnTextCtrl(this, wxID_ANY, wxString());
    auto* video = image(ID_VIDEO, "Icons/video.png", "Watch Help Video");
    auto* save = image(ID_SAVE, "Icons/disk.png", "Save Report");
    auto* remove = image(ID_DELETE, "Icons/delete.png", "Delete Report");
    auto* disk = image(ID_DISK, "Icons/drive.png", "Import/Export Report");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    nameRow->Add(m_name, 1, wxEXPAND | wxALL, 3);
    sizer->Add(nameRow, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(video, 0, wxEXPAND | wxALL, 3);
    buttons->AddStretchSpacer(1);
    buttons->Add(save, 0, wxEXPAND | wxALL, 3);
    buttons->Add(remove, 0, wxEXPAND | wxALL, 3);
    buttons->Add(disk, 0, wxEXPAND | wxALL, 3);
    sizer->Add(buttons, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 3);
    // This list and the available statistics share the height left by the fixed rows 2 to 3: of
    // 300 pixels they get 120 and 180, as far as their minimum sizes allow.
    sizer->Add(m_using, 2, wxEXPAND | wxALL, 3);
    auto* links = new wxBoxSizer(wxHORIZONTAL);
    links->Add(m_filtersLink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(sorting, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(advanced, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->AddStretchSpacer(1);
    links->Add(up, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(down, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    sizer->Add(links, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 3);
    sizer->Add(available, 0, wxALL, 3);
    sizer->Add(m_statList, 3, wxEXPAND);
    SetSizer(sizer);
    // Fit settles the width from the contents; the height is then set to 500 while that width is
    // kept.
    Fit();
    SetMinSize(wxSize(-1, 500));
    SetSize(wxSize(GetSize().GetWidth(), 500));
}

cbiReportSettings::~cbiReportSettings()
{
    m_slots.disconnectAll();
}

// The grid is the sole store of the chosen statistics, so the row order is the report's column
// order. Column 0 holds the name that setRow put there.
Array<wxString> cbiReportSettings::getStats()
{
    Array<wxString> stats;
    for (int row = 0; row < m_using->getRowCount(); ++row)
        stats.add(m_using->getDataIndex(row, 0));
    return stats;
}

// The name serves as both the stored value and the displayed text; the section is needed just to
// look up the description.
void cbiReportSettings::setRow(int row, const wxString& name, const wxString& section)
{
    m_using->setDataIndex(row, 0, name, name, StatManager::inst()->getStatDesc(section, name));
}

// Descriptions are looked up under reportSection, so that field must be set before this call.
// Filling the list is not treated as an edit: neither sigChanged nor changedFlag is touched.
void cbiReportSettings::setStats(const Array<wxString>& stats)
{
    m_using->clear();
    for (int i = 0; i < stats.getCount(); ++i)
    {
        // Row ids keep counting up and are not reused after clear, whereas setRow takes the row's
        // index, which starts again at 0.
        m_using->addRow(m_nextRowId++);
        setRow(i, stats[i], reportSection);
    }
    m_using->Refresh();
}

// The disk and video buttons stay usable when the rest is off, so a report can be imported with
// none open. createDiskMenu reads this state from the name box.
void cbiReportSettings::enable(bool on)
{
    for (wxWindow* child : GetChildren())
        child->Enable(on);
    if (wxWindow* disk = FindWindow(ID_DISK))
        disk->Enable(true);
    if (wxWindow* video = FindWindow(ID_VIDEO))
        video->Enable(true);
}

// Used by the edits of the statistics list; the filter, sorting and advanced handlers emit and set
// the flag themselves. The flag is set after the signal, so it ends up true even if a listener
// clears it.
void cbiReportSettings::edited()
{
    m_using->Refresh();
    sigChanged.emit();
    changedFlag = true;
}

// Appends without looking for duplicates, so a statistic can appear twice. The description comes
// from the section the picker reports, not from reportSection.
void cbiReportSettings::availStatSelected(vnStatList*, const wxString& section, const wxString& name)
{
    m_using->addRow(m_nextRowId++);
    const int row = m_using->getRowCount() - 1;
    setRow(row, name, section);
    m_using->setActiveRow(row, true, false, true);
    edited();
}

// A row outside the list is ignored and does not count as an edit.
void cbiReportSettings::removeStatAt(int row)
{
    const int count = m_using->getRowCount();
    if (row < 0 || row >= count)
        return;
    m_using->removeRowIndex(row);
    const int left = m_using->getRowCount();
    // The row that moves up into the gap becomes active, or the new last one: removing row 2 of 3
    // leaves 2 rows and activates row 1.
    if (left > 0)
        m_using->setActiveRow(row < left ? row : left - 1, true, false, true);
    else
        m_using->clear();
    edited();
}

void cbiReportSettings::usingStatSelected(wxListEvent& event)
{
    // Without a valid index in the event the active row is used; if that is negative too,
    // removeStatAt ignores it.
    removeStatAt(event.GetIndex() >= 0 ? static_cast<int>(event.GetIndex()) : m_using->getActiveRow());
}

void cbiReportSettings::btnMoveUp(int)
{
    // The first row cannot move up, and a negative value means there is no row to move.
    const int row = m_using->getActiveRow();
    if (row <= 0)
        return;
    // The rows stay in place and swap contents, so both names are read before either is
    // overwritten. The active row then follows the moved statistic, letting repeated clicks carry
    // it further.
    const wxString mine = m_using->getDataIndex(row, 0);
    const wxString other = m_using->getDataIndex(row - 1, 0);
    setRow(row, other, reportSection);
    setRow(row - 1, mine, reportSection);
    m_using->setActiveRow(row - 1, true, false, true);
    edited();
}

void cbiReportSettings::btnMoveDn(int)
{
    const int row = m_using->getActiveRow();
    // In a list of 3, row 2 is already last and stays, while row 1 may move to 2.
    if (row < 0 || row + 1 >= m_using->getRowCount())
        return;
    const wxString mine = m_using->getDataIndex(row, 0);
    const wxString other = m_using->getDataIndex(row + 1, 0);
    setRow(row, other, reportSection);
    setRow(row + 1, mine, reportSection);
    m_using->setActiveRow(row + 1, true, false, true);
    edited();
}

// Bound to wxID_ANY, so a text event from any child that reaches this bar sets the flag, not just
// one from the name box. Unlike edited, it emits no signal.
void cbiReportSettings::textChanged(wxCommandEvent&)
{
    changedFlag = true;
}

// Passes on the name exactly as typed, even when empty; checking and storing it is left to the
// slots of sigSave.
void cbiReportSettings::btnSave(int)
{
    sigSave.emit(reportSection, m_name->GetValue());
}

void cbiReportSettings::btnRemove(int)
{
    // The name comes from the box, so a name typed over but not yet saved is the one sent.
    sigRemove.emit(reportSection, m_name->GetValue());
}

void cbiReportSettings::btnVideo(int)
{
    wfVideoPlayer::showVideo(GetParent(), "214");
}

wxMenu* cbiReportSettings::createDiskMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_MENU_IMPORT, "Import");
    // enable(false) greys the name box, which here stands for having no report to work on; then
    // just import and download are offered.
    if (m_name->IsEnabled())
    {
        menu->Append(ID_MENU_EXPORT, "Export");
        menu->AppendSeparator();
        menu->Append(ID_MENU_CONVERT, wxString("Convert to ") + (m_pageSection == "Cash" ? "Tournament" : "Cash"));
        menu->Append(ID_MENU_DUPLICATE, "Duplicate Report");
    }
    menu->Append(ID_MENU_DOWNLOAD, "Download New Reports");
    return menu;
}

void cbiReportSettings::btnDisk(int)
{
    wxMenu* menu = createDiskMenu();
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    // PopupMenu returns after the menu is dismissed and does not take ownership, so the menu is
    // deleted here.
    delete menu;
}

void cbiReportSettings::menuImport(wxCommandEvent&)
{
    // Cancelling the file choice ends the import before anything is stored.
    wxString path;
    if (!vnxGetFileNameImport("VN4 Report Files (*.vn4rpt)|*.vn4rpt|VN3 Report Files (*.vn3rpt)|*.vn3rpt|All "
                              "Files (*.*)|*.*",
                              "ReportImportDirectory", path, this))
        return;
    wxString error;
    wxString section;
    wxString name;
    // On success section and name identify the imported report, which the page needs in order to
    // open it; on failure error holds the reason shown to the user.
    if (!StatManager::inst()->importReport(path, error, section, name))
    {
        ReportEditorDialogs::message("Unable to import report.\n\nReason: " + error, "Unable to Import",
                                     wxOK | wxICON_ERROR, this);
        return;
    }
    // When the page does not open the import (a cancelled save prompt, or the import has
    // the section and name of the report on screen) the import stays stored; the save
    // below then stores what the page shows under the imported name.
    if (m_page->loadReport(section, name, false))
        m_page->saveReport(section, name, false);
}

void cbiReportSettings::menuExport(wxCommandEvent&)
{
    const wxString name = m_name->GetValue();
    // exportReport finds the report by section and name, so the current edits are sent for saving
    // first. This comes before the file choice, so cancelling that does not undo the save.
    sigSave.emit(reportSection, name);
    wxString path;
    if (!vnxGetFileNameExport(name, "VN4 Report Files (*.vn4rpt)|*.vn4rpt|All Files (*.*)|*.*",
                              "ReportExportDirectory", path, this))
        return;
    wxString error;
    if (!StatManager::inst()->exportReport(reportSection, name, path, error))
        ReportEditorDialogs::message("Unable to export report.\n\nReason: " + error, "Unable to Export",
                                     wxOK | wxICON_ERROR, this);
}

void cbiReportSettings::menuConvert(wxCommandEvent&)
{
    const wxString name = m_name->GetValue();
    // The conversion too finds the report by section and name, so edits on screen must be saved
    // before it runs.
    sigSave.emit(reportSection, name);
    Array<wxString> dropped;
    wxString error;
    StatManager* stats = StatManager::inst();
    if (!stats->convertReport(reportSection, name, dropped, error, true))
    {
        // A failure without an error text ends quietly, with no message.
        if (!error.empty())
            ReportEditorDialogs::message("Unable to convert report.\n\nReason: " + error, "Unable to Convert",
                                         wxOK | wxICON_ERROR, this);
        return;
    }
    wxString text = "This report has successfully been converted.";
    if (!dropped.isEmpty())
    {
        text += "\n\nThe following stats could not be carried over:\n\n";
        for (int i = 0; i < dropped.getCount(); ++i)
            text += (i > 0 ? ", " : "") + dropped[i];
    }
    // Goes through a separate copy, so a list opened or closed meanwhile does not shift the items
    // of the loop. Lists of this page's own section are skipped, and the empty names keep the
    // reload from changing the report on screen.
    for (cbiReportNew* list : ReportEditorDialogs::copyOf(g_reportNews))
        if (list->getPageSection() != m_pageSection)
            list->reloadList(wxString(), wxString(), true);
    stats->saveStats();
    ReportEditorDialogs::message(text, "Conversion Successful", wxOK | wxICON_INFORMATION, this);
}

// Stores nothing itself: the definition stays on screen without a name, and the copy comes into
// being at the next save. ChangeValue sends no text event, so clearing the box does not run
// textChanged.
void cbiReportSettings::menuDuplicate(wxCommandEvent&)
{
    if (m_page && m_page->getCustomReport())
        m_page->getCustomReport()->forgetName();
    // The copy needs a name of its own.
    m_name->ChangeValue(wxString());
}

wxString cbiReportSettings::downloadAddress()
{
    // The path brings its own leading slash, so the WebSiteUrl option should be kept without one
    // at its end.
    return Options::getString("General", "WebSiteUrl", kDefaultWebSite) + "/custom/reports";
}

void cbiReportSettings::menuDownload(wxCommandEvent&)
{
    CoreHooks::openUrl(downloadAddress());
}

// The first dialog asks which kind of filter to edit: Yes opens the simple filters, No the list of
// filters with the active player setting, and another answer changes nothing.
void cbiReportSettings::hlFilters(wxHyperlinkEvent&)
{
    auto* choose = new wdRepEditFiltersChoose(this, !filterSimple.empty(), !filters.isEmpty());
    const int answer = runDialog(choose, [](int) {});
    if (answer == wxID_YES)
    {
        // The extra brackets matter: without them the line would declare a function instead of an
        // object.
        Filter filter((wxString()));
        filter.load(filterSimple);
        auto* dialog = new wdMoreFilters(this, filter, reportSection.StartsWith("Cash") ? "Cash" : "Tournament");
        bool ok = false;
        // The filter is copied out while the dialog still exists; ok carries the outcome to the
        // code after runDialog, since wxID_OK is seen just in the callback.
        runDialog(dialog, [&](int code) {
            if (code != wxID_OK)
                return;
            dialog->getFilter(filter);
            ok = true;
        });
        if (!ok)
            return;
        filterSimple = filter.save();
        sigChanged.emit();
        changedFlag = true;
        // Clearing the simple filters needs no caution, so it is shown just when some remain; the
        // last argument lets the user opt out of it.
        if (!filter.isEmpty())
            ReportEditorDialogs::message("The simple filters will override any active filters you have set in the "
                                         "application.\n\nKeep this in mind as it may cause unexpected results when "
                                         "running the report.",
                                         "Word of Caution", wxOK | wxICON_INFORMATION, this, true);
    }
    else if (answer == wxID_NO)
    {
        auto* dialog = new wdRepEditFilters(this, reportSection, activePlayer, filters);
        runDialog(dialog, [&](int code) {
            if (code != wxID_OK)
                return;
            activePlayer = dialog->getActivePlayer();
            // Copies of an Array share their items, so a separate copy keeps the definition
            // independent of the dialog's list.
            filters = ReportEditorDialogs::copyOf(dialog->getFilters());
            sigChanged.emit();
            changedFlag = true;
        });
    }
}

void cbiReportSettings::hlSorting(wxHyperlinkEvent&)
{
    // The statistics come from the grid, so sorting is offered on the list as it stands, saved or
    // not.
    auto* dialog = new wdRepEditSorting(this, getStats(), orderBy);
    runDialog(dialog, [&](int code) {
        if (code != wxID_OK)
            return;
        Array<wxString> names;
        Array<bool_ref> ascending;
        dialog->getSorting(names, ascending);
        Array<StatManager::st_orderby> order;
        // names and ascending run in parallel: A and B with true and false become A "asc" and B
        // "desc". The previous order is replaced as a whole, not merged.
        for (int i = 0; i < names.getCount(); ++i)
            order.add(StatManager::st_orderby{names[i], ascending[i] ? "asc" : "desc"});
        orderBy = order;
        sigChanged.emit();
        changedFlag = true;
    });
}

void cbiReportSettings::hlAdvanced(wxHyperlinkEvent&)
{
    auto* dialog = new wdRepEditAdvanced(this, reportSection, summary, overrides);
    runDialog(dialog, [&](int code) {
        // Leaving the dialog in another way than OK keeps the summary and overrides as they were
        // and marks no change.
        if (code != wxID_OK)
            return;
        summary = dialog->hasSummary();
        overrides = dialog->getOvers();
        sigChanged.emit();
        changedFlag = true;
    });
}
