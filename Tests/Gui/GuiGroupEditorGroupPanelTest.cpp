// The group properties panel beside the group editor: what loading a group shows, each
// control writing its field into the editor's group, the name signal rewriting the typed
// name, the question before a popup group is shown on the table, the popup list read from
// and written to its "TTL:"/"POP:" text, and the popup names reaching the items' grid.
#include <deque>

#include <gtest/gtest.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnColorBox.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorConfig.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "MessageDialogDriver.h"

namespace
{
// Counts how often the panel signals a change, so that a test can tell a user's edit from a plain
// load.
struct Counter
{
    int count = 0;
    void hit() { ++count; }
};

struct CopySuffix
{
    // The name comes by reference, and writing to it changes what the panel stores. Because "Other
    // Copy" does not equal "Other", a second signal would not add the suffix again.
    void rename(wxString& name)
    {
        if (name == "Other")
            name += " Copy";
    }
};
} // namespace

class GuiGroupEditorGroupPanel : public ControlFrameFixture
{
protected:
    // The kind is fixed here because addControls needs it when it builds the panel.
    explicit GuiGroupEditorGroupPanel(bool popupKind = false)
        : ControlFrameFixture({.title = "group properties", .at = {50, 50}, .size = {460, 520}, .panel = false,
                               .ownUserFolder = true, .receiver = true})
        , m_popupKind(popupKind)
    {
    }
    void addControls() override
    {
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        m_config = new vnGroupEditorConfig(m_frame, wxID_ANY, m_popupKind);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_config, 1, wxEXPAND);
        sizer->Add(m_editor, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        // Connected before any group is loaded, so a signal sent during loading would be counted
        // too.
        m_slots.addSlot(m_config->sigChanged.connect(
            new Slot_0_MemFunc<Counter>(&m_config->sigChanged, &m_changed, &Counter::hit)));
    }
    // The signals are members of the panel, which goes with the frame, so the slots are taken off
    // while the panel still exists.
    void beforeClose() override { m_slots.disconnectAll(); }

    void loadGroup(const LayoutManager::group_info& group)
    {
        // The editor gets the group before it is given the panel, so setConfig fills the controls
        // from the new group, also when a test loads a second one.
        m_editor->loadFrom(group, false);
        m_editor->setConfig(m_config);
    }
    LayoutManager::group_info statGroup()
    {
        // A group with a recognisable value for each control. Its popup is the older bare name and
        // not the "TTL:"/"POP:" text.
        LayoutManager::group_info group;
        group.name = "Main";
        group.type = LayoutManager::GROUP_GRID;
        group.separator = "|";
        group.separatorColor = *wxRED;
        group.padding = 4;
        group.showType = LayoutManager::SHOW_EVERYONE;
        group.colorBack = *wxBLUE;
        group.translucency = 30;
        group.popupGroup = "Overview";
        LayoutManager::group_item_info item;
        item.name = "VPIP";
        group.items.add(item);
        return group;
    }
    void command(wxEventType type, int id, wxWindow* from)
    {
        // Selecting in a combo box or ticking a check box from code sends no event, so the tests
        // set the control and then send the event a user's click would cause.
        wxCommandEvent event(type, id);
        event.SetEventObject(from);
        m_config->GetEventHandler()->ProcessEvent(event);
    }
    void scroll(int value)
    {
        // A slider moved from code is silent as well; the scroll event carries the new position.
        m_config->opacitySlider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, m_config->opacitySlider->GetId(), value);
        event.SetEventObject(m_config->opacitySlider);
        m_config->GetEventHandler()->ProcessEvent(event);
    }

    bool m_popupKind;
    vnGroupEditor* m_editor = nullptr;
    vnGroupEditorConfig* m_config = nullptr;
    Counter m_changed;
    SlotContainer m_slots;
};

TEST_F(GuiGroupEditorGroupPanel, LoadShowsTheGroupAndEmitsNothing)
{
    loadGroup(statGroup());
    EXPECT_EQ(m_config->nameField->GetValue(), "Main");
    EXPECT_EQ(m_config->separatorField->GetValue(), "|");
    EXPECT_EQ(m_config->paddingField->GetValue(), "4");
    EXPECT_EQ(m_config->separatorColour->getColor(), *wxRED);
    EXPECT_TRUE(m_config->gridBox->GetValue());
    EXPECT_EQ(m_config->showCombo->GetValue(), "Everyone");
    EXPECT_EQ(m_config->displayCombo->GetValue(), "Normal");
    EXPECT_EQ(m_config->backColour->getColor(), *wxBLUE);
    // The slider shows opacity, the reverse of the stored translucency: 100 - 30 = 70.
    EXPECT_EQ(m_config->opacitySlider->GetValue(), 70);
    // The older bare name is one row.
    ASSERT_EQ(m_config->popupList->getItemCount(), 1);
    EXPECT_EQ(m_config->popupList->getItem(0)[0], "Overview");
    EXPECT_EQ(m_changed.count, 0);

    LayoutManager::group_info none = statGroup();
    // One titled line with no popup means that nothing is assigned, so the list stays empty.
    none.popupGroup = "TTL:Default\tPOP:\n";
    // Flag value 4 belongs to the second choice of the display combo, and the same value is
    // written when that choice is made.
    none.displayFlags = 4;
    loadGroup(none);
    EXPECT_EQ(m_config->popupList->getItemCount(), 0);
    EXPECT_EQ(m_config->displayCombo->GetValue(), "Lower Opacity Until Mouse Over");
    EXPECT_EQ(m_changed.count, 0);
}

TEST_F(GuiGroupEditorGroupPanel, EachControlWritesItsField)
{
    loadGroup(statGroup());
    m_config->gridBox->SetValue(false);
    command(wxEVT_CHECKBOX, m_config->gridBox->GetId(), m_config->gridBox);
    EXPECT_EQ(m_editor->group.type, LayoutManager::GROUP_NORMAL);

    // The reverse holds for writing too: slider 0 stores translucency 100, slider 100 stores 0.
    scroll(0);
    EXPECT_EQ(m_editor->group.translucency, 100);
    scroll(100);
    EXPECT_EQ(m_editor->group.translucency, 0);

    // An emptied padding field stores 1; a decimal part is cut.
    m_config->paddingField->SetValue("");
    // No event is sent by hand here: SetValue on a text field raises the text event itself.
    EXPECT_EQ(m_editor->group.padding, 1);
    m_config->paddingField->SetValue("7");
    EXPECT_EQ(m_editor->group.padding, 7);
    m_config->separatorField->SetValue("-");
    EXPECT_EQ(m_editor->group.separator, "-");

    m_config->displayCombo->SetSelection(1);
    command(wxEVT_COMBOBOX, vnGroupEditorConfig::ID_DISPLAY, m_config->displayCombo);
    EXPECT_EQ(m_editor->group.displayFlags, 4);
    m_config->showCombo->SetSelection(2);
    command(wxEVT_COMBOBOX, vnGroupEditorConfig::ID_SHOW, m_config->showCombo);
    EXPECT_EQ(m_editor->group.showType, LayoutManager::SHOW_HERO_ONLY);
    // Eight edits were made: the grid box, two slider moves, two paddings, the separator and the
    // two combos. More signals are allowed, because one edit may send several.
    EXPECT_GE(m_changed.count, 8);

    // The saved group carries every field.
    LayoutManager::group_info saved;
    m_editor->saveInto(saved);
    // Saving copies the edited values out, so the panel's edits reach the group that will be
    // stored.
    EXPECT_EQ(saved.padding, 7);
    EXPECT_EQ(saved.type, LayoutManager::GROUP_NORMAL);
}

TEST_F(GuiGroupEditorGroupPanel, TheNameSignalMayRewriteTheTypedName)
{
    loadGroup(statGroup());
    CopySuffix suffix;
    // The slot receives the name as typed and may change it before the panel stores it.
    m_slots.addSlot(m_config->sigName.connect(
        new Slot_1_MemFunc<CopySuffix, wxString&>(&m_config->sigName, &suffix, &CopySuffix::rename)));
    m_config->nameField->SetValue("Other");
    EXPECT_EQ(m_config->nameField->GetValue(), "Other Copy");
    long from = 0;
    long to = 0;
    m_config->nameField->GetSelection(&from, &to);
    // "Other" has 5 characters and "Other Copy" 10, so the added part is selected and the next key
    // typed replaces it.
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, 10);
    EXPECT_EQ(m_editor->group.name, "Other Copy");
    // A name the slot leaves alone is stored as typed.
    m_config->nameField->SetValue("Fine");
    EXPECT_EQ(m_editor->group.name, "Fine");
}

TEST_F(GuiGroupEditorGroupPanel, APopupGroupShownOnTheTableIsAskedAbout)
{
    LayoutManager::group_info popup = statGroup();
    popup.showType = LayoutManager::SHOW_POPUP;
    loadGroup(popup);
    // The display choice concerns groups that stay on the table, so it is hidden for a popup
    // group.
    EXPECT_FALSE(m_config->displayCombo->IsShown());
    // The answers are given in this order: No to the first question, Yes to the second.
    MessageDialogDriver::Answers answers({wxNO, wxYES});
    m_config->showCombo->SetSelection(0);
    command(wxEVT_COMBOBOX, vnGroupEditorConfig::ID_SHOW, m_config->showCombo);
    // After No the group keeps its type and no change is signalled.
    EXPECT_EQ(m_editor->group.showType, LayoutManager::SHOW_POPUP);
    EXPECT_EQ(m_changed.count, 0);
    // The same event again, now answered with Yes: the type changes and the single signal of the
    // whole test is sent.
    command(wxEVT_COMBOBOX, vnGroupEditorConfig::ID_SHOW, m_config->showCombo);
    EXPECT_EQ(m_editor->group.showType, LayoutManager::SHOW_EVERYONE);
    EXPECT_EQ(m_changed.count, 1);
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[0].caption, "Change Popup?");
    EXPECT_EQ(answers.boxes[0].message, "You are changing the type of a popup group.\n\nThis will make the group display "
                                        "on the table at all times.\n\nAre you sure you want to make this change?");
}

TEST_F(GuiGroupEditorGroupPanel, PopupRowsAreWrittenAsTitledLines)
{
    loadGroup(statGroup());
    Array<wxString> row;
    row.add("Overview");
    // Setting the row to the name it already shows still rewrites the older bare name in the
    // titled form.
    m_config->popupList->setItem(0, row, true);
    EXPECT_EQ(m_editor->group.popupGroup, "TTL:Overview\tPOP:Overview\n");
    Array<wxString> second;
    second.add("Steal");
    // Index -1 appends a row.
    m_config->popupList->setItem(-1, second, true);
    EXPECT_EQ(m_editor->group.popupGroup, "TTL:Overview\tPOP:Overview\nTTL:Steal\tPOP:Steal\n");
    Array<wxString> empty;
    empty.add("");
    // An emptied row is not dropped from the text: it becomes a line with empty title and popup,
    // so the rows keep their places.
    m_config->popupList->setItem(1, empty, true);
    EXPECT_EQ(m_editor->group.popupGroup, "TTL:Overview\tPOP:Overview\nTTL:\tPOP:\n");
}

TEST_F(GuiGroupEditorGroupPanel, ClearResetsTheControlsOnly)
{
    loadGroup(statGroup());
    m_config->clear();
    EXPECT_EQ(m_config->nameField->GetValue(), "");
    // Clearing empties the padding field without storing the 1 that emptying it by hand would
    // store, as no change is signalled.
    EXPECT_EQ(m_config->paddingField->GetValue(), "");
    EXPECT_FALSE(m_config->gridBox->GetValue());
    EXPECT_EQ(m_config->opacitySlider->GetValue(), 100);
    EXPECT_EQ(m_config->backColour->getColor(), *wxBLACK);
    EXPECT_EQ(m_config->popupList->getItemCount(), 0);
    EXPECT_EQ(m_changed.count, 0);
    // The editor's group is untouched, so clearing the panel loses no data.
    EXPECT_EQ(m_editor->group.name, "Main");
}

TEST_F(GuiGroupEditorGroupPanel, TheItemsPopupChoiceOffersThePanelsNames)
{
    auto* props = new vnGroupEditorItemProperties(m_frame);
    m_frame->GetSizer()->Add(props, 1, wxEXPAND);
    Array<wxString> names;
    names.add("Overview");
    names.add("Steal");
    // The names are handed to the panel before the group is loaded; the items' grid gets them from
    // there through the editor.
    m_config->setPopups(names);
    LayoutManager::group_info group = statGroup();
    group.items[0].popup = "Steal";
    loadGroup(group);
    m_editor->setPropertyEditor(props);
    // Loading selected the group's first item, so the grid opens with that one item.
    ASSERT_EQ(props->getItems().size(), 1u);
    wxPGProperty* popup = props->grid->GetProperty("Popup");
    ASSERT_NE(popup, nullptr);
    // Two names give three choices, because one entry stands before them. "Overview" is therefore
    // value 1 and "Steal" value 2.
    EXPECT_EQ(popup->GetChoices().GetCount(), 3u);
    EXPECT_EQ(popup->GetValue().GetLong(), 2);
    props->grid->ChangePropertyValue("Popup", 1L);
    // The grid may still hold an edit back, so it is committed before the item's record is read.
    props->commitPending();
    EXPECT_EQ(m_editor->group.items[0].popup, "Overview");
}

// The same fixture with the panel built for popup groups. It inherits the helpers, but popupList
// is null here, so tests must not use the popup list.
class GuiGroupEditorPopupGroupPanel : public GuiGroupEditorGroupPanel
{
protected:
    GuiGroupEditorPopupGroupPanel()
        : GuiGroupEditorGroupPanel(true)
    {
    }
};

TEST_F(GuiGroupEditorPopupGroupPanel, OffersThePopupTypesAndNoPopupList)
{
    EXPECT_EQ(m_config->popupList, nullptr);
    // The combo holds just the two popup types, so index 0 means "Popup" here and "Everyone" in
    // the ordinary panel.
    ASSERT_EQ(m_config->showCombo->GetCount(), 2u);
    EXPECT_EQ(m_config->showCombo->GetString(0), "Popup");
    EXPECT_EQ(m_config->showCombo->GetString(1), "Table Popup");
    LayoutManager::group_info group = statGroup();
    group.showType = LayoutManager::SHOW_TABLE_POPUP;
    loadGroup(group);
    EXPECT_EQ(m_config->showCombo->GetValue(), "Table Popup");
    // Between the popup types nothing is asked.
    MessageDialogDriver::Answers answers;
    m_config->showCombo->SetSelection(0);
    command(wxEVT_COMBOBOX, vnGroupEditorConfig::ID_SHOW, m_config->showCombo);
    EXPECT_EQ(m_editor->group.showType, LayoutManager::SHOW_POPUP);
    EXPECT_TRUE(answers.boxes.empty());
}
