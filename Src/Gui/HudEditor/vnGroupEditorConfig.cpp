/*
 * Shows the settings of one group in a panel and writes edits back to the group held by the bound
 * vnGroupEditor. Data flows one way at a time: load copies the group into the controls, and the
 * event handlers copy control values into the group and emit sigChanged. The editor is held by
 * weak reference, so the handlers fetch it afresh and do nothing when no editor is bound. Popup
 * assignments take a second path, through the list control's signals, and that list exists only
 * when the panel is built for groups that are not popups.
 */
#include "Gui/HudEditor/vnGroupEditorConfig.h"

#include <wx/sizer.h>
#include <wx/valnum.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupPopupAssignment.h"
#include "Gui/HudEditor/wdColorRange.h"

namespace
{
// Indexed by the show-to type; 0 is no type.
const char* const SHOW_TEXTS[] = {"", "Popup", "Everyone", "Everyone But Hero", "Hero Only", "Table Averages",
                                  "Table Popup"};

const char* const DISPLAY_FIRST_ITEM = "Show First Item Until Mouse Over";
const char* const DISPLAY_FIRST_ROW = "Show First Row Until Mouse Over";
const char* const DISPLAY_LOW_OPACITY = "Lower Opacity Until Mouse Over";

// Both kinds of popup count here. load uses the answer to lock popup attachment, and
// cmbChangedShow uses it to spot a popup that is about to become a permanent group.
bool isPopupType(int type)
{
    return type == LayoutManager::SHOW_POPUP || type == LayoutManager::SHOW_TABLE_POPUP;
}

void selectText(vnComboBox* combo, const wxString& text)
{
    // A negative index means the text is not among the entries, and the combo then keeps its
    // earlier selection.
    const int index = combo->FindString(text, true);
    if (index >= 0)
        combo->SetSelection(index);
}
} // namespace

// The wxID_ANY rows catch text, scroll and checkbox events that bubble up from child controls, so
// another field of these kinds added to the panel would reach the same handlers. The two combos
// have their own ids because they need separate handlers.
wxBEGIN_EVENT_TABLE(vnGroupEditorConfig, wxPanel)
    EVT_COMBOBOX(vnGroupEditorConfig::ID_SHOW, vnGroupEditorConfig::cmbChangedShow)
    EVT_COMBOBOX(vnGroupEditorConfig::ID_DISPLAY, vnGroupEditorConfig::cmbChangedDisplay)
    EVT_COMMAND_SCROLL(wxID_ANY, vnGroupEditorConfig::sliderChanged)
    EVT_TEXT(wxID_ANY, vnGroupEditorConfig::txtChanged)
    EVT_CHECKBOX(wxID_ANY, vnGroupEditorConfig::chkChanged)
wxEND_EVENT_TABLE()

wxString vnGroupEditorConfig::showText(int type)
{
    // The table has seven entries, so 0 to 6 are valid and -1 or 7 gives an empty string. The
    // order of the table must follow show_type_e, because cmbChangedShow casts an index found here
    // straight to that enum.
    if (type < 0 || type >= static_cast<int>(sizeof(SHOW_TEXTS) / sizeof(SHOW_TEXTS[0])))
        return wxString();
    return SHOW_TEXTS[type];
}

int vnGroupEditorConfig::showType(const wxString& text)
{
    // Starts at 1 because entry 0 is the empty text for no type. The match is exact: "Hero Only"
    // gives 4, and a text that is not in the table gives 0.
    for (int type = 1; type < static_cast<int>(sizeof(SHOW_TEXTS) / sizeof(SHOW_TEXTS[0])); ++type)
        if (text == SHOW_TEXTS[type])
            return type;
    return 0;
}

// popupGroups decides which show-to choices are offered and whether the popup list is built. When
// it is true, popupsPage and popupList stay null, which is why later code tests popupList first.
vnGroupEditorConfig::vnGroupEditorConfig(wxWindow* parent, wxWindowID id, bool popupGroups)
    : wxPanel(parent, id)
    , m_popupKind(popupGroups)
{
    buttonBar = new vnButtonBar(this, wxID_ANY, "BBAR-HUDED-GroupProps", true);
    propertiesPage = new wxPanel(buttonBar, wxID_ANY);
    wxPanel* page = propertiesPage;

    auto* grid = new wxFlexGridSizer(2, 3, 3);
    grid->AddGrowableCol(1);
    // The grid has two columns, so each label must be followed by exactly one grid->Add for its
    // field, or the rows after it would shift by a cell. The control is returned so that a caller
    // can keep it, as is done for the display label.
    auto label = [&](const wxString& text) {
        auto* control = new wxStaticText(page, wxID_ANY, text);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        return control;
    };

    label("Name:");
    nameField = new vnTextCtrl(page, wxID_ANY);
    showCombo = new vnComboBox(page, ID_SHOW, wxCB_READONLY | wxCB_DROPDOWN);
    showCombo->SetMinSize(wxSize(100, -1));
    // The two sets of choices do not overlap, so a combo index is not a show type. Selections
    // therefore go through the text, with selectShow in one direction and showType in the other.
    if (popupGroups)
    {
        showCombo->Append("Popup");
        showCombo->Append("Table Popup");
    }
    else
    {
        showCombo->Append("Everyone");
        showCombo->Append("Everyone But Hero");
        showCombo->Append("Hero Only");
        showCombo->Append("Table Averages");
    }
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(nameField, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    nameRow->Add(showCombo, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(nameRow, 1, wxEXPAND | wxALL, 3);
    // Taken before the size limits are set below, then applied to all three text fields so that
    // they share one height.
    const int fieldHeight = nameField->GetBestSize().GetHeight();

    label("Separator:");
    separatorField = new vnTextCtrl(page, wxID_ANY, "/");
    separatorColour = new vnColorBox(page, wxID_ANY, *wxWHITE);
    auto* sepRow = new wxBoxSizer(wxHORIZONTAL);
    sepRow->Add(separatorField, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    sepRow->Add(new wxStaticText(page, wxID_ANY, "Color:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    sepRow->Add(separatorColour, 0, wxALIGN_CENTER_VERTICAL);
    sepRow->AddStretchSpacer();
    grid->Add(sepRow, 1, wxEXPAND | wxALL, 3);

    label("Padding:");
    wxIntegerValidator<int> padding;
    // The range must be set before SetValidator, which stores a clone of the validator and lets
    // this local one go out of scope.
    padding.SetRange(0, 255);
    paddingField = new vnTextCtrl(page, wxID_ANY, "1");
    paddingField->SetValidator(padding);
    gridBox = new wxCheckBox(page, wxID_ANY, "Arrange in Grid ", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    auto* padRow = new wxBoxSizer(wxHORIZONTAL);
    padRow->Add(paddingField, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    padRow->Add(gridBox, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(padRow, 1, wxEXPAND | wxALL, 3);

    label("Background:");
    backColour = new vnColorBox(page, wxID_ANY, *wxBLACK);
    // The slider runs from clear at 0 to solid at 100, the reverse of the group's translucency.
    opacitySlider = new wxSlider(page, wxID_ANY, 75, 0, 100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);
    backRow->Add(backColour, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    backRow->Add(new wxStaticText(page, wxID_ANY, "  Clear"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    backRow->Add(opacitySlider, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    backRow->Add(new wxStaticText(page, wxID_ANY, "Solid"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(backRow, 1, wxEXPAND | wxALL, 3);

    displayLabel = label("Display Type:");
    displayCombo = new vnComboBox(page, ID_DISPLAY, wxCB_READONLY | wxCB_DROPDOWN);
    displayCombo->Append("Normal");
    displayCombo->Append(DISPLAY_LOW_OPACITY);
    grid->Add(displayCombo, 1, wxEXPAND | wxALL, 3);

    for (vnTextCtrl* field : {nameField, separatorField, paddingField})
    {
        // These are minimum widths. The maximum width of -1 sets no limit, so the sizers can
        // stretch the name and padding fields, while the separator field is added with proportion
        // 0 and does not grow along its row.
        const int width = field == separatorField ? 50 : 20;
        field->SetMinSize(wxSize(width, fieldHeight));
        field->SetMaxSize(wxSize(-1, fieldHeight));
    }
    page->SetSizer(grid);
    buttonBar->addPage("Group Properties", propertiesPage);

    if (!popupGroups)
    {
        popupsPage = new wxPanel(buttonBar, wxID_ANY);
        popupList = new vnListItems(popupsPage, wxID_ANY, vnListItems::FLAG_ARROWS, wxEmptyString);
        Array<wxString> names;
        names.add("Popup");
        Array<int> widths;
        widths.add(201);
        popupList->setColumns(names, widths);
        auto* popupSizer = new wxBoxSizer(wxVERTICAL);
        popupSizer->Add(popupList, 1, wxEXPAND | wxALL, 3);
        popupsPage->SetSizer(popupSizer);
        buttonBar->addPage("Assign Popups", popupsPage);
        // The slots hold a plain pointer to this panel, so each connection is kept in m_slots for
        // the destructor to cut. The edit signal passes the row values and the accepted flag by
        // reference, which is how the handler hands back its result.
        m_slots.addSlot(popupList->sigEdit.connect(
            new Slot_4_MemFunc<vnGroupEditorConfig, vnListItems*, int, Array<wxString>&, bool&>(
                &popupList->sigEdit, this, &vnGroupEditorConfig::liPopupsEdit)));
        m_slots.addSlot(popupList->sigChanged.connect(new Slot_2_MemFunc<vnGroupEditorConfig, vnListItems*, int>(
            &popupList->sigChanged, this, &vnGroupEditorConfig::liPopupsChanged)));
        m_slots.addSlot(popupList->sigDelete.connect(new Slot_2_MemFunc<vnGroupEditorConfig, vnListItems*, int>(
            &popupList->sigDelete, this, &vnGroupEditorConfig::liPopupsDelete)));
    }
    m_slots.addSlot(separatorColour->signalColor.connect(new Slot_1_MemFunc<vnGroupEditorConfig, const wxColour&>(
        &separatorColour->signalColor, this, &vnGroupEditorConfig::colorChangedSep)));
    m_slots.addSlot(backColour->signalColor.connect(new Slot_1_MemFunc<vnGroupEditorConfig, const wxColour&>(
        &backColour->signalColor, this, &vnGroupEditorConfig::colorChangedBack)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttonBar, 1, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    if (popupGroups)
        buttonBar->hideButtonsFromView();
    buttonBar->showButtons(true);
}

vnGroupEditorConfig::~vnGroupEditorConfig()
{
    // The child controls that own these signals are destroyed later, by the base class. Cutting
    // the slots here keeps a late signal from reaching a panel whose own members are already gone.
    m_slots.disconnectAll();
}

void vnGroupEditorConfig::setPopups(const Array<wxString>& names)
{
    // Starts from an empty array so that names from an earlier call do not linger. Rows already in
    // the popup list are not touched; the new names are used the next time the edit dialog opens.
    m_popupNames = Array<wxString>();
    for (int i = 0; i < names.getCount(); ++i)
        m_popupNames.add(names[i]);
}

void vnGroupEditorConfig::selectShow(int type)
{
    // Type 3, "Everyone But Hero", is at index 1 of its combo, so the type cannot serve as the
    // index. A type that this panel does not offer leaves the selection as it was.
    selectText(showCombo, showText(type));
}

void vnGroupEditorConfig::load(vnGroupEditor* editor)
{
    // Stored before the null test, so that passing null unbinds the panel. The handlers then
    // return early, and the controls keep showing their last values.
    m_editor = editor;
    if (!editor)
        return;
    const LayoutManager::group_info& group = editor->group;
    // ChangeValue sends no text event, unlike SetValue. With an event, txtChanged would run after
    // the name was set and write the previous group's separator and padding into the new group.
    nameField->ChangeValue(group.name);
    separatorField->ChangeValue(group.separator);
    paddingField->ChangeValue(wxString::Format("%d", group.padding));
    separatorColour->setColor(group.separatorColor);
    gridBox->SetValue(group.type == LayoutManager::GROUP_GRID);
    selectShow(group.showType);
    if (isPopupType(group.showType))
    {
        displayLabel->Hide();
        displayCombo->Hide();
    }
    // The flags are compared as a whole value and not bit by bit, so 0 or a combination such as 6
    // ends at the first entry, "Normal".
    if (group.displayFlags == 4)
        selectText(displayCombo, DISPLAY_LOW_OPACITY);
    else if (group.displayFlags == 2)
        selectText(displayCombo, DISPLAY_FIRST_ROW);
    else if (group.displayFlags == 1)
        selectText(displayCombo, DISPLAY_FIRST_ITEM);
    else
        displayCombo->SetSelection(0);
    backColour->setColor(group.colorBack);
    // The two scales run in opposite directions: a translucency of 30 puts the slider at 70.
    opacitySlider->SetValue(100 - group.translucency);
    if (popupList)
    {
        // A popup group cannot have popups attached to it, so both the list and its page are
        // disabled for one.
        const bool attachable = !isPopupType(group.showType);
        popupList->enable(attachable);
        buttonBar->enablePageByTitle("Assign Popups", attachable);
        popupList->Refresh();
        // The rows of the earlier group must go before the new ones are put in.
        popupList->clear();
        const Array<wxString> rows = vnPopupAssignmentRows(group.popupGroup);
        for (int i = 0; i < rows.getCount(); ++i)
        {
            Array<wxString> row;
            row.add(rows[i]);
            popupList->setItem(-1, row, false);
        }
        if (rows.getCount() > 0 && popupList->getReport())
            popupList->getReport()->setActiveRow(0);
    }
}

void vnGroupEditorConfig::clear()
{
    // The editor stays bound here, so ChangeValue matters again: a text event would make
    // txtChanged write these empty strings into the group.
    nameField->ChangeValue(wxString());
    separatorField->ChangeValue(wxString());
    paddingField->ChangeValue(wxString());
    gridBox->SetValue(false);
    // A panel for popup groups has no such entry, so its selection stays unchanged.
    selectText(showCombo, "Everyone");
    displayCombo->SetSelection(0);
    if (popupList)
    {
        popupList->enable(false);
        popupList->Refresh();
        buttonBar->enablePageByTitle("Assign Popups", false);
        popupList->clear();
    }
    backColour->setColor(*wxBLACK);
    opacitySlider->SetValue(100);
}

void vnGroupEditorConfig::refreshAll()
{
    // Repaints the whole top-level window, because the group is also drawn by windows outside this
    // panel.
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Refresh();
}

void vnGroupEditorConfig::txtChanged(wxCommandEvent& event)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    // Listeners get the name by reference and may replace it, for instance to complete it. If "Sm"
    // comes back as "Small", the field shows "Small" with characters 2 to 5 selected, so the next
    // keystroke overwrites the suggested part. ChangeValue keeps this from calling the handler
    // again.
    if (event.GetEventObject() == nameField)
    {
        const wxString typed = nameField->GetValue();
        wxString name = typed;
        sigName.emit(name);
        if (name != typed)
        {
            nameField->ChangeValue(name);
            if (name.StartsWith(typed))
                nameField->SetSelection(static_cast<long>(typed.length()), static_cast<long>(name.length()));
        }
    }
    // All three values are written whichever field sent the event. The name is read from the field
    // again because a listener may have changed it above.
    editor->group.name = nameField->GetValue();
    editor->group.separator = separatorField->GetValue();
    editor->group.padding = vnGroupPaddingFromText(paddingField->GetValue());
    refreshAll();
    sigChanged.emit();
}

void vnGroupEditorConfig::cmbChangedShow(wxCommandEvent&)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    const int type = showType(showCombo->GetValue());
    const int current = editor->group.showType;
    // A change needs confirming only when a popup type gives way to one that is not a popup. Other
    // changes, including one popup type to the other, are stored at once.
    if (!isPopupType(current) || isPopupType(type))
    {
        editor->group.showType = static_cast<LayoutManager::show_type_e>(type);
        sigChanged.emit();
        return;
    }
    const int answer = wxMessageBoxVN3("You are changing the type of a popup group.\n\nThis will make the group display "
                                       "on the table at all times.\n\nAre you sure you want to make this change?",
                                       "Change Popup?", wxYES_NO | wxICON_WARNING, this, false, 0, 0, "&OK",
                                       "&Cancel", "&Yes", "&No");
    if (answer == wxYES)
    {
        editor->group.showType = static_cast<LayoutManager::show_type_e>(type);
        sigChanged.emit();
        return;
    }
    // The group was not changed, so the combo goes back to the old type and no signal is sent.
    selectShow(current);
}

void vnGroupEditorConfig::cmbChangedDisplay(wxCommandEvent&)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    const wxString text = displayCombo->GetValue();
    // These are the same numbers that load maps back to texts, so the two must change together. A
    // text that matches none of the three, such as "Normal", is stored as 0.
    int flags = 0;
    if (text == DISPLAY_FIRST_ITEM)
        flags = 1;
    else if (text == DISPLAY_FIRST_ROW)
        flags = 2;
    else if (text == DISPLAY_LOW_OPACITY)
        flags = 4;
    editor->group.displayFlags = flags;
    sigChanged.emit();
}

void vnGroupEditorConfig::sliderChanged(wxScrollEvent&)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    // A slider at 70 is stored as a translucency of 30. Scroll events also arrive during a drag,
    // so the group follows the thumb as it moves.
    editor->group.translucency = 100 - opacitySlider->GetValue();
    refreshAll();
    sigChanged.emit();
}

void vnGroupEditorConfig::chkChanged(wxCommandEvent&)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    // The type switches vnGroupEditorDisplay between rows laid out freely and shared column
    // widths.
    editor->group.type = gridBox->GetValue() ? LayoutManager::GROUP_GRID : LayoutManager::GROUP_NORMAL;
    refreshAll();
    sigChanged.emit();
}

void vnGroupEditorConfig::colorChangedSep(const wxColour& colour)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    editor->group.separatorColor = colour;
    refreshAll();
    sigChanged.emit();
}

void vnGroupEditorConfig::colorChangedBack(const wxColour& colour)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor)
        return;
    // The display takes just the red, green and blue of this colour; its opacity comes from the
    // translucency set by the slider.
    editor->group.colorBack = colour;
    refreshAll();
    sigChanged.emit();
}

void vnGroupEditorConfig::liPopupsEdit(vnListItems*, int, Array<wxString>& values, bool& accepted)
{
    if (!m_editor.get())
        return;
    // The group is not written here. The handler only replaces the row's values, and
    // liPopupsChanged later collects the rows from the list. On cancel, values and accepted are
    // left as the caller set them.
    wdPopupEditor dialog(this, values, m_popupNames);
    if (dialog.ShowModal() != wxID_OK)
        return;
    Array<wxString> row;
    row.add(dialog.popup);
    values = row;
    accepted = true;
}

void vnGroupEditorConfig::liPopupsChanged(vnListItems*, int)
{
    vnGroupEditor* editor = m_editor.get();
    if (!editor || !popupList)
        return;
    // The assignment text is rebuilt from all rows and not patched at one index, so edits and
    // changes of order are handled alike. A row without values adds an empty string, which keeps
    // the later rows in their positions.
    Array<wxString> rows;
    for (int i = 0; i < popupList->getItemCount(); ++i)
    {
        const Array<wxString> values = popupList->getItem(i);
        rows.add(values.getCount() > 0 ? values[0] : wxString());
    }
    editor->group.popupGroup = vnPopupAssignmentText(rows);
    sigChanged.emit();
}

void vnGroupEditorConfig::liPopupsDelete(vnListItems* list, int row)
{
    // The text is read from what the list holds at this moment, so the row must already be out of
    // the list when the signal arrives.
    liPopupsChanged(list, row);
}
