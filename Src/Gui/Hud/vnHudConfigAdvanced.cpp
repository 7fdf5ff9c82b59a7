// The Advanced page of the HUD options panel, and the two row editors of its range lists.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Hud/vnHudConfig.h"

namespace
{
// A field 10% wider than it would be, for short values that must still show whole.
void widen(wxTextCtrl* field)
{
    // The height of -1 leaves that dimension to the control. The width is cut to whole pixels: a
    // best width of 85 gives 93.5 and so 93. Being a minimum size, it holds when the sizers lay
    // out the row.
    const wxSize best = field->GetBestSize();
    field->SetMinSize(wxSize(static_cast<int>(best.GetWidth() * 1.1), -1));
}

// The labelled fields and the OK and Cancel buttons of a row editor.
void layoutRangeDialog(wxDialog* dialog, const std::initializer_list<std::pair<const char*, wxTextCtrl*>>& rows)
{
    // Two columns, filled left to right, so each pass of the loop below must add exactly a label
    // and then its field. Just the field column grows; the labels keep their width.
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1, 1);
    for (const auto& [label, field] : rows)
    {
        grid->Add(new wxStaticText(dialog, wxID_ANY, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 1, wxEXPAND);
    }
    // The standard IDs matter: wxDialog itself ends the modal loop for wxID_OK and wxID_CANCEL,
    // and ShowModal returns that ID to the row editors' callers. As the default button, OK also
    // answers the Enter key.
    auto* ok = new wxButton(dialog, wxID_OK, "&OK");
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(dialog, wxID_CANCEL, "&Cancel"), 0, wxALL, 5);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxALIGN_RIGHT);
    // Fitting comes before centring, because Centre works from the dialog's current size. The
    // dialog owns the sizer tree from here on.
    dialog->SetSizerAndFit(sizer);
    dialog->Centre();
}

// The validator keeps the pointer, not the text, so the string must outlive the dialog's use of
// the field; the callers pass members of the dialog. The field starts empty and receives the
// string's text when the dialog is shown, as wxDialog then transfers data to its controls. The
// filter concerns the characters typed; an empty field is accepted.
wxTextCtrl* numberField(wxDialog* dialog, wxString* value)
{
    return new wxTextCtrl(dialog, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                          wxTextValidator(wxFILTER_NUMERIC, value));
}

// There is no resize border, so the dialog keeps the size fitted to its rows. The close box counts
// as Cancel.
constexpr long kRangeDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
}

// Builds the left column (databases) and the right column (three boxes) from the current HUD
// settings, and sets the control pointers that belong to this page. The controls are children of
// the page, which destroys them; the pointers here do not own them.
void vnHudConfig::initAdvanced(wxPanel* page)
{
    // Read From Databases.
    auto* databasesBox = new wxStaticBoxSizer(wxVERTICAL, page, "Read From Databases");
    databaseList = new wxCheckListBox(page, ID_DATABASES);
    // Checking entries from code, as the loop below does, sends no wxEVT_CHECKLISTBOX, so
    // clbDatabases runs for clicks of the user and not while the list is being filled.
    databaseList->Bind(wxEVT_CHECKLISTBOX, &vnHudConfig::clbDatabases, this);
    const Array<wxString> hudDatabases = HudOptions::databases();
    // The rows come from the known databases, and the HUD's own list just decides which are
    // checked. With A, B and C known and C and D in the HUD's list, three rows appear and C alone
    // is checked; D gets no row. Names are compared exactly, including case.
    for (int i = 0; i < DatabaseOptions::indexMax(); ++i)
    {
        const wxString name = DatabaseOptions::name(i);
        const unsigned entry = databaseList->Append(name);
        for (const wxString& shown : hudDatabases)
        {
            if (shown == name)
            {
                databaseList->Check(entry, true);
                break;
            }
        }
    }
    databasesBox->Add(databaseList, 4, wxEXPAND | wxALL, 3);
    databasesBox->Add(new wxStaticText(page, wxID_ANY, "Clear all to have the Hud read from "), 0, wxLEFT | wxRIGHT, 3);
    databasesBox->Add(new wxStaticText(page, wxID_ANY, "the database(s) being imported into."), 0,
                      wxLEFT | wxRIGHT | wxBOTTOM, 3);

    // Hud Display Options.
    auto* displayBox = new wxStaticBoxSizer(wxVERTICAL, page, "Hud Display Options");
    // A tooltip belongs to a single window, so the same text is set on the label, the field and
    // the hint to cover the whole row.
    const wxString notesTip = "Limits the HUD notes tooltip to the specified number of lines.";
    auto* notesLabel = new wxStaticText(page, wxID_ANY, "Notes Tooltip Maximum Lines:");
    notesMaxLinesField = new wxTextCtrl(page, wxID_ANY, wxString::Format("%d", HudOptions::notesMaxLines()));
    widen(notesMaxLinesField);
    auto* notesAll = new wxStaticText(page, wxID_ANY, "(0 for all)");
    for (wxWindow* window : {static_cast<wxWindow*>(notesLabel), static_cast<wxWindow*>(notesMaxLinesField),
                             static_cast<wxWindow*>(notesAll)})
        window->SetToolTip(notesTip);
    auto* notesRow = new wxBoxSizer(wxHORIZONTAL);
    notesRow->Add(notesLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    notesRow->Add(notesMaxLinesField, 0, wxALL, 3);
    notesRow->Add(notesAll, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    displayBox->Add(notesRow);

    // Each call appends its box to displayBox at once, so the order of the calls is the order on
    // screen. A check box for another group cannot use this helper, which is why tableSelectCheck
    // is made by hand.
    auto check = [page, displayBox](const char* label, bool value) {
        auto* box = new wxCheckBox(page, wxID_ANY, label);
        box->SetValue(value);
        displayBox->Add(box, 0, wxALL, 3);
        return box;
    };
    noteColorOutlineCheck = check("Outline Player with Player Note Color", HudOptions::useNoteColorOutline());
    translucencyCheck = check("Allow Translucency", HudOptions::useTranslucency());
    vectorScalingCheck = check("Allow Vector Scaling", HudOptions::useVectorScaling());
    newFontScalingCheck = check("Allow New Font Scaling", HudOptions::useNewFontScaling());

    auto* oppsLabel = new wxStaticText(page, wxID_ANY, "Indicate Below Min Opportunities With:");
    belowMinOppsField = new wxTextCtrl(page, wxID_ANY, HudOptions::belowMinOppsIndicator());
    widen(belowMinOppsField);
    auto* oppsRow = new wxBoxSizer(wxHORIZONTAL);
    oppsRow->Add(oppsLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    oppsRow->Add(belowMinOppsField, 0, wxALL, 3);
    displayBox->Add(oppsRow);

    // Hud Table Selection.
    auto* selectionBox = new wxStaticBoxSizer(wxVERTICAL, page, "Hud Table Selection");
    tableSelectCheck = new wxCheckBox(page, wxID_ANY, "Allow Table Selection Tool to Appear When Necessary");
    tableSelectCheck->SetValue(HudOptions::useTableSelect());
    selectionBox->Add(tableSelectCheck, 0, wxALL, 3);

    // Group Display Type - Lower Opacity.
    auto* opacityBox = new wxStaticBoxSizer(wxVERTICAL, page, "Group Display Type - Lower Opacity");
    // The value is a translucency, not an opacity: it is 0 at the "Solid" end and grows to 95 at
    // the "Clear" end. Swapping the two labels would turn the meaning of the slider round.
    lowOpacitySlider = new wxSlider(page, wxID_ANY, HudOptions::lowOpacityTranslucency(), 0, 95);
    auto* opacityRow = new wxBoxSizer(wxHORIZONTAL);
    opacityRow->Add(new wxStaticText(page, wxID_ANY, "Lower Opacity To:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    opacityRow->Add(new wxStaticText(page, wxID_ANY, "Solid"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    opacityRow->Add(lowOpacitySlider, 1, wxEXPAND | wxALL, 3);
    opacityRow->Add(new wxStaticText(page, wxID_ANY, "Clear"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    opacityBox->Add(opacityRow, 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(displayBox, 0, wxEXPAND | wxALL, 3);
    right->Add(selectionBox, 0, wxEXPAND | wxALL, 3);
    right->Add(opacityBox, 0, wxEXPAND | wxALL, 3);
    // Spare width is shared 2 to 3 between the columns. The columns take no extra height; the
    // stretch spacer below them absorbs it, so the boxes stay at the top of a tall page.
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(databasesBox, 2, wxEXPAND | wxALL, 3);
    columns->Add(right, 3, wxEXPAND | wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(columns, 0, wxEXPAND);
    sizer->AddStretchSpacer(1);
    page->SetSizerAndFit(sizer);
}

// The slot answers for the player list alone and ignores a call for another list. Missing cells
// open as empty fields. Cancel leaves values and changed as they were; OK replaces the whole row
// with two texts, so {"2", "6"} with the maximum edited to 9 becomes {"2", "9"}. The flag is set
// on OK even if the texts are the same.
void vnHudConfig::cliEditPlayers(vnListItems* list, int, Array<wxString>& values, bool& changed)
{
    if (list != playerRangeList)
        return;
    PlayerRange dialog(this, values.getCount() > 0 ? values[0] : wxString(),
                       values.getCount() > 1 ? values[1] : wxString());
    if (dialog.ShowModal() != wxID_OK)
        return;
    Array<wxString> edited;
    edited.add(dialog.minText);
    edited.add(dialog.maxText);
    values = edited;
    changed = true;
}

// Works like cliEditPlayers with a third cell. The order minimum, maximum, interval must be the
// same when reading and when writing, since the cells are known by position alone.
void vnHudConfig::cliEditRefresh(vnListItems* list, int, Array<wxString>& values, bool& changed)
{
    if (list != refreshRateList)
        return;
    RefreshRange dialog(this, values.getCount() > 0 ? values[0] : wxString(),
                        values.getCount() > 1 ? values[1] : wxString(),
                        values.getCount() > 2 ? values[2] : wxString());
    if (dialog.ShowModal() != wxID_OK)
        return;
    Array<wxString> edited;
    edited.add(dialog.minText);
    edited.add(dialog.maxText);
    edited.add(dialog.everyText);
    values = edited;
    changed = true;
}

// ---- the row editors ----

wxIMPLEMENT_DYNAMIC_CLASS(PlayerRange, wxDialog);

// This table is searched before wxDialog's own, so btnOk sees the OK button first. Cancel has no
// entry and goes straight to wxDialog.
wxBEGIN_EVENT_TABLE(PlayerRange, wxDialog)
    EVT_BUTTON(wxID_OK, PlayerRange::btnOk)
wxEND_EVENT_TABLE()

PlayerRange::PlayerRange() = default;

// The texts are initialised before the fields are made, because each field's validator points at
// its text and loads it when the dialog opens.
PlayerRange::PlayerRange(wxWindow* parent, const wxString& minimum, const wxString& maximum)
    : wxDialog(parent, wxID_ANY, "Player Range", wxDefaultPosition, wxDefaultSize, kRangeDialogStyle)
    , minText(minimum)
    , maxText(maximum)
{
    minField = numberField(this, &minText);
    maxField = numberField(this, &maxText);
    layoutRangeDialog(this, {{"Min:", minField}, {"Max:", maxField}});
}

// Copies the fields into the texts that the caller reads after ShowModal. Skip is essential: it
// passes the event on to wxDialog, which validates the fields and closes with wxID_OK. Without it
// the dialog would stay open.
void PlayerRange::btnOk(wxCommandEvent& event)
{
    minText = minField->GetValue();
    maxText = maxField->GetValue();
    event.Skip();
}

// Creation by class name goes through the default constructor, which makes no fields; btnOk relies
// on the other constructor having set them.
wxIMPLEMENT_DYNAMIC_CLASS(RefreshRange, wxDialog);

wxBEGIN_EVENT_TABLE(RefreshRange, wxDialog)
    EVT_BUTTON(wxID_OK, RefreshRange::btnOk)
wxEND_EVENT_TABLE()

RefreshRange::RefreshRange() = default;

// Same scheme as PlayerRange, with a third text and field for the interval.
RefreshRange::RefreshRange(wxWindow* parent, const wxString& minimum, const wxString& maximum, const wxString& every)
    : wxDialog(parent, wxID_ANY, "Refresh Rate", wxDefaultPosition, wxDefaultSize, kRangeDialogStyle)
    , minText(minimum)
    , maxText(maximum)
    , everyText(every)
{
    minField = numberField(this, &minText);
    maxField = numberField(this, &maxText);
    everyField = numberField(this, &everyText);
    layoutRangeDialog(this, {{"Min:", minField}, {"Max:", maxField}, {"Every:", everyField}});
}

// All three texts are read before Skip lets wxDialog close the dialog, as in PlayerRange.
void RefreshRange::btnOk(wxCommandEvent& event)
{
    minText = minField->GetValue();
    maxText = maxField->GetValue();
    everyText = everyField->GetValue();
    event.Skip();
}
