// The HUD options panel: its page bar, the General page, the rule that keeps the active
// database checked, and storing both pages into the HUD settings.
#include "Gui/Hud/vnHudConfig.h"

#include <exception>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/HudOptions.h"
#include "Core/StringFunctions.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Hud/LayoutManager.h"

// Dynamic creation through wxWidgets class information needs the default constructor defined
// below.
wxIMPLEMENT_DYNAMIC_CLASS(vnHudConfig, wxPanel);

// Only the database list reacts at once. The other fields are simply read when storeSettings runs,
// so they need no handlers in this table.
wxBEGIN_EVENT_TABLE(vnHudConfig, wxPanel)
    EVT_CHECKLISTBOX(vnHudConfig::ID_DATABASES, vnHudConfig::clbDatabases)
wxEND_EVENT_TABLE()

namespace
{
const char* const kComponent = "HudStatsConfig";

using EditSlot = Slot_4_MemFunc<vnHudConfig, vnListItems*, int, Array<wxString>&, bool&>;

// A number as the options store it: base 10, 0 for empty or unreadable text, decimals
// truncated and thousands separators dropped.
int number(const wxString& text)
{
    return wxGetAsInt(text, 10, 0);
}

// Nothing validates the text while the user types. An emptied field reads as 0, which the labels
// of the last-hands and last-weeks filters define as "all".
int number(wxTextCtrl* field)
{
    return number(field->GetValue());
}

wxString formatInt(int value)
{
    return wxString::Format("%d", value);
}

// Fixes the button captions in one place. The opt-out stays off by default; only the question
// about the last-hands filter in storeSettings turns it on, with wxYES as its result.
int messageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
               bool allowOptOut = false, int optOutResult = wxOK)
{
    return wxMessageBoxVN3(message, caption, style, parent, allowOptOut, optOutResult, 0, "&OK", "&Cancel", "&Yes",
                           "&No");
}

// Turns parallel columns into rows. The first column sets the number of rows, and a shorter one
// leaves its cells empty: the columns {2, 4} and {3} give the rows "2", "3" and "4", "". No
// columns at all give no rows.
void fillRanges(vnListItems* list, const Array<Array<int>>& columns)
{
    const int rows = columns.isEmpty() ? 0 : columns[0].getCount();
    for (int row = 0; row < rows; ++row)
    {
        Array<wxString> cells;
        for (const Array<int>& column : columns)
            cells.add(row < column.getCount() ? formatInt(column[row]) : wxString());
        list->setItem(-1, cells, false);
    }
}

// Every row's cell of that column, read as a number.
Array<int> columnNumbers(vnListItems* list, int column)
{
    // A row without that cell counts as 0 instead of being skipped. Every column therefore yields
    // one number per row, and the arrays handed to the settings stay parallel.
    Array<int> values;
    for (int row = 0; row < list->getItemCount(); ++row)
    {
        const Array<wxString> cells = list->getItem(row);
        values.add(column < cells.getCount() ? number(cells[column]) : 0);
    }
    return values;
}
}

vnHudConfig::vnHudConfig() = default;

vnHudConfig::vnHudConfig(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel")
{
}

// The slots are disconnected first, so no edit signal of the two lists can call into a panel that
// is being destroyed. The array holds only pointers to the combo boxes; the boxes are child
// windows, which wxWidgets deletes with their page.
vnHudConfig::~vnHudConfig()
{
    m_slots.disconnectAll();
    tourneyStackCombos.release();
}

// Must be called after construction and before apply, because storeSettings reads the controls of
// both pages without checking that they exist.
void vnHudConfig::init()
{
    pageBar = new vnButtonBar(this, wxID_ANY, wxString(), false, 8192, 2048, false, false);
    // The panel joins the page bar while still empty and is returned to be filled by initGeneral
    // or initAdvanced.
    auto page = [this](const wxString& title) {
        auto* panel = new wxPanel(pageBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                                  "panel");
        pageBar->addPage(title, panel, false);
        return panel;
    };
    initGeneral(page("General"));
    initAdvanced(page("Advanced"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pageBar, 1, wxEXPAND);
    SetSizer(sizer);
}

wxString vnHudConfig::stackText(const wxString& text)
{
    wxString shown = text;
    shown.Replace("-1", wxString::FromUTF8("\xE2\x88\x9E"));
    shown.Replace(".00", "");
    shown.Replace(".99", "");
    return shown;
}

// Creates the controls with their stored values first and arranges them in sizers at the end. Each
// static box is created before the controls shown inside it, as wxWidgets expects when box and
// controls are siblings. A control added here also needs its line in storeSettings, or its changes
// are not kept.
void vnHudConfig::initGeneral(wxPanel* page)
{
    // Mucked cards.
    auto* muckedBox = new wxStaticBoxSizer(wxVERTICAL, page, "Mucked Cards");
    muckedCardsDisplayCheck = new wxCheckBox(page, wxID_ANY, "&Display");
    auto* showFor = new wxStaticText(page, wxID_ANY, "Show for");
    auto* seconds = new wxStaticText(page, wxID_ANY, "seconds");
    muckedCardsLengthField = new wxTextCtrl(page, wxID_ANY, formatInt(HudOptions::muckedCardsLength()));
    // With minimum and maximum both set to the initial size, the field keeps its width whatever
    // the sizer would give it.
    const wxSize lengthSize = muckedCardsLengthField->GetSize();
    muckedCardsLengthField->SetMinSize(lengthSize);
    muckedCardsLengthField->SetMaxSize(lengthSize);
    muckedCardsDisplayCheck->SetValue(HudOptions::muckedCardsDisplay());

    auto* opacity = new wxStaticText(page, wxID_ANY, "Opacity:");
    auto* solid = new wxStaticText(page, wxID_ANY, "Solid");
    auto* clear = new wxStaticText(page, wxID_ANY, "Clear");
    // The slider runs from 0 to 100 between the labels "Solid" and "Clear", so the stored value is
    // a translucency: 0 is solid and 100 is clear, although the row is labelled "Opacity".
    muckedCardsSlider = new wxSlider(page, wxID_ANY, HudOptions::muckedCardsTranslucency(), 0, 100);
    showEquityCheck = new wxCheckBox(page, wxID_ANY, "Show Equity Percentages");
    showEquityCheck->SetValue(HudOptions::showEquityPercentages());

    // Filters.
    auto* filtersBox = new wxStaticBoxSizer(wxVERTICAL, page, "Filters");
    auto* minHandsLabel = new wxStaticText(page, wxID_ANY, "Minimum Hands Required:");
    minHandsField = new wxTextCtrl(page, wxID_ANY, formatInt(HudOptions::minHandsRequired()));
    const wxSize numberSize = minHandsField->GetSize();
    // Half the default width is enough for these numbers: a field 110 pixels wide shrinks to 55.
    // The last-hands and last-weeks fields below use the same size.
    const wxSize halfSize(numberSize.GetWidth() / 2, numberSize.GetHeight());
    minHandsField->SetMinSize(halfSize);
    minHandsField->SetMaxSize(halfSize);

    currentLimitCheck = new wxCheckBox(page, wxID_ANY, "Stats From Current &Cash Stake Only");
    currentBetTypeCheck = new wxCheckBox(page, wxID_ANY, "Stats From Current Bet Type Only");
    sessionStatsCheck = new wxCheckBox(page, wxID_ANY, "&Retrieve Session Stats for Tooltips");
    currentLimitCheck->SetValue(HudOptions::currentLimitOnly());
    currentBetTypeCheck->SetValue(HudOptions::currentBetTypeOnly());
    sessionStatsCheck->SetValue(HudOptions::retrieveSessionStats());

    auto* handsBefore = new wxStaticText(page, wxID_ANY, "Stats from the last");
    auto* handsAfter = new wxStaticText(page, wxID_ANY, "hands (0 for all)");
    lastXHandsField = new wxTextCtrl(page, wxID_ANY, formatInt(HudOptions::lastXHands()));
    auto* weeksBefore = new wxStaticText(page, wxID_ANY, "Stats from the last");
    auto* weeksAfter = new wxStaticText(page, wxID_ANY, "weeks (0 for all)");
    lastXWeeksField = new wxTextCtrl(page, wxID_ANY, formatInt(HudOptions::lastXWeeks()));
    for (wxTextCtrl* field : {lastXHandsField, lastXWeeksField})
    {
        field->SetMinSize(halfSize);
        field->SetMaxSize(halfSize);
    }

    // The range lists.
    auto* playersBox = new wxStaticBoxSizer(wxVERTICAL, page, "Number of Players Filtered");
    playerRangeList = new vnListItems(page, wxID_ANY, 0, wxString());
    auto* refreshBox = new wxStaticBoxSizer(wxVERTICAL, page, "Refresh Rates");
    refreshRateList = new vnListItems(page, wxID_ANY, 0, wxString());
    auto* refreshNote = new wxStaticText(page, wxID_ANY, "This option only applies to custom stats.");
    {
        Array<wxString> titles;
        Array<int> widths;
        titles.add("Min");
        widths.add(55);
        titles.add("Max");
        widths.add(55);
        playerRangeList->setColumns(titles, widths);

        Array<int> minimums;
        Array<int> maximums;
        // The two arrays are parallel: entry n of each forms row n of the list.
        HudOptions::playerRangesGet(minimums, maximums);
        Array<Array<int>> columns;
        columns.add(minimums);
        columns.add(maximums);
        fillRanges(playerRangeList, columns);
        playerRangeList->getReport()->setActiveRow(0);
        // The slot is also kept in m_slots, through which the destructor disconnects it. Edits to
        // this list go to cliEditPlayers.
        m_slots.addSlot(playerRangeList->sigEdit.connect(
            new EditSlot(&playerRangeList->sigEdit, this, &vnHudConfig::cliEditPlayers)));
    }
    {
        Array<wxString> titles;
        Array<int> widths;
        titles.add("Min");
        widths.add(50);
        titles.add("Max");
        widths.add(50);
        titles.add("Refresh Every");
        widths.add(85);
        refreshRateList->setColumns(titles, widths);

        Array<int> minimums;
        Array<int> maximums;
        Array<int> intervals;
        // The columns must keep the order minimum, maximum, interval, because storeSettings reads
        // them back by the numbers 0, 1 and 2.
        HudOptions::refreshRatesGet(minimums, maximums, intervals);
        Array<Array<int>> columns;
        columns.add(minimums);
        columns.add(maximums);
        columns.add(intervals);
        fillRanges(refreshRateList, columns);
        refreshRateList->getReport()->setActiveRow(0);
        m_slots.addSlot(refreshRateList->sigEdit.connect(
            new EditSlot(&refreshRateList->sigEdit, this, &vnHudConfig::cliEditRefresh)));
    }

    // Tournament stacks.
    auto* stacksBox = new wxStaticBoxSizer(wxVERTICAL, page, "Tournament Stacks");
    auto* stackGrid = new wxFlexGridSizer(2, 0, 0);
    // Column 1, the one with the combo boxes, takes the spare width; the labels keep theirs.
    stackGrid->AddGrowableCol(1, 1);
    stackGrid->Add(new wxStaticText(page, wxID_ANY, "Player Stack     "), 0, wxEXPAND | wxALL, 3);
    stackGrid->Add(new wxStaticText(page, wxID_ANY, "Show Hands With Stack Between"), 0, wxEXPAND | wxALL, 3);
    // The position of a band in this array is also the key under which its filter is read and
    // stored.
    Array<HudOptions::tny_stack> bands;
    HudOptions::loadTourneyStackFilters(bands);
    for (int band = 0; band < bands.getCount(); ++band)
    {
        const HudOptions::tny_stack& stack = bands[band];
        auto* label =
            new wxStaticText(page, wxID_ANY, stackText(wxString::Format("%.2f - %.2f BB     ", stack.lower, stack.upper)));
        auto* box = new wxComboBox(page, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxCB_READONLY | wxCB_DROPDOWN);
        // "Don't Filter" takes row 0, so the choices of the band start at row 1.
        box->Append("Don't Filter");
        for (const std::pair<double, double>& choice : stack.candidates)
            box->Append(stackText(wxString::Format("%.2f - %.2f BB", choice.first, choice.second)));
        // The stored filter is the index of a choice, with -1 for none, and the row is one higher:
        // a stored 2 selects row 3 and a stored -1 selects row 0. storeSettings subtracts the 1
        // again.
        const int selection = HudOptions::getTourneyStackFilter(band) + 1;
        // A stored choice that the band does not offer shows as no filter.
        box->SetSelection(selection >= 0 && selection < int(box->GetCount()) ? selection : 0);
        // Added in band order, since storeSettings uses the index in this array as the band
        // number.
        tourneyStackCombos.add(box);
        stackGrid->Add(label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 3);
        stackGrid->Add(box, 0, wxEXPAND | wxALL, 3);
    }

    // Sizers.
    auto* muckedGrid = new wxFlexGridSizer(2, 0, 0);
    // The second column grows, so the slider gets the spare width. The "Show for" group stays at
    // the right edge because of the stretch spacer before it.
    muckedGrid->AddGrowableCol(1, 1);
    auto* secondsRow = new wxBoxSizer(wxHORIZONTAL);
    secondsRow->AddStretchSpacer(1);
    secondsRow->Add(showFor, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    secondsRow->Add(muckedCardsLengthField, 0, wxALL, 3);
    secondsRow->Add(seconds, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    muckedGrid->Add(muckedCardsDisplayCheck, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 3);
    muckedGrid->Add(secondsRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 3);
    auto* sliderRow = new wxBoxSizer(wxHORIZONTAL);
    sliderRow->Add(solid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    sliderRow->Add(muckedCardsSlider, 1, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 3);
    sliderRow->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    muckedGrid->Add(opacity, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    muckedGrid->Add(sliderRow, 0, wxEXPAND | wxALL, 3);
    muckedGrid->Add(showEquityCheck, 0, wxEXPAND | wxALL, 3);
    muckedBox->Add(muckedGrid, 1, wxEXPAND);

    // Gives the labels and fields of the three number rows the same centring and border, so that
    // they line up.
    auto centred = [](wxSizer* row, wxWindow* window) { row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); };
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* minHandsRow = new wxBoxSizer(wxHORIZONTAL);
    centred(minHandsRow, minHandsLabel);
    centred(minHandsRow, minHandsField);
    rows->Add(minHandsRow);
    rows->Add(currentLimitCheck, 0, wxALL, 3);
    rows->Add(currentBetTypeCheck, 0, wxALL, 3);
    rows->Add(sessionStatsCheck, 0, wxALL, 3);
    auto* handsRow = new wxBoxSizer(wxHORIZONTAL);
    centred(handsRow, handsBefore);
    centred(handsRow, lastXHandsField);
    centred(handsRow, handsAfter);
    rows->Add(handsRow);
    auto* weeksRow = new wxBoxSizer(wxHORIZONTAL);
    centred(weeksRow, weeksBefore);
    centred(weeksRow, lastXWeeksField);
    centred(weeksRow, weeksAfter);
    rows->Add(weeksRow);
    filtersBox->Add(rows, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    // The player list sits in its own box inside the filters box. It is the part that stretches
    // there, while the rows above it keep their natural height.
    playersBox->Add(playerRangeList, 1, wxEXPAND | wxALL, 3);
    filtersBox->Add(playersBox, 1, wxEXPAND | wxALL, 3);

    refreshBox->Add(refreshRateList, 1, wxEXPAND | wxALL, 3);
    refreshBox->Add(refreshNote, 0, wxEXPAND | wxALL, 3);
    stacksBox->Add(stackGrid, 1, wxEXPAND | wxALL, 3);

    auto* left = new wxBoxSizer(wxVERTICAL);
    // The mucked cards box has proportion 0, so all spare height on the left goes to the filters.
    // The 5 would matter only beside another stretching item.
    left->Add(filtersBox, 5, wxEXPAND | wxALL, 1);
    left->Add(muckedBox, 0, wxEXPAND | wxTOP, 3);
    auto* right = new wxBoxSizer(wxVERTICAL);
    // Equal proportions split the height on the right evenly between the tournament stacks and the
    // refresh rates.
    right->Add(stacksBox, 1, wxEXPAND | wxALL, 3);
    right->Add(refreshBox, 1, wxEXPAND | wxALL, 3);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // Both halves have proportion 3 and so share the page width equally.
    columns->Add(left, 3, wxEXPAND | wxALL, 3);
    columns->Add(right, 3, wxEXPAND);
    page->SetSizerAndFit(columns);
}

// Runs after the user's click has already changed the check mark, so it undoes the change instead
// of preventing it. Other databases may be unchecked freely, and nothing happens when the active
// one is not in the list.
void vnHudConfig::clbDatabases(wxCommandEvent&)
{
    if (!databaseList)
        return;
    const wxString active = ConnectionManager::inst()->getActiveDatabase();
    for (unsigned i = 0; i < databaseList->GetCount(); ++i)
    {
        if (databaseList->IsChecked(i) || databaseList->GetString(i) != active)
            continue;
        wxMessageNotify("The Active Database must be selected.", wxICON_EXCLAMATION, this, 5000, true, 160);
        // Setting the mark from code raises no check list event in wxWidgets, so this does not
        // call the handler again.
        databaseList->Check(i, true);
    }
}

// Stops every exception here, so that none escapes into the event loop, and reports it in the log
// and in a message. Settings are written one by one: those stored before the exception keep their
// new values, the later ones their old.
void vnHudConfig::apply()
{
    try
    {
        storeSettings();
    }
    catch (const std::exception& e)
    {
        const wxString text = wxString::FromUTF8(e.what());
        logMessage(kComponent, "Exception: " + text);
        messageBox("An error occurred during the Hud process.\n\nException: " + text + "\n\nPlease restart Velvane.",
                   "Fatal Hud Error", wxOK | wxICON_ERROR, nullptr);
    }
    catch (...)
    {
        logMessage(kComponent, "Unknown exception");
        messageBox("An error occurred during the Hud process.\n\nException: Unknown\n\nPlease restart Velvane.",
                   "Fatal Hud Error", wxOK | wxICON_ERROR, nullptr);
    }
}

// Reads the controls of both pages and writes each value to its setting. It can stop in the middle
// to ask about the last-hands filter; everything above that question is already stored by then,
// whatever the answer.
void vnHudConfig::storeSettings()
{
    HudOptions::muckedCardsDisplay(muckedCardsDisplayCheck->GetValue());
    const int length = number(muckedCardsLengthField);
    // The display time is at least one second: 0, a negative number or an empty field all store 1.
    HudOptions::muckedCardsLength(length <= 0 ? 1 : length);
    HudOptions::muckedCardsTranslucency(muckedCardsSlider->GetValue());
    HudOptions::lowOpacityTranslucency(lowOpacitySlider->GetValue());
    HudOptions::notesMaxLines(number(notesMaxLinesField));
    HudOptions::useNoteColorOutline(noteColorOutlineCheck->GetValue());
    HudOptions::useTranslucency(translucencyCheck->GetValue());
    HudOptions::useVectorScaling(vectorScalingCheck->GetValue());
    HudOptions::useNewFontScaling(newFontScalingCheck->GetValue());
    HudOptions::belowMinOppsIndicator(belowMinOppsField->GetValue());
    HudOptions::useTableSelect(tableSelectCheck->GetValue());
    HudOptions::minHandsRequired(number(minHandsField));
    HudOptions::currentLimitOnly(currentLimitCheck->GetValue());
    HudOptions::currentBetTypeOnly(currentBetTypeCheck->GetValue());
    HudOptions::retrieveSessionStats(sessionStatsCheck->GetValue());
    HudOptions::showEquityPercentages(showEquityCheck->GetValue());

    // A value of 1 or more needs the user's consent, because it turns off the cache. 0 means all
    // hands and is stored without a question.
    int hands = number(lastXHandsField);
    if (hands >= 1)
    {
        const wxString question = "Using the 'Last " + wxFormatNumber(hands, 0, true) +
                                  " Hands' filter will disable Velvane's use of the cache.\n\n"
                                  "The cache is used to improve Hud performance and disabling it may cause poor "
                                  "performance.\n\nAre you sure you want to use this filter?";
        // Only an explicit No drops the filter, by storing 0. Any other result keeps the number
        // that was entered.
        if (messageBox(question, "Confirm Filter Use", wxYES_NO | wxICON_EXCLAMATION, this, true, wxYES) == wxNO)
            hands = 0;
    }
    HudOptions::lastXHands(hands);
    HudOptions::lastXWeeks(number(lastXWeeksField));

    // The column numbers match the order in which initGeneral set up the lists. Cells that are
    // empty or unreadable are stored as 0.
    HudOptions::playerRangesSet(columnNumbers(playerRangeList, 0), columnNumbers(playerRangeList, 1));
    HudOptions::refreshRatesSet(columnNumbers(refreshRateList, 0), columnNumbers(refreshRateList, 1),
                                columnNumbers(refreshRateList, 2));

    // Only the checked names are stored, in list order. clbDatabases keeps the active database
    // among them when the user clears its mark.
    Array<wxString> databases;
    for (unsigned i = 0; i < databaseList->GetCount(); ++i)
    {
        if (databaseList->IsChecked(i))
            databases.add(databaseList->GetString(i));
    }
    HudOptions::databases(databases);

    // Turns the row back into the index of a choice: "Don't Filter" at row 0 stores -1, and row 3
    // stores 2. A stored choice that was shown as no filter because the band lacks it is thus
    // replaced by -1.
    for (int band = 0; band < tourneyStackCombos.getCount(); ++band)
        HudOptions::setTourneyStackFilter(band, tourneyStackCombos[band]->GetSelection() - 1);

    // The layouts are saved with the options; a failed save must not pass unnoticed, or
    // the user's layout changes would be lost at the next start.
    wxString error;
    // Comes last, so a failure here does not undo the options stored above. It is reported through
    // the error text and not as an exception, so apply does not see it.
    if (!LayoutManager::inst()->save(error))
    {
        logMessage(kComponent, "Error: Unable to save the Hud layouts: " + error);
        messageBox("The Hud layouts could not be saved.\n\n" + error, "Unable to Save Hud Layouts",
                   wxOK | wxICON_ERROR, this);
    }
}
