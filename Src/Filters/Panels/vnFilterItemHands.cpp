/*
 * Implements two items that embed a control for starting hands instead of painting a line. The
 * control itself holds the choice: isActive, getSelectedString and populateFilter read the grid or
 * the range list afresh, and the base's m_active plays no part. The Omaha buttons edit the list
 * through vnHandRangeServices, which also turns the range texts into hand codes when the filter is
 * built.
 */
#include "Filters/Panels/vnFilterItemHands.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Filters/Panels/vnFilterGroup.h"
#include "Filters/Panels/vnFilterServices.h"
#include "Gui/Controls/vnReportCtrl.h"

namespace
{
// The ids connect the two buttons of the Omaha item to its event table, so the constructor and the
// table must use the same ones.
enum
{
    ID_RNG_ADD = 9416,
    ID_RNG_DEL = 9417,
};
} // namespace

wxBEGIN_EVENT_TABLE(vnFilterItemOmahaHands, vnFilterItem)
    EVT_BUTTON(ID_RNG_ADD, vnFilterItemOmahaHands::btnRngAdd)
    EVT_BUTTON(ID_RNG_DEL, vnFilterItemOmahaHands::btnRngDel)
wxEND_EVENT_TABLE()

// ---- Hold'em ---------------------------------------------------------------------------

vnFilterItemHoldemHands::vnFilterItemHoldemHands(vnFilterGroup* group)
    : vnFilterItem(group, wxString(), false)
{
    m_hands = vnHandRangeServices::inst().createHoldemGrid(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_hands, 1, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
    // The base's 30-pixel line height does not hold for the grid.
    SetSizeHints(m_hands->GetMinSize() + wxSize(6, 6));
    SetMinSize(m_hands->GetMinSize() + wxSize(6, 6));
    SetSize(m_hands->GetMinSize() + wxSize(6, 6));
}

void vnFilterItemHoldemHands::create(vnFilterGroup* group)
{
    group->addFilterItem(new vnFilterItemHoldemHands(group));
}

void vnFilterItemHoldemHands::populateFilter(Filter::group& group)
{
    Array<wxString> numbers;
    for (int index : m_hands->getArrIntSelectedDescs())
        numbers.add(wxString::Format("%d", index));
    Filter::info entry;
    entry.name = "Hole Cards - Holdem";
    // The indexes go into one parameter: hands 3 and 17 give "3,17".
    entry.params.add(vnFilterJoin(numbers, ",", false));
    entry.description = getSelectedString();
    entry.enabled = true;
    group.filters.add(entry);
}

wxString vnFilterItemHoldemHands::getSelectedString()
{
    return "Hands: " + vnFilterJoin(m_hands->getArrStringSelectedDescs(), ", ", false);
}

void vnFilterItemHoldemHands::setActive(bool active)
{
    // Deactivating clears the grid; activating does nothing, since there is no particular hand to
    // choose. No signal_activated is emitted here, unlike in the base.
    if (!active)
        m_hands->setDescs(Array<wxString>(), true);
}

bool vnFilterItemHoldemHands::isActive()
{
    return !m_hands->getArrIntSelectedDescs().isEmpty();
}

// ---- Omaha -----------------------------------------------------------------------------

vnFilterItemOmahaHands::vnFilterItemOmahaHands(vnFilterGroup* group, const wxString& game)
    : vnFilterItem(group, wxString(), false)
    , m_game(game)
{
    m_ranges = new vnReportCtrl(this, wxString(), wxID_ANY,
                                wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    // Column 0 is the store of the ranges: populateFilter and getSelectedString read its text
    // back, so it must stay the plain range text.
    m_ranges->addColumn("Range", "Range", 200, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_ranges->addColumn("%", "Percentage of Hands", 45, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_RIGHT,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_ranges->setColumnStretch(0, true);
    m_ranges->allowRowHighlight(true);
    auto* add = new wxButton(this, ID_RNG_ADD, "Add Range");
    auto* remove = new wxButton(this, ID_RNG_DEL, "Remove Range");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_ranges, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(add, 0, wxEXPAND | wxALL, 3);
    buttons->AddStretchSpacer();
    buttons->Add(remove, 0, wxEXPAND | wxALL, 3);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizerAndFit(sizer);
    // Comes after SetSizerAndFit, which sets size hints of its own from the sizer; these calls
    // make 500 by 200 the final minimum and lift the base's height limit.
    SetSize(500, 200);
    SetSizeHints(500, 200);
}

void vnFilterItemOmahaHands::create(vnFilterGroup* group, const wxString& game)
{
    group->addFilterItem(new vnFilterItemOmahaHands(group, game));
}

void vnFilterItemOmahaHands::btnRngAdd(wxCommandEvent&)
{
    vnHandRangeServices& ranges = vnHandRangeServices::inst();
    wxString range;
    // A false result leaves the list as it was.
    if (!ranges.editOmahaRange(this, wxString(), m_game, range))
        return;
    const int matching = ranges.countOmahaRange(range, m_game);
    m_ranges->addRow(m_ranges->getRowCount(), -1);
    const int row = m_ranges->getRowCount() - 1;
    m_ranges->setDataIndex(row, 0, range);
    // The share of all four-card hands: 27072 matching hands of 270725 show as "10.00%". The
    // factor 100.0 makes this a floating-point division.
    m_ranges->setDataIndex(row, 1, wxString::Format("%.2f%%", matching * 100.0 / kAllHands));
    m_ranges->setActiveRow(row, true, false, false);
    m_ranges->Refresh();
}

void vnFilterItemOmahaHands::btnRngDel(wxCommandEvent&)
{
    const int row = m_ranges->getActiveRow();
    // A negative index means no row is active, so there is nothing to remove and the user hears a
    // bell.
    if (row < 0)
    {
        wxBell();
        return;
    }
    m_ranges->removeRowIndex(row);
    // An empty grid keeps no active row of its own: clearing it leaves none.
    if (m_ranges->getRowCount() == 0)
        m_ranges->clear();
    // After a removal the first row becomes active, so repeated clicks empty the list from the
    // top; -1 stands for no row.
    m_ranges->setActiveRow(m_ranges->getRowCount() > 0 ? 0 : -1, true, false, false);
}

void vnFilterItemOmahaHands::populateFilter(Filter::group& group)
{
    wxBusyCursor busy;
    Array<wxString> texts;
    // Rows are passed on from last to first, while the description lists them in display order.
    for (int row = m_ranges->getRowCount() - 1; row >= 0; --row)
        texts.add(m_ranges->getDataIndex(row, 0));
    Array<int> codes;
    // Filled in by matchOmahaRanges along with the codes; when true, the codes are the hands to
    // leave out.
    bool negated = false;
    vnHandRangeServices::inst().matchOmahaRanges(codes, texts, m_game, negated);
    Array<wxString> numbers;
    for (int code : codes)
        numbers.add(wxString::Format("%d", code));
    Filter::info entry;
    entry.name = "_Hole Card Match";
    // Codes 5 and 9 give " IN (5,9)", or " NOT IN (5,9)" when negated. SQL does not accept an
    // empty list, so -1 takes its place when there are no codes.
    entry.params.add(wxString(negated ? " NOT" : "") + " IN (" + (numbers.isEmpty() ? "-1" : vnFilterJoin(numbers, ",", false)) +
                     ")");
    // The same numbers gameMatches uses for the item lists: 2 for "Omaha Hi", and 3 here for any
    // other game text.
    entry.params.add(m_game == "Omaha Hi" ? "2" : "3");
    entry.description = getSelectedString();
    entry.enabled = true;
    group.filters.add(entry);
}

wxString vnFilterItemOmahaHands::getSelectedString()
{
    Array<wxString> texts;
    for (int row = 0; row < m_ranges->getRowCount(); ++row)
        texts.add(m_ranges->getDataIndex(row, 0));
    return m_game + " Hand Range: " + vnFilterJoin(texts, " + ", false);
}

void vnFilterItemOmahaHands::setActive(bool active)
{
    // Removes the ranges themselves, so switching the item on again does not bring them back.
    if (!active)
        m_ranges->clear();
}

bool vnFilterItemOmahaHands::isActive()
{
    return m_ranges->getRowCount() > 0;
}
