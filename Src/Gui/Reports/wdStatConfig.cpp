/*
 * Edits an ordered list of statistics, either for a graph or for its information box. The grid is
 * the only store of the result: the tree appends rows, activating a row removes it, and the caller
 * reads the columns back with getStats. For graphs, the option controls write into the active row,
 * while lstChange copies a newly active row back into the controls. Rows are addressed in two ways
 * that must not be mixed: setData takes a row id, getDataIndex a position. The two agree after
 * construction but can drift apart once rows are removed.
 */
#include "Gui/Reports/wdStatConfig.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/Controls/vnVideoPanel.h"

// These texts are the stored state of a flag as well as its picture: lstChange compares cells with
// kOn, and getStats hands them out unchanged for the flag columns.
const char* const wdStatConfig::kOn = "{IMG:Icons/check_nb_on.png}";
const char* const wdStatConfig::kOff = "{IMG:Icons/check_nb_off.png}";

wxBEGIN_EVENT_TABLE(wdStatConfig, WindowDialog)
    EVT_BUTTON(wdStatConfig::ID_DEFAULTS, wdStatConfig::btnDefaults)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, wdStatConfig::lstItemActivate)
    EVT_CHECKBOX(wdStatConfig::ID_UNIQUE_Y, wdStatConfig::chkUniqueYAxis)
    EVT_CHECKBOX(wdStatConfig::ID_SUM, wdStatConfig::chkSum)
    EVT_CHECKBOX(wdStatConfig::ID_MA, wdStatConfig::chkMA)
    EVT_CHECKBOX(wdStatConfig::ID_TRAILS, wdStatConfig::chkMATrails)
    EVT_BUTTON(wdStatConfig::ID_MOVE_UP, wdStatConfig::btnMoveUp)
    EVT_BUTTON(wdStatConfig::ID_MOVE_DOWN, wdStatConfig::btnMoveDn)
    EVT_TEXT(wdStatConfig::ID_UNITS, wdStatConfig::charEntry)
wxEND_EVENT_TABLE()

namespace
{
const char* flagCell(bool on) { return on ? wdStatConfig::kOn : wdStatConfig::kOff; }
} // namespace

// An empty chosen list is replaced by the defaults. The unnamed string parameter is not used. The
// option arrays are matched to the chosen statistics by position.
wdStatConfig::wdStatConfig(wxWindow* parent, const wxString& section, info_stat_e kind, Array<wxString> chosen,
                           const Array<wxString>& defaults, const wxString& xAxis, const wxString&,
                           const Array<wxString>& units, const Array<bool>& trails, const Array<bool>& sums,
                           const Array<bool>& uniqueAxes)
    : WindowDialog(parent,
                   wxString("Configure Graph ") + (kind == info_stat_graph ? "Display" : "Information Box") + " Stats",
                   true, false, false, true, false, false)
    , m_kind(kind)
{
    wxBusyCursor busy;
    chosen.makePrivate();
    for (int i = 0; i < defaults.getCount(); ++i)
        m_defaults.add(defaults[i]);
    const bool graphKind = kind == info_stat_graph;

    wxBitmap up = BitmapManager::inst().getBitmap("Icons/arrow_up.png");
    wxBitmap down = BitmapManager::inst().getBitmap("Icons/arrow_down.png");

    m_panel = new vnVideoPanel(this, -1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxString());
    m_grid = new vnReportCtrl(m_panel, "", ID_GRID,
                              wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_slots.addSlot(m_grid->sigRowChanged.connect(
        new SlotT_MemFunc<wdStatConfig, int>(&m_grid->sigRowChanged, this, &wdStatConfig::lstChange)));

    Array<wxString> excluded;
    wxStaticText* note = nullptr;
    const auto column = [this](const char* name, const char* tip, int width) {
        m_grid->addColumn(name, tip, width, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                          vnReportCtrl::ALIGN_CENTER, false);
    };
    if (graphKind)
    {
        // The order of these calls fixes the column numbers used throughout: 0 name, 1 unique
        // axis, 2 sum, 3 moving average units, 4 trails. The information box has column 0 only.
        column("Graph Stats", "Statistics displayed in the graph (double-click stat to remove it)", 120);
        column("Y", "Graph on a unique Y-Axis", 30);
        column("Sum", "Sum results with earlier results", 30);
        column("MA Units", "Graph the average of X past units for data smoothing.", 60);
        column("Trails", "Display trailing units in moving average.", 50);
        note = new wxStaticText(m_panel, wxID_ANY, "Some stats cannot be displayed in every graph type",
                                wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
        wxFont font = note->GetFont();
        font.SetStyle(wxFONTSTYLE_ITALIC);
        note->SetFont(font);
    }
    else
    {
        column("Info Box Stats", "Statistics displayed in the information box (double-click stat to remove it)", 250);
        // The excluded names only go to the tree. Statistics already in the chosen or default list
        // are put into the grid even if they are named here.
        if (section.Contains("Tournament"))
        {
            for (const char* name : {"Chips Won", "BB Won", "VPIP", "WSD", "WTSD", "PFR", "Hands", "EV Allin Expected",
                                     "Real Hours Date", "Real Hours Date Summary", "Real Hours Month",
                                     "Real Hours Month Summary", "Real Hours Tournament"})
                excluded.add(name);
        }
        else
        {
            for (const char* name : {"Real Hours Month", "Real Hours Date", "Real Hours Stake"})
                excluded.add(name);
        }
    }
    m_grid->setColumnStretch(0, true);
    m_grid->drawGridLines(false);
    m_grid->allowRowHighlight(true);

    if (chosen.getCount() == 0)
        for (int i = 0; i < m_defaults.getCount(); ++i)
            chosen.add(m_defaults[i]);
    for (int i = 0; i < chosen.getCount(); ++i)
    {
        // Ids start out equal to positions and rise from top to bottom, which statSelected relies
        // on when it makes a new id.
        m_grid->addRow(i);
        m_grid->setData(i, 0, chosen[i]);
        // The units array acts as a switch: when it is empty, none of the option columns is
        // filled, even if the other arrays have entries. An information box has no such columns,
        // so its caller passes no units.
        if (units.getCount() > 0)
        {
            // Lists shorter than the chosen list leave the missing cells empty.
            if (i < units.getCount())
                m_grid->setData(i, 3, units[i]);
            if (i < trails.getCount())
                m_grid->setData(i, 4, flagCell(trails[i]));
            if (i < sums.getCount())
                m_grid->setData(i, 2, flagCell(sums[i]));
            if (i < uniqueAxes.getCount())
                m_grid->setData(i, 1, flagCell(uniqueAxes[i]));
        }
    }

    wxButton* defaultsButton = nullptr;
    if (m_defaults.getCount() > 0)
    {
        defaultsButton = new wxButton(m_panel, ID_DEFAULTS, "Use Defaults");
        m_defaultsButton = defaultsButton;
    }
    auto* moveUp = new vnImageButton(m_panel, ID_MOVE_UP, up);
    auto* moveDown = new vnImageButton(m_panel, ID_MOVE_DOWN, down);
    // Makes the buttons square, a little lower than their natural height but never under 8 pixels:
    // a height of 26 gives 22, a height of 10 gives 8 rather than 6. Equal minimum and maximum
    // sizes keep the sizer from stretching them.
    const int side = std::max(8, moveUp->GetSize().GetHeight() - 4);
    for (vnImageButton* button : {moveUp, moveDown})
    {
        button->SetMinSize(wxSize(side, side));
        button->SetMaxSize(wxSize(side, side));
    }
    moveUp->SetToolTip("Move statistic up");
    moveDown->SetToolTip("Move statistic down");

    m_tree = new vnStatList(m_panel, -1, section, xAxis == "Tournaments" || !graphKind, 14, excluded,
                            Array<wxString>(), false);
    m_slots.addSlot(m_tree->sigStatSelected.connect(
        new SlotT_MemFunc<wdStatConfig, vnStatList*, const wxString&, const wxString&>(
            &m_tree->sigStatSelected, this, &wdStatConfig::statSelected)));
    m_tree->insertTreeItem("All Stats", "Player");

    auto* ok = new wxButton(m_panel, wxID_OK, "OK");
    auto* cancel = new wxButton(m_panel, wxID_CANCEL, "Cancel");

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // Together with the proportion of the right side, this splits the width 2 to 3 for a graph,
    // whose grid has five columns, and evenly for an information box.
    top->Add(m_tree, graphKind ? 2 : 1, wxEXPAND | wxALL, 5);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(moveUp, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    buttons->Add(moveDown, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    if (defaultsButton)
        buttons->Add(defaultsButton, 0, wxALL, 1);
    right->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    if (graphKind)
    {
        // These controls exist for graphs only, which is why getMA, setUnitsText and charEntry
        // test their pointers and lstChange and statSelected test m_kind first.
        m_unique = new wxCheckBox(m_panel, ID_UNIQUE_Y, "Unique Y-Axis");
        m_sum = new wxCheckBox(m_panel, ID_SUM, "Sum Results");
        m_enable = new wxCheckBox(m_panel, ID_MA, "Enable");
        m_trails = new wxCheckBox(m_panel, ID_TRAILS, "Trails");
        m_units = new wxTextCtrl(m_panel, ID_UNITS, "0", wxDefaultPosition, wxSize(30, -1));
        auto* options = new wxBoxSizer(wxHORIZONTAL);
        auto* flags = new wxBoxSizer(wxVERTICAL);
        flags->Add(m_unique, 0, wxALL, 3);
        flags->Add(m_sum, 0, wxALL, 3);
        options->Add(flags, 0, wxALIGN_BOTTOM | wxBOTTOM, 5);
        options->AddSpacer(5);
        auto* average = new wxStaticBoxSizer(wxHORIZONTAL, m_panel, "Moving Average");
        average->Add(m_enable, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
        average->Add(new wxStaticText(m_panel, wxID_ANY, "Units:"), 0, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL |
                                                                          wxLEFT | wxRIGHT, 5);
        average->Add(m_units, 0, wxFIXED_MINSIZE | wxLEFT | wxRIGHT, 2);
        average->Add(m_trails, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
        options->Add(average, 0, wxALL, 5);
        right->Add(options, 0, 0, 0);
        right->Add(note, 0, 0, 0);
    }
    top->Add(right, graphKind ? 3 : 1, wxEXPAND | wxALL, 5);
    main->Add(top, 1, wxEXPAND | wxALL, 5);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(ok, 0, wxEXPAND | wxALL, 5);
    bottom->Add(cancel, 0, wxEXPAND | wxALL, 5);
    main->Add(bottom, 0, wxALL, 5);
    // Must come after the option controls are created: a change of row can lead to lstChange,
    // which uses them without a null check.
    if (graphKind && m_grid->getRowCount() > 0)
        m_grid->setActiveRow(0);

    m_panel->SetSizerAndFit(main);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_panel, 1, wxEXPAND);
    SetSizer(outer);
    Layout();
    Refresh();
    // Replaces the size that came from fitting the panel, and precedes the centring, which depends
    // on the final size.
    SetSize(600, 400);
    CentreOnParent(wxBOTH);
}

// The grid and the tree are child windows, destroyed by the base class only after this object's
// own members are gone. Disconnecting first keeps a late signal from calling into a half-destroyed
// dialog.
wdStatConfig::~wdStatConfig() { m_slots.disconnectAll(); }

// Returns one entry per row from top to bottom, so the results for different columns are parallel:
// entry 2 of column 0 and entry 2 of column 3 describe the same statistic. Flag columns yield kOn
// or kOff, or an empty text where the cell was never set.
Array<wxString> wdStatConfig::getStats(int column)
{
    Array<wxString> result;
    for (int row = 0; row < m_grid->getRowCount(); ++row)
        result.add(m_grid->getDataIndex(row, column));
    return result;
}

// Reads the controls, not the active row. Zero stands for no moving average and is returned for an
// information box, for an unticked "Enable" and for numbers below 1: "-5" gives 0, "12" gives 12.
int wdStatConfig::getMA()
{
    if (!m_enable || !m_enable->GetValue())
        return 0;
    const int units = wxGetAsInt(m_units->GetValue(), 10, 0);
    return units < 1 ? 0 : units;
}

// Appends the statistic picked in the tree. The search for duplicates comes before the limit, so
// picking one that is already listed does nothing, even when the graph is full. The limit does not
// apply to the information box.
void wdStatConfig::statSelected(vnStatList*, const wxString&, const wxString& stat)
{
    const int count = m_grid->getRowCount();
    for (int row = 0; row < count; ++row)
        if (m_grid->getDataIndex(row, 0) == stat)
            return;
    if (m_kind == info_stat_graph && count >= kMaxGraphStats)
    {
        wxMessageBoxVN3("Maximum graph stats reached. Please remove stats first if you need to add new stats.",
                        "Maximum Stats", wxOK | wxICON_WARNING, this, false, wxOK, 0, "", "", "", "");
        return;
    }
    // With rows in the order they were added, the last one has the highest id, so one more is
    // unused: ids 0, 2, 5 lead to 6. An empty grid starts at 1. Using the row count instead could
    // collide after a removal, as 3 rows with ids 0, 2, 3 show.
    const int last = count == 0 ? 0 : m_grid->getRowID(count - 1);
    const int id = last + 1;
    m_grid->addRow(id);
    m_grid->setData(id, 0, stat);
    if (m_kind == info_stat_graph)
    {
        // A new row takes over whatever the controls show, so the options of the previous
        // statistic carry on to the next one.
        m_grid->setData(id, 3, wxString::Format("%d", getMA()));
        m_grid->setData(id, 1, flagCell(m_unique->GetValue()));
        m_grid->setData(id, 2, flagCell(m_sum->GetValue()));
        m_grid->setData(id, 4, flagCell(m_trails->GetValue()));
    }
    // Activated only after the cells are filled, because lstChange reads them; empty cells would
    // clear the controls.
    m_grid->setActiveRowID(id);
    m_grid->Refresh();
}

// Takes a position, not an id. Setting the check boxes from code sends no event, so the flags are
// not written back to the grid.
void wdStatConfig::lstChange(int row)
{
    if (m_kind != info_stat_graph || row < 0 || row >= m_grid->getRowCount())
        return;
    m_sum->SetValue(m_grid->getDataIndex(row, 2) == kOn);
    m_unique->SetValue(m_grid->getDataIndex(row, 1) == kOn);
    m_trails->SetValue(m_grid->getDataIndex(row, 4) == kOn);
    const wxString units = m_grid->getDataIndex(row, 3);
    // Unlike the check boxes, a text control reports SetValue as a text change, so charEntry runs
    // within this call, while "Enable" still shows its earlier state.
    m_units->SetValue(units);
    // "Enable" has no column of its own; it is on when the units are above zero.
    m_enable->SetValue(wxGetAsInt(units, 10, 0) > 0);
}

void wdStatConfig::removeRowAt(int row)
{
    if (row < 0 || row >= m_grid->getRowCount())
        return;
    m_grid->removeRowIndex(row);
    m_grid->Refresh();
}

// Rebuilds the grid from rows whose cells are joined by "|" in column order. Rows starting with
// "_" are left out but still use up their number: "A", "_B", "C" become ids 0 and 2 at positions 0
// and 1. The active argument is a position in the finished grid, and one out of range selects
// nothing. Freeze and Thaw must stay paired, so no return may be put between them.
void wdStatConfig::populateUsingReport(const Array<wxString>& rows, int active)
{
    m_grid->Freeze();
    m_grid->clear();
    for (int i = 0; i < rows.getCount(); ++i)
    {
        if (rows[i].StartsWith("_"))
            continue;
        m_grid->addRow(i);
        const wxStringArray fields = wxTokenize(rows[i], "|", true);
        for (int j = 0; j < fields.getCount(); ++j)
            m_grid->setData(i, j, fields[j]);
    }
    if (active >= 0 && active < m_grid->getRowCount())
        m_grid->setActiveRow(active);
    m_grid->Refresh();
    m_grid->Thaw();
}

// Moves the active row by encoding all rows as text, reordering the texts and rebuilding the grid,
// which also renumbers the ids. A cell must not contain "|", since that would shift the cells
// after it. With no active row, or at the end of the list, it only beeps.
void wdStatConfig::moveActive(bool up)
{
    const int active = m_grid->getActiveRow();
    const int count = m_grid->getRowCount();
    if (active < 0 || (up && active == 0) || (!up && active >= count - 1))
    {
        wxBell();
        return;
    }
    Array<wxString> rows;
    const int columns = m_grid->getColumnCount();
    for (int row = 0; row < count; ++row)
    {
        wxString encoded;
        for (int column = 0; column < columns; ++column)
            encoded += (column ? "|" : "") + m_grid->getDataIndex(row, column);
        rows.add(encoded);
    }
    const wxString moved = rows[active];
    // Removing first makes the target index right in both directions. From A, B, C, moving B up
    // leaves A, C and inserts at 0 for B, A, C; moving B down inserts at 2 for A, C, B.
    rows.removeAt(active);
    const int target = up ? active - 1 : active + 1;
    rows.insert(moved, target);
    populateUsingReport(rows, target);
}

// Replaces all rows at once. Only the names are set; an empty flag cell counts as off in
// lstChange.
void wdStatConfig::useDefaults()
{
    m_grid->clear();
    for (int i = 0; i < m_defaults.getCount(); ++i)
    {
        m_grid->addRow(i);
        m_grid->setData(i, 0, m_defaults[i]);
    }
    m_grid->Refresh();
}

// Has the effect of typing: the text event leads to charEntry, which stores the number in the
// active row if "Enable" is ticked.
void wdStatConfig::setUnitsText(const wxString& text)
{
    if (m_units)
        m_units->SetValue(text);
}

// Without an active row the grid stays as it is, but the check box keeps its new state and so sets
// the option for the next statistic added.
void wdStatConfig::setFlagCell(int column, bool on)
{
    const int id = m_grid->getActiveRowID();
    if (id < 0 || m_grid->getActiveRow() < 0)
        return;
    m_grid->setData(id, column, flagCell(on));
    m_grid->Refresh();
}

void wdStatConfig::btnDefaults(wxCommandEvent&) { useDefaults(); }

void wdStatConfig::lstItemActivate(wxListEvent& event)
{
    // The table entry accepts list events of any id, so those that match the grid neither by
    // object nor by id are dropped here. The event's index is a position, as removeRowAt expects.
    if (event.GetEventObject() != m_grid && event.GetId() != ID_GRID)
        return;
    removeRowAt(static_cast<int>(event.GetIndex()));
}

void wdStatConfig::chkUniqueYAxis(wxCommandEvent&) { setFlagCell(1, m_unique->GetValue()); }
void wdStatConfig::chkSum(wxCommandEvent&) { setFlagCell(2, m_sum->GetValue()); }
void wdStatConfig::chkMATrails(wxCommandEvent&) { setFlagCell(4, m_trails->GetValue()); }

// Unticking stores "0" but leaves the number in the text field, so ticking again brings it back:
// 20, then 0, then 20.
void wdStatConfig::chkMA(wxCommandEvent&)
{
    const int id = m_grid->getActiveRowID();
    if (m_grid->getActiveRow() < 0)
        return;
    m_grid->setData(id, 3, m_enable->GetValue() ? m_units->GetValue() : wxString("0"));
    m_grid->Refresh();
}

void wdStatConfig::btnMoveUp(wxCommandEvent&) { moveActive(true); }
void wdStatConfig::btnMoveDn(wxCommandEvent&) { moveActive(false); }

// Runs on each change of the text, so typing "15" stores 1 and then 15. While "Enable" is off the
// row keeps its value, and chkMA picks up the text once it is ticked.
void wdStatConfig::charEntry(wxCommandEvent& event)
{
    event.Skip();
    if (!m_enable || !m_enable->GetValue() || m_grid->getActiveRow() < 0)
        return;
    m_grid->setData(m_grid->getActiveRowID(), 3, wxString::Format("%d", wxGetAsInt(m_units->GetValue(), 10, 0)));
    m_grid->Refresh();
}
