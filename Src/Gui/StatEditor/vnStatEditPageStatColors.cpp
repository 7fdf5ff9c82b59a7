/*
 * Edits an ordered list of colour conditions whose only storage here is the grid: setColors writes
 * the list into rows, the page edits the active row, and getColors reads the rows back in order.
 * Each row keeps its real values in the sort data, while the visible text of the colour and check
 * columns is only markup. writeRow defines that layout, and getColors and colorFromRow must read
 * it the same way. The StatManager is asked only to validate conditions and is never written to.
 * Moving or saving a row sets suppressChangeCheck around the selection change, so that the page
 * does not report unsaved edits in between.
 */
#include "Gui/StatEditor/vnStatEditPageStatColors.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "Database/Expressions/QE_Token.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/StatEditor/StatEditorSupport.h"
#include "Gui/StatEditor/StatEditorText.h"
#include "Gui/StatEditor/vnStatExpression.h"

using StatEditorSupport::box;

namespace
{
// The arrow of a move button; drawn here when the image folder has none.
wxBitmap arrowBitmap(const wxString& name, bool up)
{
    wxBitmap bitmap = BitmapManager::inst().getBitmap(name);
    if (bitmap.IsOk())
        return bitmap;
    wxBitmap drawn(16, 16);
    wxMemoryDC dc(drawn);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint upPoints[] = {wxPoint(8, 3), wxPoint(14, 12), wxPoint(2, 12)};
    const wxPoint downPoints[] = {wxPoint(2, 4), wxPoint(14, 4), wxPoint(8, 13)};
    dc.DrawPolygon(3, up ? upPoints : downPoints);
    // The bitmap has to be released from the drawing context before it is returned and used
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return drawn;
}
} // namespace

vnStatEditPageStatColorContainer::vnStatEditPageStatColorContainer(wxWindow* parent, int id, StatManager* stats,
                                                                   const wxString& gameType,
                                                                   const wxString& sectionType,
                                                                   const wxString& itemType)
    : vnStatEditPageContainer(parent, id, stats, gameType, sectionType, itemType)
{
}

// The base class sets up first; the rest adapts its controls to a compact layout. There is no
// protection or duplication for colour conditions, so those two controls are put out of sight but
// still exist behind the base class's pointers.
void vnStatEditPageStatColorContainer::init(vnStatEditPage* newPage)
{
    vnStatEditPageContainer::init(newPage);
    // With minimum, maximum and current size all zero, the sizer cannot give the check box any
    // room.
    chkProtected->SetMinSize(wxSize(0, 0));
    chkProtected->SetMaxSize(wxSize(0, 0));
    chkProtected->SetSize(0, 0);
    btnDuplicateItem->Hide();
    btnDuplicateItem->Enable(false);
    for (vnSignalButton* button : {btnNewItem, btnSaveItem, btnDeleteItem})
        button->SetWindowStyleFlag(button->GetWindowStyleFlag() | wxBU_EXACTFIT);

    m_up = new vnImageButton(this, ID_UP, arrowBitmap("Icons/arrow_up.png", true), false);
    m_up->SetToolTip("Move condition up");
    m_down = new vnImageButton(this, ID_DOWN, arrowBitmap("Icons/arrow_down.png", false), false);
    m_down->SetToolTip("Move condition down");
    // Both arrows share one handler, which tells them apart by the id.
    slots.addSlot(StatEditorSupport::connect(m_up->signalClicked, static_cast<vnStatEditPageStatColorContainer*>(this),
                                             &vnStatEditPageStatColorContainer::btnUpOrDown));
    slots.addSlot(StatEditorSupport::connect(m_down->signalClicked,
                                             static_cast<vnStatEditPageStatColorContainer*>(this),
                                             &vnStatEditPageStatColorContainer::btnUpOrDown));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 3);
    wxBoxSizer* arrows = new wxBoxSizer(wxVERTICAL);
    arrows->Add(m_up, 0, wxALL, 2);
    arrows->Add(m_down, 0, wxALL, 2);
    top->Add(arrows, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(top, 3, wxEXPAND);
    if (page)
        sizer->Add(page, 2, wxEXPAND | wxALL, 3);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxStaticText(this, wxID_ANY, "Color Options:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->Add(chkProtected, 0, 0);
    for (vnSignalButton* button : {btnNewItem, btnSaveItem, btnDeleteItem})
        buttons->Add(button, 0, wxEXPAND | wxALL, 3);
    buttons->Add(btnDuplicateItem, 0, 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxBOTTOM, 5);
    SetSizer(sizer);
    updateControlState();
}

// Save, Delete and the page's fields depend on an active row. New and the arrows stay enabled
// throughout, since btnUpOrDown itself ignores a move that is not possible.
void vnStatEditPageStatColorContainer::updateControlState()
{
    const bool active = rowActive();
    btnSaveItem->Enable(active);
    btnDeleteItem->Enable(active);
    btnNewItem->Enable(true);
    // The arrows are created in init, after the base class's own init; the checks allow for a call
    // before that.
    if (m_up)
        m_up->Enable(true);
    if (m_down)
        m_down->Enable(true);
    btnDuplicateItem->Hide();
    if (auto* colors = dynamic_cast<vnStatEditPageStatColors*>(page))
        colors->enableControls(active);
}

// Moves the active condition by swapping its cells with the neighbouring row and then letting the
// selection follow it.
void vnStatEditPageStatColorContainer::btnUpOrDown(int id)
{
    const int row = grid->getActiveRow();
    const int count = grid->getRowCount();
    if (row < 0 || count == 0)
        return;
    // With three rows, moving row 0 up gives -1 and moving row 2 down gives 3; both are out of
    // range and nothing happens. Moving row 1 up swaps it with row 0.
    const int other = id == ID_UP ? row - 1 : row + 1;
    if (other < 0 || other >= count)
        return;
    // Text and sort value travel together, because the real colour and flags sit in the sort
    // value. Both are copied out first, as the next call overwrites them.
    for (int column = 0; column < grid->getColumnCount(); ++column)
    {
        const wxString text = grid->getDataIndex(row, column);
        const wxString sort = grid->getSortDataIndex(row, column);
        grid->setDataIndex(row, column, grid->getDataIndex(other, column), grid->getSortDataIndex(other, column),
                           wxString());
        grid->setDataIndex(other, column, text, sort, wxString());
    }
    auto* colors = dynamic_cast<vnStatEditPageStatColors*>(page);
    // After the swap the old active row holds the neighbour's values while the fields still show
    // the moved condition. Without the flag, hasChangedCurrentItem would take that difference for
    // an unsaved edit.
    if (colors)
        colors->suppressChangeCheck = true;
    grid->setActiveRow(other, true, false, true);
    if (colors)
        colors->suppressChangeCheck = false;
    grid->Refresh();
    // The order of the rows is part of what getColors returns, so a move counts as a modification.
    if (page)
        sigPageModified.emit(*page);
}

// Reads the grid only: edits still in the page's fields are missing until saveCurrentItem has
// written them to a row. An empty grid gives an empty list.
Array<StatManager::st_color> vnStatEditPageStatColorContainer::getColors()
{
    Array<StatManager::st_color> colors;
    for (int row = 0; row < grid->getRowCount(); ++row)
    {
        StatManager::st_color color;
        color.m_condition = grid->getDataIndex(row, 0);
        // The sort value holds the packed colour as a decimal number; the visible text is only the
        // sample markup.
        color.m_color = StatEditorText::unpackColour(wxGetAsInt(grid->getSortDataIndex(row, 3), 10, 0));
        color.m_hud = grid->getSortDataIndex(row, 4) == "true";
        color.m_tracker = grid->getSortDataIndex(row, 5) == "true";
        colors.add(color);
    }
    return colors;
}

// Replaces the whole list. The fields are emptied first, so nothing of the previous list's
// condition or flags stays on show.
void vnStatEditPageStatColorContainer::setColors(Array<StatManager::st_color> colors)
{
    if (auto* colorPage = dynamic_cast<vnStatEditPageStatColors*>(page))
    {
        colorPage->getConditionCtrl()->setExpression(wxString());
        colorPage->getHudCtrl()->SetValue(false);
        colorPage->getTrackerCtrl()->SetValue(false);
    }
    grid->clear();
    grid->setRowCount(colors.getCount());
    for (int i = 0; i < colors.getCount(); ++i)
        vnStatEditPageStatColors::writeRow(grid, i, colors[i]);
    // Numbering goes on after the loaded rows: three colours fill rows 0 to 2 and the next id is
    // 3.
    nextRowId = grid->getRowCount();
    // No row is selected after loading, and updateControlState then sets the buttons and fields to
    // match.
    grid->setActiveRow(-1, false, false, true);
    grid->Refresh();
    updateControlState();
}

vnStatEditPageStatColors::vnStatEditPageStatColors(wxWindow* parent, StatManager* stats, const wxString& gameType,
                                                   const wxString& sectionType)
    : vnStatEditPage(parent, gameType, sectionType)
    , m_stats(stats)
{
    m_condition = new vnStatExpression(this, stats, "Condition Expression:", wxString(), this,
                                       &vnStatEditPageStatColors::validate, 60);
    m_condition->setSection(sectionKey());
    m_enableLabel = new wxStaticText(this, wxID_ANY, "Enable For:");
    m_hud = new wxCheckBox(this, wxID_ANY, "&HUD");
    m_tracker = new wxCheckBox(this, wxID_ANY, "&Tracker");
    m_colorLabel = new wxStaticText(this, wxID_ANY, "Color:");
    m_color = new vnColorBox(this, wxID_ANY, wxColour(0, 0, 0));
    m_color->SetMinSize(wxSize(40, 20));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_condition, 1, wxEXPAND | wxALL, 2);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_enableLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(m_hud, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(m_tracker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->AddStretchSpacer(1);
    row->Add(m_colorLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(m_color, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    sizer->Add(row, 0, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
}

void vnStatEditPageStatColors::enableControls(bool on)
{
    m_condition->Enable(on);
    for (wxWindow* window : std::initializer_list<wxWindow*>{m_hud, m_tracker, m_color, m_enableLabel, m_colorLabel})
        window->Enable(on);
}

// Sets up columns but no rows; those come from setColors. Every call appends three more columns,
// so it is meant to run once per grid. writeRow expects the appended ones at 3, 4 and 5, which
// needs a grid that already has three.
void vnStatEditPageStatColors::populateItems(vnReportCtrl* grid)
{
    grid->setColumnName(0, "Condition");
    grid->setColumnStretch(0, true);
    for (const char* name : {"Color", "HUD", "Tracker"})
        grid->addColumn(name, wxString(), 60, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                    vnReportCtrl::ALIGN_CENTER, false);
    // Kept because hasChangedCurrentItem gets no grid argument. Until it is set, that method
    // reports no change and colorFromRow gives a default colour.
    m_grid = grid;
}

// The one place that turns a colour condition into cells, used both for loading a list and for
// saving the fields. A change of column or format here has to be matched in getColors and
// colorFromRow.
void vnStatEditPageStatColors::writeRow(vnReportCtrl* grid, int row, const StatManager::st_color& color)
{
    grid->setDataIndex(row, 0, color.m_condition, color.m_condition, wxString());
    grid->setDataIndex(row, 1, "true", "true", wxString());
    const wxColour& c = color.m_color;
    // An invalid colour is shown as a black sample, since its components must not be read. The
    // packed value below is still made from the colour itself, not from this fallback.
    const int red = c.IsOk() ? c.Red() : 0;
    const int green = c.IsOk() ? c.Green() : 0;
    const int blue = c.IsOk() ? c.Blue() : 0;
    // Pure red, 255, 0, 0, becomes "{CLR:ff0000}Sample".
    grid->setDataIndex(row, 3, wxString::Format("{CLR:%02x%02x%02x}Sample", red, green, blue),
                       wxString::Format("%d", StatEditorText::packColour(c)), wxString());
    // The icon is for display only; reading back compares the sort value with "true".
    grid->setDataIndex(row, 4, color.m_hud ? "{IMG:Icons/check_nb_on.png}" : "", color.m_hud ? "true" : "false",
                       wxString());
    grid->setDataIndex(row, 5, color.m_tracker ? "{IMG:Icons/check_nb_on.png}" : "",
                       color.m_tracker ? "true" : "false", wxString());
}

void vnStatEditPageStatColors::resetItem()
{
    m_condition->setExpression(wxString());
    m_hud->SetValue(false);
    m_tracker->SetValue(false);
    m_color->setColor(wxColour(0, 0, 0));
}

bool vnStatEditPageStatColors::newItem(int)
{
    resetItem();
    return true;
}

// Conditions cannot be duplicated; the container hides the button as well.
bool vnStatEditPageStatColors::duplicateItem()
{
    return false;
}

// Only empties the fields; the grid row is not touched here.
bool vnStatEditPageStatColors::deleteItem()
{
    resetItem();
    return true;
}

// The result is reset first, so a missing grid or a row out of range yields a default condition
// rather than the caller's old values.
void vnStatEditPageStatColors::colorFromRow(int row, StatManager::st_color& color) const
{
    color = StatManager::st_color();
    if (!m_grid || row < 0 || row >= m_grid->getRowCount())
        return;
    color.m_condition = m_grid->getDataIndex(row, 0);
    color.m_color = StatEditorText::unpackColour(wxGetAsInt(m_grid->getSortDataIndex(row, 3), 10, 0));
    color.m_hud = m_grid->getSortDataIndex(row, 4) == "true";
    color.m_tracker = m_grid->getSortDataIndex(row, 5) == "true";
}

// Reads through m_grid, not the grid passed in, so populateItems must have run. The protected flag
// is left as the caller set it.
bool vnStatEditPageStatColors::loadItem(vnReportCtrl*, int row, bool&)
{
    StatManager::st_color color;
    colorFromRow(row, color);
    m_condition->setExpression(color.m_condition);
    m_color->setColor(color.m_color);
    m_hud->SetValue(color.m_hud);
    m_tracker->SetValue(color.m_tracker);
    return true;
}

bool vnStatEditPageStatColors::saveCurrentItem(vnReportCtrl* grid, bool, bool)
{
    // validateCurrentItem lets an empty condition pass, so this is where it is stopped.
    if (m_condition->getExpression().empty())
    {
        box("Please specify an expression for this color condition before saving.", "Empty expression",
            wxOK | wxICON_ERROR, this);
        return false;
    }
    StatManager::st_color color;
    color.m_condition = m_condition->getExpression();
    color.m_hud = m_hud->GetValue();
    color.m_tracker = m_tracker->GetValue();
    color.m_color = m_color->getColor();
    // Without an active row the condition is appended: with two rows and none active, a row is
    // added at 2, the count becomes 3 and the target is 2. An empty grid gives target 0.
    int target = grid->getRowCount() > 0 ? grid->getActiveRow() : -1;
    if (target < 0)
    {
        grid->addRow(grid->getRowCount(), -1);
        target = grid->getRowCount() - 1;
    }
    writeRow(grid, target, color);
    // The row already holds the new values, and activating it must not raise the question of
    // unsaved changes for an item that has just been saved.
    suppressChangeCheck = true;
    grid->setActiveRow(target, true, false, true);
    suppressChangeCheck = false;
    grid->Refresh();
    return true;
}

bool vnStatEditPageStatColors::hasChangedCurrentItem()
{
    // Without an active row there is nothing to compare the fields with, so whatever they contain
    // does not count as a change.
    if (suppressChangeCheck || !m_grid || m_grid->getRowCount() == 0 || m_grid->getActiveRow() < 0)
        return false;
    StatManager::st_color color;
    colorFromRow(m_grid->getActiveRow(), color);
    const wxColour shown = m_color->getColor();
    const wxColour& stored = color.m_color;
    // Two invalid colours are equal, and a valid and an invalid one differ. Components are read
    // only when both are valid, and a difference in alpha alone is enough to count as a change.
    const bool sameColour = shown.IsOk() == stored.IsOk() &&
                            (!shown.IsOk() || (shown.Red() == stored.Red() && shown.Green() == stored.Green() &&
                                               shown.Blue() == stored.Blue() && shown.Alpha() == stored.Alpha()));
    return !sameColour || m_condition->getExpression() != color.m_condition || m_hud->GetValue() != color.m_hud ||
           m_tracker->GetValue() != color.m_tracker;
}

bool vnStatEditPageStatColors::validateCurrentItem(bool showSuccess, bool&) const
{
    const wxString condition = m_condition->getExpression();
    // An empty condition passes without a message, even when success is to be shown.
    if (condition.empty())
        return true;
    const wxString section = sectionKey();
    if (!m_stats->validVariableExpr(section, condition, nullptr, true))
    {
        box("Color condition expression is NOT valid!", "Invalid Expression", wxOK | wxICON_ERROR, this);
        return false;
    }
    // A valid expression is not enough: one that yields a number is refused, because a condition
    // has to be true or false.
    if (!m_stats->variableExprReturns(section, condition, QE_Token::TYPE_BOOL))
    {
        box("Color condition expression must evaluate to a boolean!", "Invalid Expression", wxOK | wxICON_ERROR,
            this);
        return false;
    }
    if (showSuccess)
        box("Color condition expression is valid.", "Valid Expression", wxOK | wxICON_INFORMATION, this);
    return true;
}

// Callback for the condition field, given the page it belongs to. Success is reported as well, so
// a check the user asks for gets an answer unless the condition is empty.
bool vnStatEditPageStatColors::validate(void* page)
{
    bool overwrite = false;
    return static_cast<vnStatEditPageStatColors*>(page)->validateCurrentItem(true, overwrite);
}
