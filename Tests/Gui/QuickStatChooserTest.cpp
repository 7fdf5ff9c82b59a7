// The quick statistic chooser: its list in the settings pieces, the saved choice, the
// labels cut to the width, and the configuration dialog over the statistics tree.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "ControlFrameFixture.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnQuickStatChooser.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnStatList.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Support/TestSupport.h"

namespace
{
const wxString category = "Cash Player";
// The settings section the chooser is expected to use: "QSC-", then the "HeatMap" and the category
// that makeChooser passes in. The tests read and write the pieces here directly, so a change to
// how the chooser forms this key must be matched here.
const wxString section = "QSC-HeatMap-Cash Player";

Array<wxString> listOf(std::initializer_list<const char*> names)
{
    Array<wxString> list;
    for (const char* name : names)
        list.add(name);
    return list;
}

std::vector<wxString> toVector(const Array<wxString>& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

std::vector<wxString> entryNames(vnQuickStatChooser* chooser)
{
    // The order of the entries is kept, because the tests compare it with the order of the stored
    // list.
    std::vector<wxString> names;
    for (const vnQuickStatChooser::Entry& entry : chooser->getEntries())
        names.push_back(entry.name);
    return names;
}

wxString piece(int n)
{
    // Pieces are numbered from 1. A piece that was never written reads as an empty string, so the
    // tests cannot tell it from one that was blanked.
    return Options::getString(section, wxString::Format("Stats.Part%d", n), wxString());
}

// The list as the chooser stores it, one text.
wxString encoded(const Array<wxString>& list)
{
    wxString text;
    // Each name is followed by a line feed, the last one too, so a list of n names has n line
    // feeds.
    for (const wxString& name : list)
        text += name + "\n";
    return vnxBase64Encode(Buffer(text));
}

void clickAt(const wxPoint& screen, bool twice = false)
{
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    // The pointer move is handled before the button goes down, so the window under the pointer is
    // already settled when the click arrives.
    GuiFixture::pumpEvents(30);
    if (twice)
        sim.MouseDblClick();
    else
        sim.MouseClick();
    GuiFixture::pumpEvents(100);
}

void clickOn(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    // Aims at most 8 pixels in from the left edge, where a radio button has its circle: a window
    // 155 wide is hit at x + 8, one 10 wide at x + 5.
    clickAt(wxPoint(rect.x + std::min(rect.width / 2, 8), rect.y + rect.height / 2));
}

std::vector<wxString> gridNames(vnReportCtrl* grid)
{
    std::vector<wxString> names;
    for (int row = 0; row < grid->getRowCount(); ++row)
        names.push_back(grid->getDataIndex(row, 0));
    return names;
}

// The first statistic item of that name, depth first.
wxTreeItemId findItem(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& name)
{
    // The cookie holds the position among the children of one parent, so each level of the
    // recursion needs its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
    {
        // Only an item that carries data counts as a statistic. Items without data are not
        // returned even if their text matches, but their children are still searched.
        if (tree->GetItemData(child) && tree->GetItemText(child) == name)
            return child;
        const wxTreeItemId found = findItem(tree, child, name);
        if (found.IsOk())
            return found;
    }
    // An invalid id means that nothing was found in this branch; the caller one level up then goes
    // on with its next child.
    return wxTreeItemId();
}

StatManager::st_stat stat(const wxString& name, const wxString& description, const wxString& group)
{
    StatManager::st_stat s;
    s.m_section = category;
    s.m_name = name;
    s.m_description = description;
    s.m_title = name;
    // A percentage over the player statistics: the chooser's tree lists only those.
    s.m_value = "(sum(cash_hand_player_statistics.cnt_" + name.Lower() + ") / count(*)) * 100";
    s.m_categories.add(group);
    return s;
}
}

class GuiQuickStatChooser : public ControlFrameFixture
{
protected:
    GuiQuickStatChooser()
        : ControlFrameFixture({.title = "quick stats",
                               .at = {40, 40},
                               .size = {260, 260},
                               .panel = false,
                               .ownUserFolder = true,
                               .receiver = true})
    {
    }
    void beforeFrame() override
    {
        // The statistics must be in the manager before the frame and its controls exist, as
        // tooltips and the dialog's tree draw on them. Only the first of the three sets is filled.
        Array<StatManager::st_section> base;
        StatManager::st_section cash;
        cash.m_name = category;
        cash.m_stats.add(stat("VPIP", "Voluntarily Put Money In Pot", "Preflop"));
        cash.m_stats.add(stat("PFR", "Preflop Raise", "Preflop"));
        cash.m_stats.add(stat("WTSD", "Went To Showdown after seeing the flop, whatever happened on the river",
                              "Showdown"));
        cash.m_stats.add(stat("AF", "Aggression Factor", "Postflop"));
        base.add(cash);
        StatManager::inst()->installSets(base, Array<StatManager::st_section>(), Array<StatManager::st_section>());
    }
    void afterClose() override
    {
        // The manager is shared by the whole process, so empty sets are installed to keep these
        // four statistics out of later tests.
        StatManager::inst()->installSets(Array<StatManager::st_section>(), Array<StatManager::st_section>(),
                                         Array<StatManager::st_section>());
    }

    vnQuickStatChooser* makeChooser()
    {
        // The frame is the parent and deletes the chooser with itself, so tests call Destroy only
        // when they want a second chooser to start from the settings.
        auto* chooser = new vnQuickStatChooser(m_frame, wxID_ANY, "HeatMap", category, m_defaults,
                                               "Heat Map Statistic:", "210");
        // The slot is connected after construction, so m_changed records only what is announced
        // from here on.
        m_slots.addSlot(chooser->signalStatChanged.connect(new Slot_1_MemFunc<GuiQuickStatChooser, const wxString&>(
            &chooser->signalStatChanged, this, &GuiQuickStatChooser::onChanged)));
        m_frame->Layout();
        pumpEvents(50);
        return chooser;
    }
    void onChanged(const wxString& name) { m_changed.push_back(name); }

    // Opens the dialog through the wrench button; `drive` works in it while it is up and
    // returns the id to end it with.
    void configure(vnQuickStatChooser* chooser, std::function<int(wdQuickStatConfig*)> drive)
    {
        // Set once the dialog has been driven. It tells the wait below that the dialog came up,
        // and it keeps a further timer tick from driving it again.
        bool ran = false;
        // The dialog runs its own event loop once the click arrives; a timer finds it there.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wdQuickStatConfig* dialog = nullptr;
            // The dialog is found by type among the top level windows. It must also be modal
            // already, since EndModal is valid only while the modal loop runs.
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* found = dynamic_cast<wdQuickStatConfig*>(window); found && found->IsModal())
                    dialog = found;
            // A tick that comes before the dialog is up just returns, and the repeating timer
            // tries again.
            if (!dialog || ran)
                return;
            // The flag is set and the timer stopped before events are pumped, because pumping
            // could otherwise deliver another tick and enter this handler a second time.
            ran = true;
            timer.Stop();
            pumpEvents(100);
            // The drive function finishes its work first; the id it returns then becomes the
            // result of the modal run.
            dialog->EndModal(drive(dialog));
        });
        // The timer has to run before the click: the modal loop starts while the click's events
        // are being handled, and control does not come back here until the dialog has ended.
        timer.Start(50);
        clickOn(chooser->getConfigButton());
        EXPECT_TRUE(pumpUntil([&] { return ran; }, 3000)) << "the wrench opens the dialog";
        // Needed when the dialog never appeared, as the handler then did not stop the timer
        // itself.
        timer.Stop();
        pumpEvents(100);
    }

    // The first name doubles as the expected choice when no choice has been saved.
    Array<wxString> m_defaults = listOf({"VPIP", "PFR", "WTSD"});
    std::vector<wxString> m_changed;
    SlotContainer m_slots;
};

TEST_F(GuiQuickStatChooser, ANewChooserShowsTheDefaultsWithTheFirstSet)
{
    vnQuickStatChooser* chooser = makeChooser();
    EXPECT_EQ(entryNames(chooser), toVector(m_defaults));
    EXPECT_EQ(chooser->getSelectedStat(), "VPIP");
    EXPECT_TRUE(m_changed.empty());
    // The tooltip carries the description of the statistic, not its name; LabelsAreCutToTheWidth
    // relies on this to get the uncut text.
    EXPECT_EQ(chooser->getEntries()[1].radio->GetToolTipText(), "Preflop Raise");
    EXPECT_EQ(chooser->getConfigButton()->GetToolTipText(), "Configure Stat Selection");
    EXPECT_EQ(piece(1), "") << "nothing is stored before the user configures";
}

TEST_F(GuiQuickStatChooser, AChosenStatisticIsSavedAndRestored)
{
    vnQuickStatChooser* chooser = makeChooser();
    // The new size is laid out before the click, because clickOn reads the radio button's screen
    // position at that moment.
    chooser->SetSize(240, 200);
    pumpEvents(100);
    clickOn(chooser->getEntries()[2].radio);
    EXPECT_EQ(chooser->getSelectedStat(), "WTSD");
    EXPECT_EQ(m_changed, std::vector<wxString>{"WTSD"});
    EXPECT_EQ(GuiOptions::getString(section, "SelectedStat", ""), "WTSD");

    // The first chooser is gone before the second is made, so the choice can only come back
    // through the settings.
    chooser->Destroy();
    m_changed.clear();
    vnQuickStatChooser* again = makeChooser();
    EXPECT_EQ(again->getSelectedStat(), "WTSD");
    EXPECT_TRUE(m_changed.empty());
}

TEST_F(GuiQuickStatChooser, TheListIsStoredInPiecesOf150)
{
    // 114 bytes of names and line feeds: 152 Base64 characters (Base64 comes in fours, so
    // 151 characters cannot occur), stored as 150 and 2.
    Array<wxString> list;
    for (int i = 0; i < 16; ++i)
        list.add(wxString::Format("Stat%02d", i)); // 6 characters and the line feed
    list.add("A");
    // Base64 turns 3 bytes into 4 characters: 114 / 3 = 38 groups, and 38 * 4 = 152 with no
    // padding.
    ASSERT_EQ(encoded(list).length(), 152u);

    vnQuickStatChooser* chooser = makeChooser();
    chooser->SetSize(240, 200);
    pumpEvents(100);
    // Saves a choice that the new list will not contain, so that the fallback to the first entry
    // can be seen at the end.
    clickOn(chooser->getEntries()[1].radio);
    ASSERT_EQ(m_changed, std::vector<wxString>{"PFR"});
    m_changed.clear();
    configure(chooser, [&](wdQuickStatConfig* dialog) {
        // The new names go in behind the three defaults, which are then removed from the front, so
        // the list is never empty in between.
        for (const wxString& name : list)
            dialog->statSelected(dialog->getStatList(), category, name);
        // The tree's own list started from the chooser's.
        for (int i = 0; i < m_defaults.getCount(); ++i)
        {
            wxListEvent remove(wxEVT_LIST_ITEM_ACTIVATED, dialog->getGrid()->GetId());
            // Row 0 is right every time, since the remaining rows move up after each removal.
            remove.SetIndex(0);
            dialog->GetEventHandler()->ProcessEvent(remove);
        }
        return wxID_OK;
    });
    EXPECT_EQ(piece(1), encoded(list).Left(150));
    // The second piece holds just the last 2 of the 152 characters.
    EXPECT_EQ(piece(2), encoded(list).Mid(150));
    for (int n = 3; n <= 12; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(piece(n), "");
    }
    // The entries may be replaced only after the dialog has closed, so the test waits for the new
    // count of 17 before it compares names.
    pumpUntil([&] { return chooser->getEntries().getCount() == list.getCount(); }, 2000);
    EXPECT_EQ(entryNames(chooser), toVector(list));
    // The saved choice is gone from the list: the first is set and announced.
    EXPECT_EQ(chooser->getSelectedStat(), "Stat00");
    EXPECT_EQ(m_changed, std::vector<wxString>{"Stat00"});
}

TEST_F(GuiQuickStatChooser, AShorterListLeavesNoOldPiecesBehind)
{
    // Five pieces of an earlier, longer list.
    Array<wxString> longList;
    for (int i = 0; i < 60; ++i)
        longList.add(wxString::Format("LongStatisticName%02d", i));
    const wxString text = encoded(longList);
    // Rounds up to whole pieces. Each name takes 19 characters and a line feed, so 60 names make
    // 1200 bytes and 1600 Base64 characters: (1600 + 149) / 150 gives 11 pieces.
    const int pieces = static_cast<int>((text.length() + 149) / 150);
    ASSERT_GE(pieces, 6);
    // Only the first five pieces are stored, 750 characters that cut the text off mid-name. They
    // still decode to about 560 bytes, or 28 names of 20 bytes each, which is why more than 20
    // entries are expected.
    for (int n = 1; n <= 5; ++n)
        Options::setString(section, wxString::Format("Stats.Part%d", n), text.Mid((n - 1) * 150, 150));
    const wxString fivePieces = text.Left(750);

    vnQuickStatChooser* chooser = makeChooser();
    ASSERT_GT(chooser->getEntries().getCount(), 20) << "the five pieces are read";

    // Thirty entries with repeats, as duplicates must survive storing. They come to 126 bytes and
    // so 168 characters, which fill one piece and put 18 characters in a second.
    const Array<wxString> shortList = listOf({"AF", "PFR", "VPIP", "WTSD", "AF", "PFR", "VPIP", "WTSD", "AF", "PFR",
                                              "VPIP", "WTSD", "AF", "PFR", "VPIP", "WTSD", "AF", "PFR", "VPIP", "WTSD",
                                              "AF", "PFR", "VPIP", "WTSD", "AF", "PFR", "VPIP", "WTSD", "AF", "PFR"});
    const wxString shortText = encoded(shortList);
    ASSERT_GT(shortText.length(), 150u);
    ASSERT_LE(shortText.length(), 300u);
    configure(chooser, [&](wdQuickStatConfig* dialog) {
        while (!dialog->getEditedList().isEmpty())
        {
            wxListEvent remove(wxEVT_LIST_ITEM_ACTIVATED, dialog->getGrid()->GetId());
            remove.SetIndex(0);
            dialog->GetEventHandler()->ProcessEvent(remove);
        }
        for (const wxString& name : shortList)
            dialog->statSelected(dialog->getStatList(), category, name);
        return wxID_OK;
    });
    EXPECT_EQ(piece(1) + piece(2), shortText);
    // Pieces 3 and 5 held text of the long list before the dialog was closed. Left in place, they
    // would be read back as a continuation of the short one.
    EXPECT_EQ(piece(3), "");
    EXPECT_EQ(piece(5), "");
    chooser->Destroy();
    pumpEvents(50);
    vnQuickStatChooser* again = makeChooser();
    EXPECT_EQ(entryNames(again), toVector(shortList));
}

TEST_F(GuiQuickStatChooser, CancelOrAnUnchangedListWritesNothing)
{
    vnQuickStatChooser* chooser = makeChooser();
    // The button's address stands for the built controls: a rebuild would create a new button, so
    // the same pointer afterwards shows that none took place.
    const vnImageButton* button = chooser->getConfigButton();
    for (int code : {wxID_CANCEL, wxID_OK})
    {
        SCOPED_TRACE(code);
        configure(chooser, [&](wdQuickStatConfig* dialog) {
            // On cancel the list is really edited first, so there is a change to throw away. On OK
            // it is left as it was, so there is nothing to store.
            if (code == wxID_CANCEL)
                dialog->statSelected(dialog->getStatList(), category, "AF");
            return code;
        });
        pumpEvents(100);
        EXPECT_EQ(piece(1), "");
        EXPECT_EQ(chooser->getConfigButton(), button) << "not rebuilt";
        EXPECT_EQ(entryNames(chooser), toVector(m_defaults));
    }
}

TEST_F(GuiQuickStatChooser, LabelsAreCutToTheWidth)
{
    vnQuickStatChooser* chooser = makeChooser();
    struct Case
    {
        int width;
        int limit;
    };
    // The limit is the chooser's width less 45 pixels: 70 gives 25, 200 gives 155 and 400 gives
    // 355.
    for (const Case& c : {Case{70, 25}, Case{200, 155}, Case{400, 355}})
    {
        SCOPED_TRACE(c.width);
        chooser->SetSize(c.width, 200);
        wxSizeEvent size(wxSize(c.width, 200), chooser->GetId());
        size.SetEventObject(chooser);
        // The size event is sent by hand so that the labels are cut before the checks below,
        // whenever the toolkit delivers its own.
        chooser->GetEventHandler()->ProcessEvent(size);
        for (const vnQuickStatChooser::Entry& entry : chooser->getEntries())
        {
            SCOPED_TRACE(entry.name);
            const wxString full = entry.radio->GetToolTipText();
            const wxString label = entry.radio->GetLabel();
            // The dots are counted even for a text that would fit without them. With a limit of
            // 155, a text 150 wide is cut if the dots add 5 or more.
            if (chooser->GetTextExtent(full + "...").x < c.limit)
            {
                EXPECT_EQ(label, full) << "shown whole";
                continue;
            }
            ASSERT_TRUE(label.EndsWith("...")) << label;
            const wxString kept = label.Left(label.length() - 3);
            EXPECT_TRUE(full.StartsWith(kept));
            EXPECT_LT(chooser->GetTextExtent(kept + "...").x, c.limit);
            // One more character would reach the limit, so the cut is the longest one allowed and
            // not merely a short enough one.
            EXPECT_GE(chooser->GetTextExtent(full.Left(kept.length() + 1) + "...").x, c.limit)
                << "as long as the limit allows";
            EXPECT_EQ(entry.radio->GetMinSize().x, chooser->GetTextExtent(kept + "...").x);
        }
    }
}

TEST_F(GuiQuickStatChooser, TheDialogRemovesRestoresAndAppends)
{
    // The defaults and the current list are passed separately; the current one has AF twice, so a
    // row cannot be identified by its name.
    wdQuickStatConfig dialog(m_frame, category, m_defaults, listOf({"AF", "PFR", "AF"}), "210");
    dialog.Show();
    pumpEvents(200);
    EXPECT_EQ(dialog.GetTitle(), "Configure Quick Stats");
    EXPECT_GE(dialog.GetSize().x, 600);
    EXPECT_GE(dialog.GetSize().y, 400);
    vnReportCtrl* grid = dialog.getGrid();
    EXPECT_EQ(gridNames(grid), (std::vector<wxString>{"AF", "PFR", "AF"}));
    EXPECT_EQ(grid->getTooltipIndex(1, 0), "Preflop Raise");
    EXPECT_EQ(grid->getActiveRow(), 0);

    // A double click on the last row removes exactly that row.
    grid->simMouseDoubleClick(2);
    pumpEvents(50);
    // Removing by name would have taken the first AF and left PFR, AF.
    EXPECT_EQ(toVector(dialog.getEditedList()), (std::vector<wxString>{"AF", "PFR"}));
    EXPECT_EQ(gridNames(grid), (std::vector<wxString>{"AF", "PFR"}));

    clickOn(dialog.FindWindow(wdQuickStatConfig::ID_USE_DEFAULTS));
    // The defaults replace the edited list as a whole instead of being added to it.
    EXPECT_EQ(toVector(dialog.getEditedList()), toVector(m_defaults));
    EXPECT_EQ(grid->getActiveRow(), 0);

    // Activating a statistic in the tree, twice, lists it twice and activates the last row.
    wxTreeCtrl* tree = dialog.getStatList()->getTree();
    const wxTreeItemId item = findItem(tree, tree->GetRootItem(), "AF");
    ASSERT_TRUE(item.IsOk());
    // The item may lie in a collapsed group or be scrolled away, and GetBoundingRect fails for an
    // item that is not visible.
    tree->EnsureVisible(item);
    pumpEvents(100);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    // The rectangle is in the tree's client coordinates, while the simulated pointer needs screen
    // coordinates.
    const wxPoint at = tree->ClientToScreen(wxPoint(rect.x + 5, rect.y + rect.height / 2));
    for (int i = 0; i < 2; ++i)
    {
        // Apart enough that the toolkit sees two double clicks, not a triple click.
        pumpEvents(600);
        clickAt(at, true);
        pumpEvents(200);
    }
    EXPECT_EQ(toVector(dialog.getEditedList()), (std::vector<wxString>{"VPIP", "PFR", "WTSD", "AF", "AF"}));
    EXPECT_EQ(grid->getActiveRow(), 4);

    // A group item adds nothing.
    const wxTreeItemId group = tree->GetItemParent(item);
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, group);
    tree->GetEventHandler()->ProcessEvent(activated);
    // The count is still the 5 from before: three defaults and AF twice.
    EXPECT_EQ(dialog.getEditedList().getCount(), 5);
    dialog.Hide();
}
