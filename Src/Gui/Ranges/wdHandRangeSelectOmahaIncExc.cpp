/*
 * Edits a whole Omaha range expression as two lists, one of included and one of excluded blocks.
 * The dialog splits the incoming text into RANGE[...] blocks, sorts them by sign into two panels,
 * and getRange joins the rows again. Each panel adds blocks through the single range dialog and
 * removes the active row by itself. The first list column is the real data, as getRange reads the
 * block text back from it; the percentage beside it is only for display.
 */
#include "Gui/Ranges/wdHandRangeSelectOmahaIncExc.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Ranges/wdHandRangeSelectOmaha.h"

// Both panels use the same button ids. That works because a button's event reaches its own parent
// panel first and is handled there, which is also why the dialog's table is empty.
wxBEGIN_EVENT_TABLE(pnlSelectRemove, wxPanel)
    EVT_BUTTON(pnlSelectRemove::ID_SELECT, pnlSelectRemove::btnSelect)
    EVT_BUTTON(pnlSelectRemove::ID_REMOVE, pnlSelectRemove::btnRemove)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(wdHandRangeSelectOmahaIncExc, WindowDialog)
wxEND_EVENT_TABLE()

pnlSelectRemove::pnlSelectRemove(wxWindow* parent, const Array<wxString>& ranges, const wxString& columnTitle,
                                 const wxString& addLabel, const wxString& game)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(450, 250), wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_game(game)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_SELECT, addLabel));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, ID_REMOVE, "Remove Range"));

    m_list = new vnReportCtrl(this, wxString(), wxID_ANY,
                              wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_list->addColumn(columnTitle, columnTitle, 205, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_CENTER, false);
    m_list->addColumn("%", "%", 45, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_RIGHT, vnReportCtrl::ALIGN_CENTER,
                      false);
    m_list->setColumnStretch(0, true);
    m_list->allowRowHighlight(true);

    if (!ranges.isEmpty())
    {
        wxBusyCursor busy;
        // The false argument asks for a figure to show at once, since this list has no timer that
        // could fill it in later.
        for (const wxString& range : ranges)
            addRange(range, wxString::Format("%.2f%%", OmahaRange::calcOverallPercent(range, m_game, false)));
        m_list->setActiveRow(0, true, false, false);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
}

pnlSelectRemove::~pnlSelectRemove() = default;

// Inserts before the given row, or appends when row is negative or past the end. With 3 rows, row
// -1 becomes 3: addRow gets -1, and the cells are then written to index 3, the new last row.
void pnlSelectRemove::addRange(const wxString& range, const wxString& share, int row)
{
    const int count = m_list->getRowCount();
    if (row < 0 || row > count)
        row = count;
    // Ids only count up and are not reused after a removal, so no two rows of a panel share one.
    m_list->addRow(m_nextId++, row == count ? -1 : row);
    m_list->setDataIndex(row, 0, range);
    m_list->setDataIndex(row, 1, share);
    m_list->Refresh();
}

void pnlSelectRemove::btnSelect(wxCommandEvent&)
{
    wdHandRangeSelectOmaha dialog(this, wxString(), m_game);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString range = dialog.getRange();
    // Runs while the dialog still exists, because its destructor may free the shared hand table.
    const double pct = OmahaRange::calcOverallPercent(range, m_game, false);
    // Leaves out a range that selects no hands; the tiny limit avoids comparing a floating point
    // value with exact zero.
    if (pct > 0.00000001)
        addRange(range, wxString::Format("%.2f%%", pct));
}

void pnlSelectRemove::btnRemove(wxCommandEvent&)
{
    const int row = m_list->getActiveRow();
    // There may be no active row, for instance in an empty list.
    if (row < 0 || row >= m_list->getRowCount())
        return;
    m_list->removeRowIndex(row);
    if (m_list->getRowCount() == 0)
        m_list->clear();
    m_list->Refresh();
}

wdHandRangeSelectOmahaIncExc::wdHandRangeSelectOmahaIncExc(wxWindow* parent, const wxString& range,
                                                           const wxString& game)
    : WindowDialog(parent, "Omaha Hand Range Selector", true, false, false, true, false, false)
    , m_game(game)
{
    wxBusyCursor busy;
    // The blocks in order, each signed by the text that follows the blocks before it.
    Array<wxString> include;
    Array<wxString> exclude;
    wxString text = range;
    // The search for "RANGE[" below depends on the spelling, so the case is settled first.
    OmahaRange::fixCases(text);
    const wxStringArray blocks = vnTokenizeBetween(text, "RANGE[", "]", false);
    wxString consumed;
    for (int i = 0; i < blocks.getCount(); ++i)
    {
        const wxString block = "RANGE[" + blocks[i] + "]";
        // Traced for RANGE[a]-RANGE[b]+RANGE[c]: the first block sees the whole text, has no minus
        // and is included. After it the rest starts with "-", so b is excluded; after
        // RANGE[a]-RANGE[b] the rest starts with "+", so c is included.
        wxString remaining = text;
        if (!consumed.IsEmpty())
        {
            const int at = text.Find(consumed);
            // If the rebuilt prefix is not found, the rest is empty and the block counts as
            // included.
            remaining = at == wxNOT_FOUND ? wxString() : text.Mid(static_cast<size_t>(at) + consumed.length());
        }
        const bool add = !remaining.StartsWith("-");
        (add ? include : exclude).add(block);
        // The sign is put back so that consumed matches the text exactly. A first block without a
        // minus has no sign in front, so none is added.
        if (i > 0 || !add)
            consumed += add ? "+" : "-";
        consumed += block;
    }

    m_include = new pnlSelectRemove(this, include, "Included Range", "Include a Range >", m_game);
    m_exclude = new pnlSelectRemove(this, exclude, "Excluded Range", "Exclude a Range >", m_game);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_OK, "&Done"), 0, wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_include, 1, wxEXPAND | wxALL, 5);
    sizer->AddSpacer(5);
    sizer->Add(m_exclude, 1, wxEXPAND | wxALL, 5);
    sizer->AddSpacer(5);
    sizer->Add(buttons, 0, wxALL, 5);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

wdHandRangeSelectOmahaIncExc::~wdHandRangeSelectOmahaIncExc()
{
    // The table is shared, so it is kept while the counter shows windows that still use it.
    if (OmahaRange::sm_equityCalculatorWindows.load() == 0)
        OmahaRange::freeMemory();
}

// Writes all included blocks joined by "+", then each excluded one with "-" in front. Includes a
// and c with exclude b give a+c-b, whatever order they were entered in.
wxString wdHandRangeSelectOmahaIncExc::getRange()
{
    wxString text;
    vnReportCtrl* inc = m_include->getList();
    for (int row = 0; row < inc->getRowCount(); ++row)
    {
        if (row > 0)
            text += "+";
        text += inc->getDataIndex(row, 0);
    }
    vnReportCtrl* exc = m_exclude->getList();
    for (int row = 0; row < exc->getRowCount(); ++row)
        text += "-" + exc->getDataIndex(row, 0);
    return text;
}

// Excluding needs something to exclude from. If only excluded rows exist, Yes adds the full range
// as a visible row and any other answer keeps the dialog open.
bool wdHandRangeSelectOmahaIncExc::permitOkay()
{
    if (m_exclude->getList()->getRowCount() > 0 && m_include->getList()->getRowCount() == 0)
    {
        const int answer = wxMessageBoxVN3(
            "Excluded ranges(s) exist without included ranges. Would you like to exclude from 100%?",
            "Invalid Range Warning", wxYES_NO | wxICON_EXCLAMATION, this, false, 0, 0, wxString(), wxString(),
            wxString(), wxString());
        if (answer != wxYES)
            return false;
        // This makes getRange start with RANGE[PCT:100] instead of a bare minus sign.
        m_include->addRange("RANGE[PCT:100]", "100%", 0);
    }
    return true;
}
