// Every group of the built-in cash design loaded into the group editor with all its
// panels attached, edited through them and copied out: nothing is lost or changed but
// the edits, and what is copied out loads and copies out again unchanged.
#include <gtest/gtest.h>
#include <wx/sizer.h>

#include "ControlFrameFixture.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/HudEditor/vnGroupEditor.h"
#include "Gui/HudEditor/vnGroupEditorConfig.h"
#include "Gui/HudEditor/vnGroupEditorItemProperties.h"
#include "Hud/LayoutManager.h"

namespace
{
// The records' names and types, without the line separators the editor writes.
wxString shape(const LayoutManager::group_info& group)
{
    wxString out;
    // Each item adds its name, type number, decimals and count of colour ranges, so an item lost,
    // reordered or changed in one of these alters the string. Separators are skipped because the
    // editor writes them from its own lines.
    for (const auto& item : group.items)
        if (!(item.type == LayoutManager::ITEM_SPECIAL && item.name == "New Line"))
            out += wxString::Format("%s/%d/%d/%d,", item.name, static_cast<int>(item.type), item.decimals,
                                    item.condFormat.getCount());
    return out;
}
} // namespace

// Puts the editor between its two panels, the group's settings and the item's properties, as
// children of one frame.
class GuiGroupEditorShippedProfile : public ControlFrameFixture
{
protected:
    GuiGroupEditorShippedProfile()
        : ControlFrameFixture({.title = "shipped profile", .at = {80, 80}, .size = {600, 500}, .panel = false,
                               .ownUserFolder = true, .receiver = true})
    {
    }
    void addControls() override
    {
        m_editor = new vnGroupEditor(m_frame, wxID_ANY);
        m_config = new vnGroupEditorConfig(m_frame, wxID_ANY, false);
        m_props = new vnGroupEditorItemProperties(m_frame);
        m_props->presetsPath = m_dir.file("ColorRanges.cfg");
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_config, 1, wxEXPAND);
        sizer->Add(m_editor, 1, wxEXPAND);
        sizer->Add(m_props, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        // Both panels are attached before a group is loaded, so each load in the test passes
        // through them.
        m_editor->setConfig(m_config);
        m_editor->setPropertyEditor(m_props);
    }
    TestSupport::TempDir m_dir;
    vnGroupEditor* m_editor = nullptr;
    vnGroupEditorConfig* m_config = nullptr;
    vnGroupEditorItemProperties* m_props = nullptr;
};

TEST_F(GuiGroupEditorShippedProfile, GroupsSurviveTheEditorAndTakeTheEditsMadeInItsPanels)
{
    LayoutManager manager;
    // The profile found below belongs to this manager, which therefore has to live as long as the
    // loop uses the groups.
    manager.createDefault("Cash - Shipped");
    LayoutManager::profile_info* profile = manager.findProfileInfo("Cash - Shipped");
    ASSERT_NE(profile, nullptr);
    // Without groups the loop would pass and check nothing.
    ASSERT_GT(profile->groups.getCount(), 0);
    // Counts the groups whose loaded selection was a statistic; the check at the end makes sure
    // the grid was edited at least once.
    int edited = 0;
    for (int g = 0; g < profile->groups.getCount(); ++g)
    {
        const LayoutManager::group_info& source = profile->groups[g];
        // Adds the group's name to a failure message, as the same checks run for each group.
        SCOPED_TRACE(std::string(source.name.utf8_str()));
        m_editor->loadFrom(source, false);
        LayoutManager::group_info plain;
        m_editor->saveInto(plain);
        EXPECT_EQ(shape(plain), shape(source));
        EXPECT_EQ(plain.name, source.name);
        EXPECT_EQ(plain.padding, source.padding);
        EXPECT_EQ(plain.popupGroup, source.popupGroup);
        EXPECT_EQ(m_config->nameField->GetValue(), source.name);

        // Edits through the group panel and, on a first statistic, through the grid.
        m_config->paddingField->SetValue("3");
        const auto& selection = m_editor->getSelection();
        // A group may begin with a text or a line, or be empty; the prefix edit is then left out
        // and only the padding changes.
        const bool statSelected = selection.size() == 1 && selection[0]->getKind() == vnGroupEditorEntry::KIND_STAT;
        if (statSelected)
        {
            m_props->grid->ChangePropertyValue("Prefix", wxString("x:"));
            ++edited;
        }
        LayoutManager::group_info changed;
        // No events run between the edit and this copy, so the prefix arrives only if saving
        // applies the pending edit first.
        m_editor->saveInto(changed);
        EXPECT_EQ(changed.padding, 3);
        if (statSelected)
        {
            // Finds the first statistic among the saved records, stepping over separators and
            // other kinds. It has to be the selected one.
            int first = -1;
            for (int i = 0; i < changed.items.getCount() && first < 0; ++i)
                if (changed.items[i].type == LayoutManager::ITEM_STAT)
                    first = i;
            ASSERT_GE(first, 0);
            EXPECT_EQ(changed.items[first].prefix, "x:");
            EXPECT_EQ(changed.items[first].name, selection[0]->getRecord().name);
        }

        // What was copied out loads and copies out the same.
        m_editor->loadFrom(changed, false);
        LayoutManager::group_info again;
        m_editor->saveInto(again);
        EXPECT_EQ(shape(again), shape(changed));
        // Separators count here, unlike in shape(): both lists were written by the editor, so even
        // the lines must agree.
        EXPECT_EQ(again.items.getCount(), changed.items.getCount());
        EXPECT_EQ(again.padding, 3);
    }
    // Lets updates still posted from the edits run while the editor and its panels exist.
    pumpEvents(50);
    EXPECT_GT(edited, 0);
}
