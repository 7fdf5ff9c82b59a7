/*
 * Lets the user edit the hour a day starts at, the text and colour shown for a statistic without
 * an opportunity, and the row and text colours, all held by GeneralOptions. The constructor loads
 * the stored values into controls, and from then on those controls are the only working copy.
 * btnReset puts defaults into the controls, while permitOkay writes them to GeneralOptions and
 * then compares the day start with the one recorded in the active database. Edits therefore have
 * no effect on the options until permitOkay runs.
 */
#include "Gui/Reports/Filters/wdReportingOptions.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/MessageBox.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnColorBox.h"

// The position in this list is the stored hour itself: index 0 is midnight and index 13 is "1 PM".
// Reordering or inserting entries would change the meaning of saved offsets.
const char* const wdReportingOptions::kHourLabels[24] = {
    "12 Midnight", "1 AM", "2 AM", "3 AM", "4 AM", "5 AM", "6 AM", "7 AM", "8 AM", "9 AM", "10 AM", "11 AM",
    "12 Noon",     "1 PM", "2 PM", "3 PM", "4 PM", "5 PM", "6 PM", "7 PM", "8 PM", "9 PM", "10 PM", "11 PM"};

// Only the reset button is bound here; OK and Cancel use the standard wx ids and have no entry in
// this table.
wxBEGIN_EVENT_TABLE(wdReportingOptions, WindowDialog)
    EVT_BUTTON(wdReportingOptions::ID_RESET, wdReportingOptions::btnReset)
wxEND_EVENT_TABLE()

wdReportingOptions* wdReportingOptions::open(wxWindow* parent)
{
    // The dialog is shown modeless, so the caller gets the pointer while the user is still editing
    // and can't read a result from it.
    auto* dialog = new wdReportingOptions(parent);
    dialog->Show();
    return dialog;
}

// The input controls are created before the sizers are filled, and the buttons last. wxWidgets
// takes the default tab order from creation order, so moving a creation moves its place in that
// order.
wdReportingOptions::wdReportingOptions(wxWindow* parent)
    : WindowDialog(parent, "Reporting Options", false, false, false, true, false, false)
{
    wxFont hintFont = GetFont();
    hintFont.SetPointSize(hintFont.GetPointSize() - 1);

    wxArrayString labels;
    for (const char* label : kHourLabels)
        labels.Add(label);
    m_hours = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, labels,
                             wxCB_DROPDOWN | wxCB_READONLY);
    const int offset = GeneralOptions::dayStartOffset();
    // An offset outside 0 to 23 has no entry, so the box stays unselected, a state permitOkay
    // relies on to recognise it.
    if (offset >= 0 && offset < 24)
        m_hours->SetSelection(offset);

    wxString text;
    wxColour colour;
    // Both arguments are filled by reference, so this has to come before the two controls built
    // from them.
    GeneralOptions::getInvalidValueText(text, colour);
    m_invalidText = new wxTextCtrl(this, wxID_ANY, text);
    m_invalidText->SetMinSize(wxSize(45, -1));
    m_invalidColour = new vnColorBox(this, wxID_ANY, colour);
    m_positiveText = new vnColorBox(this, wxID_ANY, GeneralOptions::stringToColor(GeneralOptions::colorPositiveText()));
    m_positiveRow = new vnColorBox(this, wxID_ANY, GeneralOptions::stringToColor(GeneralOptions::colorPositiveRow()));
    m_negativeText = new vnColorBox(this, wxID_ANY, GeneralOptions::stringToColor(GeneralOptions::colorNegativeText()));
    m_negativeRow = new vnColorBox(this, wxID_ANY, GeneralOptions::stringToColor(GeneralOptions::colorNegativeRow()));
    m_highlightRow =
        new vnColorBox(this, wxID_ANY, GeneralOptions::stringToColor(GeneralOptions::colorRowHighlight()));

    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* day = new wxStaticBoxSizer(wxVERTICAL, this);
    auto* dayRow = new wxBoxSizer(wxHORIZONTAL);
    dayRow->Add(new wxStaticText(this, wxID_ANY, "My Day Starts At:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    dayRow->Add(m_hours, 1, wxALL | wxEXPAND, 5);
    day->Add(dayRow, 0, wxEXPAND);
    auto* hint = new wxStaticText(this, wxID_ANY, "Use this if you play sessions that start before and end after midnight");
    hint->SetFont(hintFont);
    day->Add(hint, 0, wxALL, 5);
    top->Add(day, 0, wxALL | wxEXPAND, 5);

    auto* invalid = new wxStaticBoxSizer(wxHORIZONTAL, this);
    invalid->Add(new wxStaticText(this, wxID_ANY, "No Opportunity Statistic Text:"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 5);
    invalid->Add(m_invalidText, 1, wxALL | wxEXPAND, 5);
    invalid->Add(m_invalidColour, 0, wxALL | wxEXPAND, 5);
    top->Add(invalid, 0, wxALL | wxEXPAND, 5);

    auto* colours = new wxStaticBoxSizer(wxVERTICAL, this);
    // Five columns: label, box, gap, label, box. The cells fill from left to right, so each row
    // needs its spacer between the two pairs; without it the second label would land in the gap
    // column. Extra width goes to the label columns 0 and 3.
    auto* grid = new wxFlexGridSizer(5, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(3);
    const auto addPair = [&](const char* label, vnColorBox* box) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        grid->Add(box, 0, wxALL | wxEXPAND, 3);
    };
    addPair("Positive Text:", m_positiveText);
    grid->AddSpacer(20);
    addPair("Positive Rows:", m_positiveRow);
    addPair("Negative Text:", m_negativeText);
    grid->AddSpacer(20);
    addPair("Negative Rows:", m_negativeRow);
    colours->Add(grid, 1, wxEXPAND);
    top->Add(colours, 0, wxALL | wxEXPAND, 5);

    auto* highlight = new wxStaticBoxSizer(wxHORIZONTAL, this);
    highlight->Add(new wxStaticText(this, wxID_ANY, "Row Highlight Color:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    highlight->Add(m_highlightRow, 0, wxALL, 5);
    top->Add(highlight, 0, wxALL | wxEXPAND, 5);

    top->AddSpacer(5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_RESET, "Reset to Defaults"), 0, wxALL, 3);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxALL, 3);
    top->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 7);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxALL | wxEXPAND, 10);
    // Fitting needs the complete sizer tree, and centring needs the fitted size, so these come
    // last in this order.
    SetSizerAndFit(outer);
    Centre();
}

// The controls are children of the dialog, and wxWidgets deletes them with it.
wdReportingOptions::~wdReportingOptions() = default;

// Changes the controls only, so the stored options stay as they are until permitOkay runs.
void wdReportingOptions::btnReset(wxCommandEvent&)
{
    // The default is used directly as a list index, so it must stay within 0 to 23.
    m_hours->SetSelection(GeneralOptions::dayStartOffsetDefault());
    wxString text;
    wxColour colour;
    GeneralOptions::getInvalidValueTextDefault(text, colour);
    m_invalidText->SetValue(text);
    m_invalidColour->setColor(colour);
    m_positiveText->setColor(GeneralOptions::stringToColor(GeneralOptions::colorPositiveTextDefault()));
    m_positiveRow->setColor(GeneralOptions::stringToColor(GeneralOptions::colorPositiveRowDefault()));
    m_negativeText->setColor(GeneralOptions::stringToColor(GeneralOptions::colorNegativeTextDefault()));
    m_negativeRow->setColor(GeneralOptions::stringToColor(GeneralOptions::colorNegativeRowDefault()));
    m_highlightRow->setColor(GeneralOptions::stringToColor(GeneralOptions::colorRowHighlightDefault()));
}

// Stores every control's value first and checks the database afterwards. The result is true even
// when the warning appears, so a differing database doesn't stop the settings from being accepted.
bool wdReportingOptions::permitOkay()
{
    // A list without a valid selection (an edited settings file held an hour outside the
    // list) keeps the stored hour.
    const int hour = m_hours->GetSelection();
    if (hour >= 0 && hour < 24)
        GeneralOptions::dayStartOffset(hour);
    GeneralOptions::setInvalidValueText(m_invalidText->GetValue(), m_invalidColour->getColor());
    GeneralOptions::colorPositiveText(m_positiveText->getColor());
    GeneralOptions::colorPositiveRow(m_positiveRow->getColor());
    GeneralOptions::colorNegativeText(m_negativeText->getColor());
    GeneralOptions::colorNegativeRow(m_negativeRow->getColor());
    GeneralOptions::colorRowHighlight(m_highlightRow->getColor());

    ConnectionManager* connections = ConnectionManager::inst();
    const wxString recorded =
        connections->getSetting(connections->getActiveDatabase(), "general-options:day-start-offset", wxString());
    const int built = wxGetAsInt(recorded, 10, 0);
    // Compares with the option read back after the store above, so an unselected list is checked
    // with the hour kept from before. With "3" recorded and 5 AM chosen, 3 differs from 5 and the
    // warning appears, while 5 stays stored. The recorded value isn't changed here, so the warning
    // returns on later runs until the two agree.
    if (built != GeneralOptions::dayStartOffset())
        wxMessageBoxVN3("The current database has a different My Day Starts At setting.\n\nIn order to use this new "
                        "setting you must Rebuild Cache from the Database Management dialog.",
                        "Database Cache Rebuild Required", wxOK | wxICON_WARNING, this, false, wxOK, 0, "&OK",
                        "&Cancel", "&Yes", "&No");
    return true;
}
