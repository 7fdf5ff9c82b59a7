/*
 * Lets the user edit an ordered list of statistics, with the grid itself as the store of the
 * current list. Additions, moves and removals share one path: getCurrentStats() reads the names
 * from column 0, the handler changes that array, a signal reports the change, and
 * populateUsingReport() rebuilds the rows. Restoring skips the reading and starts from the saved
 * defaults. Additions arrive through the tree's sigStatSelected, the other edits through the event
 * table. Because signals go out before the rebuild, a slot that calls getCurrentStats() still sees
 * the old list.
 */
#include "Gui/Controls/vnStatConfig.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnStatList.h"

namespace
{
// Builds a new array entry by entry, so later changes to either array do not depend on how Array
// copies itself.
Array<wxString> ownCopy(const Array<wxString>& list)
{
    Array<wxString> copy;
    for (const wxString& entry : list)
        copy.add(entry);
    return copy;
}
}

wxIMPLEMENT_CLASS(vnStatConfig, wxPanel);

wxBEGIN_EVENT_TABLE(vnStatConfig, wxPanel)
    EVT_BUTTON(vnStatConfig::ID_RESTORE, vnStatConfig::btnRestore)
    EVT_BUTTON(vnStatConfig::ID_MOVE_UP, vnStatConfig::btnColMvUp)
    EVT_BUTTON(vnStatConfig::ID_MOVE_DOWN, vnStatConfig::btnColMvDn)
    EVT_LIST_ITEM_ACTIVATED(vnStatConfig::ID_GRID, vnStatConfig::lstColActivateUse)
wxEND_EVENT_TABLE()

vnStatConfig::vnStatConfig(wxWindow* parent, wxWindowID id, const wxString& section, Array<wxString> current,
                           Array<wxString> excluded, Array<wxString> defaults, const Config* config)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_section(section)
{
    m_resizer = new vnResizer(this, wxID_ANY, wxHORIZONTAL, 0, wxString());
    // Style 14 is 2 + 4 + 8: search box, section box and the essential entry in that box. Bit 16
    // is not set, so the tree shows no hint of its own.
    m_statList = new vnStatList(m_resizer, wxID_ANY, m_section, true, 14, excluded, Array<wxString>(), false);
    m_slots.addSlot(m_statList->sigStatSelected.connect(
        new Slot_3_MemFunc<vnStatConfig, vnStatList*, const wxString&, const wxString&>(
            &m_statList->sigStatSelected, this, &vnStatConfig::statSelected)));

    auto* right = new wxPanel(m_resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_grid = new vnReportCtrl(right, wxString(), ID_GRID,
                              wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    // Only a null config brings the fallback texts; empty strings in a given config are used as
    // they are.
    const bool named = config != nullptr;
    m_grid->addColumn(named ? config->columnName : wxString("Report Stats"),
                      named ? config->columnTooltip : wxString("Statistics displayed in the report"), 225,
                      vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_CENTER, false);
    m_grid->addColumn("Description", "Description of the statistics", 365, vnReportCtrl::SORT_NONE,
                      vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
    m_grid->drawGridLines(false);
    m_grid->allowRowHighlight(true);
    m_grid->setColumnStretch(1, true);
    m_grid->toggleActiveRow(true);

    BitmapManager& bitmaps = BitmapManager::inst();
    auto* up = new vnImageButton(right, ID_MOVE_UP, bitmaps.getBitmap("Icons/arrow_up.png"), false);
    auto* down = new vnImageButton(right, ID_MOVE_DOWN, bitmaps.getBitmap("Icons/arrow_down.png"), false);
    up->SetToolTip("Move statistic up");
    down->SetToolTip("Move statistic down");
    up->SetMinSize(wxSize(20, 20));
    down->SetMinSize(wxSize(20, 20));
    auto* restore = new wxButton(right, ID_RESTORE, "&Restore to Default");
    auto* hint = new wxStaticText(right, wxID_ANY, "Double-Click to Remove a Stat");

    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    rightSizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(restore, 0, wxALL, 1);
    row->AddStretchSpacer(1);
    row->Add(hint, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    row->AddStretchSpacer(1);
    row->Add(up, 0, wxALL, 1);
    row->Add(down, 0, wxALL, 1);
    rightSizer->Add(row, 0, wxEXPAND | wxALL, 4);
    right->SetSizer(rightSizer);
    rightSizer->Fit(right);

    m_resizer->setWindow1(m_statList, false);
    m_resizer->setWindow2(right);
    m_resizer->setSashPosPercent(config && config->sashPercent > 0 ? config->sashPercent : 35);
    m_resizer->trackSize = true;
    m_resizer->lastSize = m_resizer->GetSize();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(m_resizer, 1, wxEXPAND, 0);
    sizer->Add(inner, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);

    // Kept apart from the caller's array, because every restore starts from this list again.
    m_defaults = ownCopy(defaults);
    // Comes after the columns are set up, since it writes to both. With -1 no row is active, so
    // the first statistic picked in the tree goes to the end.
    populateUsingReport(current, -1);
}

vnStatConfig::~vnStatConfig()
{
    // The tree still exists here, as child windows are destroyed later by the base class
    // destructor. Disconnecting now keeps its signal from calling into a half-destroyed panel.
    m_slots.disconnectAll();
}

Array<wxString> vnStatConfig::getCurrentStats()
{
    Array<wxString> stats;
    for (int row = 0; row < m_grid->getRowCount(); ++row)
        stats.add(m_grid->getDataIndex(row, 0));
    return stats;
}

void vnStatConfig::populateUsingReport(Array<wxString> stats, int activeRow)
{
    const StatManager* definitions = StatManager::inst();
    {
        m_grid->Freeze();
        // Thaws the grid on every way out of the block, an exception included, so that Freeze and
        // Thaw stay paired. The block ends before Refresh, which therefore runs on a thawed grid.
        struct Thaw
        {
            wxWindow* window;
            ~Thaw() { window->Thaw(); }
        } thaw{m_grid};
        m_grid->clear();
        for (int i = 0; i < stats.getCount(); ++i)
        {
            const wxString name = stats[i];
            // Names with a leading underscore get no row, and so they are also missing from what
            // getCurrentStats() returns afterwards.
            if (name.StartsWith("_"))
                continue;
            m_grid->addRow(i);
            m_grid->setData(i, 0, name, wxString(), wxString());
            m_grid->setData(i, 1, definitions->getStatDesc(m_section, name), wxString(), wxString());
        }
        m_grid->sort();
        m_grid->setActiveRow(activeRow, true, false, false);
    }
    m_grid->Refresh(true);
}

void vnStatConfig::statSelected(vnStatList*, const wxString&, const wxString& stat)
{
    Array<wxString> stats = getCurrentStats();
    const int active = m_grid->getActiveRow();
    int row;
    if (active < 0)
    {
        stats.add(stat);
        row = stats.getCount() - 1;
    }
    else
    {
        // With row 1 of five active, the new statistic goes in at index 2 and becomes the active
        // row. Several picks in succession therefore line up in the order they were made.
        // Duplicates are not checked for.
        row = active + 1;
        stats.insert(stat, row);
    }
    sigStatAdded.emit(stat);
    populateUsingReport(stats, row);
}

void vnStatConfig::move(int by)
{
    const int active = m_grid->getActiveRow();
    const int count = m_grid->getRowCount();
    // The bell answers a missing active row and a move past either end: with 3 rows, moving row 2
    // down gives 3 >= 3.
    if (active < 0 || active + by < 0 || active + by >= count)
    {
        wxBell();
        return;
    }
    Array<wxString> stats = getCurrentStats();
    const wxString moved = stats[active];
    stats.removeAt(active);
    // The target index is right in both directions although the entry was removed first. For A, B,
    // C with B active, removal leaves A, C; inserting at 0 gives B, A, C and inserting at 2 gives
    // A, C, B.
    stats.insert(moved, active + by);
    sigStatsMoved.emit(stats);
    populateUsingReport(stats, active + by);
}

void vnStatConfig::btnColMvUp(wxCommandEvent&)
{
    move(-1);
}

void vnStatConfig::btnColMvDn(wxCommandEvent&)
{
    move(1);
}

void vnStatConfig::lstColActivateUse(wxListEvent& event)
{
    const int row = static_cast<int>(event.GetIndex());
    if (row < 0 || row >= m_grid->getRowCount())
    {
        wxBell();
        return;
    }
    Array<wxString> stats = getCurrentStats();
    const wxString name = stats[row];
    // Starts as true, so the removal goes ahead when no slot is connected; a slot vetoes by
    // setting the reference to false.
    bool allow = true;
    sigAllowStatRemoval.emit(name, allow);
    if (!allow)
        return;
    sigStatRemoved.emit(name);
    stats.removeAt(row);
    // Passing the same index makes the statistic that followed the removed one active.
    populateUsingReport(stats, row);
}

void vnStatConfig::btnRestore(wxCommandEvent&)
{
    sigDefaultsRestored.emit();
    // A copy is handed over, so m_defaults stays as it was for the next restore.
    populateUsingReport(ownCopy(m_defaults), -1);
}
