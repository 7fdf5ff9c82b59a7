/*
 * Holds a small dialog that asks which kind of filter to edit, and the editor for the expression
 * filters. In the editor, grid row i shows m_filters[i], while m_current is the entry loaded into
 * the expression box, or -1 when the text there would become a new entry. Before another entry is
 * loaded or a new one begun, checkSave offers to keep the edited text, and save writes it to the
 * list and the grid together. Selections made by the code itself go through selectQuietly, so that
 * they don't run the handling meant for the user's clicks.
 */
#include "Gui/Reports/wdRepEditFilters.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnStaticBoxHelp.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Reports/ReportEditorDialogs.h"
#include "Gui/StatEditor/vnStatExpression.h"

// wxDialog ends itself only for its affirmative and escape buttons, so Yes and No need handlers
// that pass their id on as the dialog's result.
wxBEGIN_EVENT_TABLE(wdRepEditFiltersChoose, WindowDialog)
    EVT_BUTTON(wxID_YES, wdRepEditFiltersChoose::btnYes)
    EVT_BUTTON(wxID_NO, wdRepEditFiltersChoose::btnNo)
wxEND_EVENT_TABLE()

wdRepEditFiltersChoose::wdRepEditFiltersChoose(wxWindow* parent, bool hasSimpleFilters, bool hasExpressionFilters)
    : WindowDialog(parent, "Choose Filter Type", false, false, false, true, false, false)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Makes one framed choice with a help text and a single large button. The button's id is also
    // the dialog's answer, so the two calls below must use different ids.
    auto box = [&](const char* title, const char* help, int id, const wxString& label) {
        auto* frame = new vnStaticBoxHelp(this, title, help);
        auto* sizer = new wxStaticBoxSizer(frame, wxVERTICAL);
        sizer->Add(new wxButton(frame, id, label, wxDefaultPosition, wxSize(-1, 60)), 1, wxEXPAND | wxALL, 8);
        row->Add(sizer, 1, wxEXPAND | wxALL, 5);
    };
    box("Simple Filters",
        "This option allows you to use the Velvane filter system to filter your report.\n\nUnlike normal filtering, "
        "using this will attach the filters to your report and they will always be applied.\n\nNote: Using this will "
        "override the normal filter system.",
        wxID_YES, hasSimpleFilters ? "Edit Existing Simple Filters" : "Add New Simple Filters");
    box("Expression Filters",
        "This option allows you to use SQL and column expressions to filter your report.\n\nThis is recommended for "
        "advanced users.",
        wxID_NO, hasExpressionFilters ? "Edit Existing Expression Filters" : "Add New Expression Filters");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND | wxALL, 5);
    sizer->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER | wxALL, 5);
    SetSizerAndFit(sizer);
    Centre(wxBOTH);
}

void wdRepEditFiltersChoose::btnYes(wxCommandEvent&)
{
    EndModal(wxID_YES);
}

void wdRepEditFiltersChoose::btnNo(wxCommandEvent&)
{
    EndModal(wxID_NO);
}

// The buttons and the grid sit on a panel, not directly on the dialog; their events arrive here
// because command events travel up through the parents.
wxBEGIN_EVENT_TABLE(wdRepEditFilters, WindowDialog)
    EVT_BUTTON(wxID_OK, wdRepEditFilters::btnOK)
    EVT_BUTTON(wdRepEditFilters::ID_NEW, wdRepEditFilters::btnNew)
    EVT_BUTTON(wdRepEditFilters::ID_SAVE, wdRepEditFilters::btnSave)
    EVT_BUTTON(wdRepEditFilters::ID_REMOVE, wdRepEditFilters::btnRemove)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, wdRepEditFilters::lstChanged)
wxEND_EVENT_TABLE()

wdRepEditFilters::wdRepEditFilters(wxWindow* parent, const wxString& section, bool filterOnActivePlayer,
                                   const Array<wxString>& filters)
    : WindowDialog(parent, "Edit Report Filter", true, false, false, true, false, false)
    , m_section(section)
    , m_filters(ReportEditorDialogs::copyOf(filters))
{
    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    panel->setVideoID("216");
    panel->makePrimaryPanelOf(this, false);

    m_grid = new vnReportCtrl(panel, "RPT-ReportFilters");
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    // Created with SORT_NONE because the handlers use a grid row number directly as an index into
    // m_filters; rows in another order would lead to the wrong filter.
    m_grid->addColumn("Filters", wxString(), 380, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_expression = new vnStatExpression(panel, StatManager::inst(), "Filter Expression:", wxString(), this,
                                        &wdRepEditFilters::validateFilter,
                                        vnStatExpression::INSERT_COLUMNS | vnStatExpression::INSERT_STATS);
    m_expression->setSection(section);
    m_activePlayer = new wxCheckBox(panel, wxID_ANY, "&Filter on Active Player");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 3);
    sizer->Add(m_expression, 1, wxEXPAND | wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_activePlayer, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    row->AddStretchSpacer(1);
    row->Add(new wxButton(panel, ID_NEW, "&New"), 0, wxALL, 3);
    row->Add(new wxButton(panel, ID_SAVE, "&Save"), 0, wxALL, 3);
    row->Add(new wxButton(panel, ID_REMOVE, "&Remove"), 0, wxALL, 3);
    sizer->Add(row, 0, wxEXPAND);
    sizer->Add(new wxStaticLine(panel), 0, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(panel, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(panel, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    sizer->Add(buttons, 0, wxEXPAND);
    panel->SetSizer(sizer);
    SetSize(450, 350);
    Centre(wxBOTH);

    m_activePlayer->SetValue(filterOnActivePlayer);
    refresh();
}

bool wdRepEditFilters::getActivePlayer() const
{
    return m_activePlayer->GetValue();
}

// Raises m_quiet while the row is set, and lstChanged ignores selection events that arrive
// meanwhile. The flag is simply cleared at the end, so calls must not be nested. Row -1 stands for
// no selection.
void wdRepEditFilters::selectQuietly(int row)
{
    m_quiet = true;
    m_grid->setActiveRow(row, true, false, true);
    m_quiet = false;
}

// Rebuilds the grid from m_filters. The active row is read before clear and restored by position,
// not by text, and it is dropped when the list has become too short for it. m_current and the
// expression box are left alone.
void wdRepEditFilters::refresh()
{
    const int selected = m_grid->getActiveRow();
    m_grid->clear();
    for (int i = 0; i < m_filters.getCount(); ++i)
    {
        const int row = m_grid->addRow(i);
        m_grid->setDataIndex(row, 0, m_filters[i]);
    }
    m_grid->Refresh();
    if (selected >= 0 && selected < m_filters.getCount())
        selectQuietly(selected);
}

bool wdRepEditFilters::validateFilter(void* dialog)
{
    return static_cast<wdRepEditFilters*>(dialog)->validateFilter(true);
}

// An empty expression fails here, because an entry without a condition is not accepted into the
// list. Errors are shown whatever `show` says; it only controls the message for success.
bool wdRepEditFilters::validateFilter(bool show)
{
    const wxString expression = m_expression->getExpression();
    if (expression.empty())
    {
        ReportEditorDialogs::message("You must enter an expression", "Invalid Expression", wxOK | wxICON_ERROR, this);
        return false;
    }
    if (StatManager::inst()->validFilter(m_section, expression))
    {
        if (show)
            ReportEditorDialogs::message("Expression is valid!", "Valid Expression", wxOK | wxICON_INFORMATION, this);
        return true;
    }
    ReportEditorDialogs::message("Expression is NOT valid!", "Invalid Expression", wxOK | wxICON_ERROR, this);
    return false;
}

// Nothing changes unless the expression is valid, so a failed save leaves m_current, the list and
// the grid as they were.
bool wdRepEditFilters::save()
{
    if (!validateFilter(false))
        return false;
    // Without a current entry a new one goes at the end. With two filters and m_current at -1,
    // m_current becomes 2, the grid gets row 2 and m_filters grows to 3 with an empty placeholder,
    // which the lines below fill in.
    if (m_current < 0 || m_current >= m_filters.getCount())
    {
        m_current = m_grid->getRowCount();
        m_grid->addRow(m_current);
        m_filters.add(wxString());
        // Has to be quiet: handled as a click, this would reach checkSave, which would find the
        // placeholder different from the typed text and ask about saving in the middle of a save.
        selectQuietly(m_current);
    }
    const wxString expression = m_expression->getExpression();
    m_filters[m_current] = expression;
    m_grid->setDataIndex(m_current, 0, expression);
    m_grid->Refresh();
    return true;
}

// True means the caller may go on and replace the text. An empty box, or text equal to the current
// entry, passes without a question. After Yes the result is that of save, so an invalid expression
// holds the caller back just as Cancel does; No goes on and leaves the list unchanged.
bool wdRepEditFilters::checkSave()
{
    const wxString expression = m_expression->getExpression();
    if (expression.empty())
        return true;
    if (m_current >= 0 && m_current < m_filters.getCount() && m_filters[m_current] == expression)
        return true;
    const int answer =
        ReportEditorDialogs::message("Would you like to save the changes to the current filter?", "Save Changes?",
                                     wxYES | wxNO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES)
        return save();
    return answer == wxNO;
}

// Leaves both strings untouched, since checkSave does its own asking.
bool wdRepEditFilters::canClose(wxString&, wxString&)
{
    return checkSave();
}

void wdRepEditFilters::selectRow(int row)
{
    // The grid has already moved its selection when this runs, so a refusal has to put it back on
    // the entry that is still being edited, or on none for a new filter.
    if (!checkSave())
    {
        if (m_current < 0)
            selectQuietly(-1);
        else
            selectQuietly(m_current);
        return;
    }
    if (row < 0 || row >= m_filters.getCount())
        return;
    // Clicking the current entry again after answering No also ends up here and reloads the stored
    // text over the edits.
    m_current = row;
    m_expression->setExpression(m_filters[row]);
}

void wdRepEditFilters::lstChanged(wxListEvent& event)
{
    if (m_quiet)
        return;
    selectRow(event.GetIndex());
}

void wdRepEditFilters::btnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void wdRepEditFilters::btnNew(wxCommandEvent&)
{
    if (!checkSave())
        return;
    // With -1 here the next save appends an entry instead of overwriting the one that was loaded
    // before.
    m_current = -1;
    selectQuietly(-1);
    m_expression->setExpression(wxString());
}

void wdRepEditFilters::btnSave(wxCommandEvent&)
{
    save();
}

void wdRepEditFilters::btnRemove(wxCommandEvent&)
{
    // Takes the grid's active row, not m_current, as the entry to remove.
    const int row = m_grid->getActiveRow();
    if (row < 0 || row >= m_filters.getCount())
    {
        wxBell();
        return;
    }
    if (ReportEditorDialogs::message("Are you sure you want to remove the current filter?", "Remove Filter?",
                                     wxYES | wxNO | wxICON_QUESTION, this) != wxYES)
        return;
    m_filters.removeAt(row);
    m_expression->setExpression(wxString());
    // Removing an entry moves the later ones down: without entry 0, the former entry 1 is entry 0.
    // An index kept from before could make the next save overwrite a different filter.
    m_current = -1;
    // Comes before refresh, which would otherwise restore the same row number and so highlight the
    // filter that moved into the gap.
    selectQuietly(-1);
    refresh();
    m_expression->SetFocus();
}
