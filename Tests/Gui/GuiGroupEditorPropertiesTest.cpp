// The item properties panel beside the group editor: one property change reaching every
// selected item, the colour-range page and its presets file, the statistic item's grid
// (its numeric properties, "Has Position", "Popup", the colours that may be emptied), and
// the panel attached to a real editor: new selections shown, a pending edit applied before
// the group is copied out, a panel closed before its posted update runs.
#include <deque>
#include <memory>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "MessageDialogDriver.h"

namespace
{
// Builds an entry that belongs to no editor. The record supplies name and type, while the
// classification comes from the two expressions alone, so a test picks the behaviour through them:
// "/%" gives a number that can take colour ranges, ignore_formatting(...) gives a text.
vnGroupEditorEntryRef statItem(const wxString& name, const wxString& format, const wxString& value = wxString())
{
    auto item = std::make_shared<vnGroupEditorEntry>(vnGroupEditorEntry::KIND_STAT, name);
    LayoutManager::group_item_info rec;
    rec.name = name;
    rec.type = LayoutManager::ITEM_STAT;
    // The record is stored whole here; tests that need a prefix, a colour or decimals write them
    // afterwards through record().
    item->setRecord(rec);
    item->sample = vnClassifyStatistic(format, value);
    return item;
}

// One row of the colour list: minimum, maximum, colour. The colour is the signed decimal form of a
// 32-bit alpha, red, green, blue value, so "-65536" is 0xffff0000, opaque red.
Array<wxString> row(const wxString& a, const wxString& b, const wxString& c)
{
    Array<wxString> out;
    out.add(a);
    out.add(b);
    out.add(c);
    return out;
}

// Puts "|" before each cell except the first, so that a whole row compares as one string such as
// "10|20.5|-65536".
wxString joined(const Array<wxString>& values)
{
    wxString out;
    for (int i = 0; i < values.getCount(); ++i)
        out += (i ? "|" : "") + values[i];
    return out;
}

// Gives the expected form of one field of the presets file. Name and ranges are encoded
// separately, so the tabs and line ends inside the ranges text cannot be mistaken for those that
// divide the file.
std::string b64(const std::string& text)
{
    return vnxBase64Encode(Buffer(wxString::FromUTF8(text))).ToStdString();
}

// Keeps the property names a signal delivers in order of arrival, so a test can check which
// property was announced and also how often.
struct NameLog
{
    std::vector<wxString> names;
    void hit(const wxString& name) { names.push_back(name); }
};
} // namespace

// Holds the panel without an editor: tests hand it items through load(nullptr, ...), where the
// last item of the list is the one shown. Two logs record what the panel announces before and
// after it writes to the items.
class GuiGroupEditorProperties : public ControlFrameFixture
{
protected:
    GuiGroupEditorProperties()
        : ControlFrameFixture({.title = "item properties", .at = {40, 40}, .size = {420, 520}, .panel = false,
                               .ownUserFolder = true, .receiver = true})
    {
    }
    void addControls() override
    {
        m_props = new vnGroupEditorItemProperties(m_frame);
        // Redirected before a test can add a preset, so that the presets are written to the
        // temporary folder.
        m_props->presetsPath = m_dir.file("ColorRanges.cfg");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_props, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        // A slot is given its signal, its receiver and the member to call. The container keeps
        // both connections so that they can be dropped together.
        m_slots.addSlot(m_props->sigItemChanging.connect(new Slot_1_MemFunc<NameLog, const wxString&>(
            &m_props->sigItemChanging, &m_changing, &NameLog::hit)));
        m_slots.addSlot(m_props->sigItemChanged.connect(new Slot_1_MemFunc<NameLog, const wxString&>(
            &m_props->sigItemChanged, &m_changed, &NameLog::hit)));
    }
    // The slots refer to the panel's signals and to the logs in this object, so the connections
    // have to go while both still exist.
    void beforeClose() override { m_slots.disconnectAll(); }

    // Row -1 appends. The list treats this as an edit by the user: with the page enabled, the
    // selected items receive the ranges and "ColorRange" is announced.
    void addRange(const wxString& min, const wxString& max, const wxString& colour)
    {
        m_props->colorList->setItem(-1, row(min, max, colour), true);
    }

    TestSupport::TempDir m_dir;
    // A child window of the frame, which deletes it; the fixture only borrows the pointer.
    vnGroupEditorItemProperties* m_props = nullptr;
    NameLog m_changing;
    NameLog m_changed;
    SlotContainer m_slots;
};

TEST_F(GuiGroupEditorProperties, OneChangeReachesEverySelectedItemWhichKeepsItsOtherProperties)
{
    auto a = statItem("A", "/%");
    auto b = statItem("B", "format_number(x, 1, true, false)");
    // The prefixes differ on purpose. If a change wrote the whole grid to both items, a would end
    // up with "b:" as well.
    a->record().prefix = "a:";
    b->record().prefix = "b:";
    a->record().decimals = 1;
    m_props->load(nullptr, {a, b});
    // The grid shows the last selected item.
    ASSERT_NE(m_props->grid->GetProperty("Prefix"), nullptr);
    EXPECT_EQ(m_props->grid->GetProperty("Prefix")->GetValueAsString(), "b:");

    // The grid only queues the change; the items are written from a posted event, so the test has
    // to pump until the changed signal arrives.
    m_props->grid->ChangePropertyValue("Decimals", 4L);
    ASSERT_TRUE(pumpUntil([&] { return !m_changed.names.empty(); }));
    EXPECT_EQ(a->getRecord().decimals, 4);
    EXPECT_EQ(b->getRecord().decimals, 4);
    EXPECT_EQ(a->getRecord().prefix, "a:");
    EXPECT_EQ(b->getRecord().prefix, "b:");
    // The signals are sent once for a change and not once for an item: two items are selected, yet
    // each log holds a single name.
    EXPECT_EQ(m_changing.names, std::vector<wxString>{"Decimals"});
    EXPECT_EQ(m_changed.names, std::vector<wxString>{"Decimals"});
}

// Color ranges are offered only if the whole selection can take them, so one unsuitable item
// switches the page off for the others too.
TEST_F(GuiGroupEditorProperties, EmptySelectionDisablesAndATextStatisticDisablesColorRanges)
{
    m_props->load(nullptr, {});
    EXPECT_FALSE(m_props->IsEnabled());
    EXPECT_EQ(m_props->grid->GetRoot()->GetChildCount(), 0u);

    auto number = statItem("VPIP", "/%");
    auto text = statItem("Name", "ignore_formatting(str_player_name)");
    // The word decimals in the value makes this statistic numeric, but without color_range it
    // cannot take ranges. It separates the two properties, which the "/%" statistic has together.
    auto remote = statItem("R", "", "_remote(x, decimals)");
    m_props->load(nullptr, {number});
    EXPECT_TRUE(m_props->IsEnabled());
    EXPECT_TRUE(m_props->colorRangesEnabled);
    m_props->load(nullptr, {number, text});
    // The text statistic is last here, while the remote one comes first in the next load; the
    // position of the unsuitable item makes no difference.
    EXPECT_FALSE(m_props->colorRangesEnabled);
    // A remote number without colour ranges offers none either.
    m_props->load(nullptr, {remote, number});
    EXPECT_FALSE(m_props->colorRangesEnabled);
    // Nothing reaches the items while the page is off.
    addRange("1", "2", "-65536");
    // This statistic could take ranges by itself, so its empty list shows that the disabled page
    // held the change back.
    EXPECT_EQ(number->getRecord().condFormat.getCount(), 0);
    EXPECT_EQ(remote->getRecord().condFormat.getCount(), 0);
}

TEST_F(GuiGroupEditorProperties, RangesShowTrimmedWithTheirColourAndReachEachItemAsItsOwnCopy)
{
    auto a = statItem("A", "/%");
    auto b = statItem("B", "/%");
    // Opaque red becomes 0xffff0000 and is shown as -65536; the null colour of the next range is
    // shown as 0.
    b->record().condFormat.add({10, 20.5, wxColour(255, 0, 0)});
    b->record().condFormat.add({25.5, 30, wxColour()});
    // Item b is last, so its two ranges fill the list although a has none.
    m_props->load(nullptr, {a, b});
    ASSERT_EQ(m_props->colorList->getItemCount(), 2);
    EXPECT_EQ(joined(m_props->colorList->getItem(0)), "10|20.5|-65536");
    EXPECT_EQ(joined(m_props->colorList->getItem(1)), "25.5|30|0");
    // Filling the list applies nothing.
    EXPECT_EQ(a->getRecord().condFormat.getCount(), 0);
    EXPECT_TRUE(m_changed.names.empty());

    // 0xff00ff00 is above the largest signed int, and the cast turns it into -16711936, the form
    // in which the list holds opaque green.
    addRange("40", "50", wxString::Format("%d", static_cast<int>(0xff00ff00)));
    EXPECT_EQ(m_changed.names, std::vector<wxString>{"ColorRange"});
    // Item a goes from no ranges to three: an edit hands over the complete list shown, not just
    // the new row.
    ASSERT_EQ(a->getRecord().condFormat.getCount(), 3);
    ASSERT_EQ(b->getRecord().condFormat.getCount(), 3);
    EXPECT_EQ(a->getRecord().condFormat[2].color, wxColour(0, 255, 0));
    // Each item holds its own list.
    a->record().condFormat[0].min = 99;
    EXPECT_NEAR(b->getRecord().condFormat[0].min, 10, 1e-6);
    // These ranges are read back from the text of the rows, hence the comparison with a tolerance.
    Array<LayoutManager::cond_fmt> shown = m_props->getColorRanges();
    ASSERT_EQ(shown.getCount(), 3);
    EXPECT_NEAR(shown[1].max, 30, 1e-6);
}

TEST_F(GuiGroupEditorProperties, PresetsAreWrittenOverwrittenRemovedAndReset)
{
    auto a = statItem("A", "/%");
    m_props->load(nullptr, {a});
    addRange("10", "20.5", "-65536");
    m_props->addPreset("Red");
    // A preset takes one line: its name, a tab, its ranges. Within the ranges text each range has
    // its own line, the limits with four decimals and the colour as eight hex digits, so 20.5 and
    // -65536 become 20.5000 and ffff0000.
    EXPECT_EQ(TestSupport::readFile(m_props->presetsPath),
              b64("Red") + "\t" + b64("10.0000\t20.5000\tffff0000\n") + "\n");
    EXPECT_EQ(m_props->presetBox->GetValue(), "Red");
    EXPECT_TRUE(m_props->btnSave->IsEnabled());
    m_props->addPreset("Blue");
    ASSERT_EQ(m_props->presets.getCount(), 2);
    // Two presets make three choices, because "<Reset>" occupies index 0 of the box without being
    // in the presets list.
    EXPECT_EQ(m_props->presetBox->GetCount(), 3u);
    EXPECT_EQ(m_props->presetBox->GetString(0), "<Reset>");

    {
        // Overwriting asks first; No keeps everything, Yes moves the name to the end.
        MessageDialogDriver::Answers answers({wxNO, wxYES});
        // Takes the first scripted answer, No, so the order stays Red, Blue; the same call below
        // takes Yes and makes it Blue, Red.
        m_props->addPreset("Red");
        EXPECT_EQ(m_props->presets[0].name, "Red");
        m_props->addPreset("Red");
        ASSERT_EQ(answers.boxes.size(), 2u);
        EXPECT_EQ(answers.boxes[0].message, "A preset with this name already exists.  Overwrite it?");
        EXPECT_EQ(answers.boxes[0].caption, "Overwrite Existing?");
    }
    ASSERT_EQ(m_props->presets.getCount(), 2);
    EXPECT_EQ(m_props->presets[0].name, "Blue");
    EXPECT_EQ(m_props->presets[1].name, "Red");

    // Removing the second preset chooses the one before it; removing the first "<Reset>".
    m_props->onPresetSelected("Red");
    m_props->removePreset(false);
    EXPECT_EQ(m_props->presetBox->GetValue(), "Blue");
    ASSERT_EQ(m_props->presets.getCount(), 1);
    // Choosing a preset also applies it. Blue was saved with the same single range as Red, so the
    // item still has one.
    ASSERT_EQ(a->getRecord().condFormat.getCount(), 1);
    m_props->removePreset(false);
    EXPECT_EQ(m_props->presets.getCount(), 0);
    EXPECT_EQ(TestSupport::readFile(m_props->presetsPath), "");
    // "<Reset>" leaves the selected items without ranges.
    EXPECT_EQ(a->getRecord().condFormat.getCount(), 0);
    // With "<Reset>" chosen there is no preset left for the button to remove.
    EXPECT_FALSE(m_props->btnRemove->IsEnabled());
}

TEST_F(GuiGroupEditorProperties, AFailedWriteIsReportedAndKeepsThePresetsInMemory)
{
    auto a = statItem("A", "/%");
    m_props->load(nullptr, {a});
    // -16777216 is 0xff000000, opaque black.
    addRange("1", "2", "-16777216");
    // The folder does not exist and saving does not create it, which makes the write fail.
    m_props->presetsPath = m_dir.file("missing-folder/ColorRanges.cfg");
    MessageDialogDriver::Answers answers;
    m_props->addPreset("Black");
    ASSERT_EQ(answers.boxes.size(), 1u);
    // The message has to name the path, so that the user can see which file could not be written.
    EXPECT_NE(answers.boxes[0].message.Find(m_props->presetsPath), wxNOT_FOUND);
    ASSERT_EQ(m_props->presets.getCount(), 1);
    EXPECT_EQ(m_props->presets[0].name, "Black");
    EXPECT_EQ(m_props->presetBox->GetValue(), "Black");
    EXPECT_FALSE(wxFileName::FileExists(m_props->presetsPath));
}

// Calls the populate and apply functions directly on the panel's grid. No load takes place, so
// what the grid holds depends only on the item and the context passed in.
TEST_F(GuiGroupEditorProperties, StatisticGridOffersItsKindsProperties)
{
    auto number = statItem("VPIP", "/%");
    number->record().popup = "Steal";
    number->record().hasPosition = LayoutManager::HAS_POSITION_OUT_FLOP;
    Array<wxString> popups;
    popups.add("Overview");
    popups.add("Steal");
    vnItemPropertyContext context;
    context.popupNames = popups;
    context.categories.add("Flop");
    wxPropertyGrid* grid = m_props->grid;
    vnStatItemPopulateProperties(grid, *number, context);
    for (const char* label : {"Font", "Foreground", "Background", "Transparent Background", "Decimals",
                              "Show Times/Opportunities", "Hide Opportunities Above", "Minimum Opportunities",
                              "Prefix", "Prefix Color", "Suffix", "Suffix Color", "Position", "Has Position",
                              "Alignment (Grid Only)", "Column Span (Grid Only)", "Popup"})
        EXPECT_NE(grid->GetProperty(label), nullptr) << label;
    // Choice 0 is "No Popup" and the offered names count from 1, so "Steal", second in the list,
    // is 2.
    EXPECT_EQ(grid->GetProperty("Popup")->GetValue().GetLong(), 2);
    // The property holds the stored setting and not the place in the list: out of position on the
    // flop is the third choice, index 2, but its value is 4.
    EXPECT_EQ(grid->GetProperty("Has Position")->GetValue().GetLong(), 4);
    // One category gives three choices: any position, in position and out of position on the flop.
    EXPECT_EQ(grid->GetProperty("Has Position")->GetChoices().GetCount(), 3u);
    EXPECT_FALSE(grid->GetProperty("Has Position")->HasFlag(wxPG_PROP_HIDDEN));

    // A popup name the panel does not offer shows "No Popup"; applying everything clears it.
    number->record().popup = "Gone";
    vnStatItemPopulateProperties(grid, *number, context);
    EXPECT_EQ(grid->GetProperty("Popup")->GetValue().GetLong(), 0);
    // An empty property name applies the whole grid; a label such as "Prefix Color" applies that
    // property alone.
    vnStatItemApplyProperties(grid, wxString(), *number, popups);
    EXPECT_EQ(number->getRecord().popup, "");

    // A text statistic in a popup group: no numeric properties, no "Popup", hidden
    // "Has Position"; applying all zeroes the stored count settings.
    auto text = statItem("Name", "ignore_formatting(str_player_name)");
    // Settings a numeric statistic might have left behind. They show what applying does to values
    // for which the grid has no property.
    text->record().decimals = 3;
    text->record().percent = LayoutManager::TIMES_OPPS_BOTH;
    text->record().popup = "Steal";
    vnItemPropertyContext popupGroup;
    popupGroup.popupGroup = true;
    vnStatItemPopulateProperties(grid, *text, popupGroup);
    EXPECT_EQ(grid->GetProperty("Decimals"), nullptr);
    EXPECT_EQ(grid->GetProperty("Popup"), nullptr);
    // This property exists and is merely hidden, so the lookup finds it, whereas "Decimals" and
    // "Popup" give null.
    EXPECT_TRUE(grid->GetProperty("Has Position")->HasFlag(wxPG_PROP_HIDDEN));
    vnStatItemApplyProperties(grid, wxString(), *text, Array<wxString>());
    EXPECT_EQ(text->getRecord().decimals, 0);
    EXPECT_EQ(text->getRecord().percent, LayoutManager::TIMES_OPPS_NONE);
    // The popup is kept when the grid has no property for it, unlike the count settings above,
    // which fall back to zero.
    EXPECT_EQ(text->getRecord().popup, "Steal");
}

// The two colours follow different rules. An emptied prefix colour means no colour of its own and
// is stored as null; the foreground must have a colour, so emptying it restores the stored one.
TEST_F(GuiGroupEditorProperties, EmptiedPrefixColourBecomesNullWhileForegroundKeepsItsColour)
{
    auto item = statItem("VPIP", "/%");
    item->record().prefixColor = *wxRED;
    item->record().colorFore = *wxGREEN;
    wxPropertyGrid* grid = m_props->grid;
    vnStatItemPopulateProperties(grid, *item, vnItemPropertyContext());
    auto* prefix = dynamic_cast<vnColorProperty*>(grid->GetProperty("Prefix Color"));
    auto* fore = dynamic_cast<vnColorProperty*>(grid->GetProperty("Foreground"));
    ASSERT_NE(prefix, nullptr);
    ASSERT_NE(fore, nullptr);
    EXPECT_EQ(prefix->getColour(), *wxRED);
    EXPECT_EQ(prefix->OnMeasureImage(0), wxSize(20, -1));

    // The user empties the fields: validation marks them cleared.
    wxVariant empty;
    wxPGValidationInfo info;
    // A null variant stands for the empty field. Validation accepts it and sets the cleared flag,
    // which tells the later apply that the user emptied the field.
    EXPECT_TRUE(prefix->ValidateValue(empty, info));
    EXPECT_TRUE(prefix->cleared);
    EXPECT_TRUE(fore->ValidateValue(empty, info));
    // Puts the property in the state that follows an accepted empty value, since validation was
    // called here without the grid.
    prefix->SetValueToUnspecified();
    fore->SetValueToUnspecified();
    vnStatItemApplyProperties(grid, "Prefix Color", *item, Array<wxString>());
    vnStatItemApplyProperties(grid, "Foreground", *item, Array<wxString>());
    EXPECT_FALSE(item->getRecord().prefixColor.IsOk());
    // Applying uses up the flag, so a later apply does not clear the colour again.
    EXPECT_FALSE(prefix->cleared);
    EXPECT_FALSE(prefix->getColour().IsOk());
    EXPECT_EQ(item->getRecord().colorFore, *wxGREEN);
    // The property is refreshed too: after the emptied field was refused, the grid shows the green
    // that the record kept.
    EXPECT_EQ(fore->getColour(), *wxGREEN);
}

// The panel attached to a real editor.
class GuiGroupEditorPropertiesWired : public GuiGroupEditorProperties
{
protected:
    void addControls() override
    {
        // The base has to run first, because it creates the panel and the sizer that the editor is
        // added to.
        GuiGroupEditorProperties::addControls();
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        m_frame->GetSizer()->Add(m_editor, 1, wxEXPAND);
        m_frame->Layout();
        // Attached before the group is loaded, so that the selection made by loading already
        // reaches the panel.
        m_editor->setPropertyEditor(m_props);
        LayoutManager::group_info group;
        group.name = "G";
        for (const char* name : {"A", "B"})
        {
            LayoutManager::group_item_info info;
            info.name = name;
            info.type = LayoutManager::ITEM_STAT;
            // A value the tests do not edit; finding it unchanged in the saved group shows that
            // the edit touched nothing else.
            info.decimals = 1;
            group.items.add(info);
        }
        m_editor->loadFrom(group, false);
    }
    vnGroupEditor* m_editor = nullptr;
};

TEST_F(GuiGroupEditorPropertiesWired, SelectionIsShownAndAPendingEditIsSavedWithTheGroup)
{
    // Loading selected the first statistic.
    ASSERT_EQ(m_props->getItems().size(), 1u);
    EXPECT_EQ(m_props->getItems()[0]->getRecord().name, "A");
    m_editor->itemSelectAll();
    EXPECT_EQ(m_props->getItems().size(), 2u);

    m_props->grid->ChangePropertyValue("Prefix", wxString("p"));
    // Copied out before the posted update ran: the change is there all the same.
    LayoutManager::group_info saved;
    // No event has run since the change, so the new prefix can only be there because saving
    // applies the pending edit first.
    m_editor->saveInto(saved);
    ASSERT_EQ(saved.items.getCount(), 2);
    EXPECT_EQ(saved.items[0].prefix, "p");
    EXPECT_EQ(saved.items[1].prefix, "p");
    EXPECT_EQ(saved.items[1].decimals, 1);
    // The posted update finds nothing left to do.
    pumpEvents(50);
    // Saving used up the pending edit, so the posted event neither writes nor signals a second
    // time.
    EXPECT_EQ(m_changed.names.size(), 1u);

    // A null entry clears the selection, and the panel follows with an empty list.
    m_editor->itemSelected(nullptr, false, false);
    EXPECT_TRUE(m_props->getItems().empty());
}

TEST_F(GuiGroupEditorPropertiesWired, RemovedItemsAndAClosedPanelAreNotTouchedByPostedUpdates)
{
    // A shared reference, so the entry outlives its removal from the editor and can still be
    // examined.
    vnGroupEditorEntryRef held = m_props->getItems().at(0);
    m_props->grid->ChangePropertyValue("Prefix", wxString("q"));
    // The editor drops every line while the update is posted; the item stays alive.
    m_editor->clear();
    pumpEvents(50);
    EXPECT_EQ(held->getRecord().prefix, "q");

    // The entry is in no line of the editor any more, but the panel can edit it all the same.
    m_props->load(m_editor, {held});
    m_props->grid->ChangePropertyValue("Suffix", wxString("s"));
    // The connections must go before the panel, because they refer to its signals.
    m_slots.disconnectAll();
    // For a child window Destroy deletes at once, so the update posted for "Suffix" is still
    // waiting when the panel is gone.
    m_props->Destroy();
    m_editor->setPropertyEditor(nullptr);
    pumpEvents(50);
    // A pending edit goes with its panel. The prefix above did arrive, because the panel was still
    // alive when the events ran.
    EXPECT_EQ(held->getRecord().suffix, "");
}

TEST_F(GuiGroupEditorProperties, TextLineAndNoteItemsShowTheirOwnGrids)
{
    auto text = std::make_shared<vnGroupEditorEntry>(vnGroupEditorEntry::KIND_TEXT, "_TXT:Hello");
    LayoutManager::group_item_info rec;
    // The stored name carries the marker "_TXT:", which the grid leaves out when it shows "Hello".
    rec.name = "_TXT:Hello";
    rec.type = LayoutManager::ITEM_TEXT;
    rec.popup = "Steal";
    text->setRecord(rec);
    auto line = std::make_shared<vnGroupEditorEntry>(vnGroupEditorEntry::KIND_HORZ_LINE, "Horizontal Line");
    auto notes = std::make_shared<vnGroupEditorEntry>(vnGroupEditorEntry::KIND_NOTES, "Note Editor");
    auto stat = statItem("VPIP", "/%");
    Array<wxString> popups;
    popups.add("Steal");
    // Set before the load, which fills the "Popup" choices from it; "Steal" is the only name and
    // so has the value 1.
    m_props->setPopupContext(false, popups);

    // The text item is last, so the grid takes the form of a text item and has no "Decimals".
    m_props->load(nullptr, {stat, text});
    wxPropertyGrid* grid = m_props->grid;
    ASSERT_NE(grid->GetProperty("Text"), nullptr);
    EXPECT_EQ(grid->GetProperty("Text")->GetValueAsString(), "Hello");
    EXPECT_EQ(grid->GetProperty("Decimals"), nullptr);
    EXPECT_EQ(grid->GetProperty("Popup")->GetValue().GetLong(), 1);
    EXPECT_FALSE(m_props->colorRangesEnabled);
    // A change of the text reaches the text item; the statistic has no such property.
    m_props->grid->ChangePropertyValue("Text", wxString("Bye"));
    // Applies the queued change at once, without waiting for the posted event.
    m_props->commitPending();
    EXPECT_EQ(text->getRecord().name, "Bye");
    EXPECT_EQ(text->getLabel(), "Text: Bye");
    EXPECT_EQ(stat->getRecord().name, "VPIP");
    // A colour reaches both.
    wxVariant red;
    // A wxColour enters a variant through the stream operator; the grid's colour property needs it
    // in this form.
    red << *wxRED;
    m_props->grid->ChangePropertyValue("Foreground", red);
    m_props->commitPending();
    EXPECT_EQ(text->getRecord().colorFore, *wxRED);
    EXPECT_EQ(stat->getRecord().colorFore, *wxRED);

    m_props->load(nullptr, {line});
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 1u);
    EXPECT_NE(grid->GetProperty("Foreground"), nullptr);
    m_props->load(nullptr, {notes});
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 0u);
}

// Takes the user's way through the field's own control, while the earlier test calls validation
// directly.
TEST_F(GuiGroupEditorProperties, EmptyingThePrefixColourFieldInTheGridClearsIt)
{
    auto item = statItem("VPIP", "/%");
    item->record().prefixColor = *wxRED;
    m_props->load(nullptr, {item});
    pumpEvents(50);
    wxPropertyGrid* grid = m_props->grid;
    // The second argument also focuses the property's editor; the text control fetched next exists
    // only while the property is selected.
    ASSERT_TRUE(grid->SelectProperty("Prefix Color", true));
    auto* field = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(field, nullptr);
    field->SetValue("");
    // Does what leaving the field would do: the empty text is validated and the change is queued
    // for the selected items.
    grid->CommitChangesFromEditor();
    ASSERT_TRUE(pumpUntil([&] { return !m_changed.names.empty(); }));
    EXPECT_EQ(m_changed.names.back(), "Prefix Color");
    EXPECT_FALSE(item->getRecord().prefixColor.IsOk());
}
