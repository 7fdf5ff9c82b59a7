// The HUD options dialog run modally over a frame, in a user folder of the test's own,
// with message boxes answered through the message-box hook and the row editors driven
// from timers the modal loops dispatch: what the pages show, the row editors, the
// selection-rule panels, and what applying stores.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/menu.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/valtext.h>
#include <wx/wfstream.h>

#include "ControlFrameFixture.h"
#include "Core/CoreHooks.h"
#include "Core/Exception.h"
#include "Core/Serialize.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/HudOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnListItems.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Gui/Hud/vnHudConfig.h"
#include "Gui/Hud/vnHudProfile.h"
#include "Gui/Hud/wdHudConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Input/TableManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/ProfileManager.h"
#include "MainMenuFixture.h"
#include "MessageDialogDriver.h"

namespace
{
using Rule = ProfileManager::HudProfile;

// A site of the registry for the site box: its display name and whether it imports
// while playing.
class ListedSite : public SiteInterface
{
public:
    // The three values given here are the only data such a site carries. It supplies no hand
    // history, no feeder and no configuration window, so it serves for listing and not for
    // importing.
    ListedSite(int id, const wxString& name, bool autoImport)
        : m_id(id)
        , m_name(name)
        , m_autoImport(autoImport)
    {
    }
    int getSiteID() override { return m_id; }
    // The abbreviation is built from the id, so site 97711 gets "L97711" and two listed sites with
    // different ids never share one.
    wxString getSiteAbbr() override { return wxString::Format("L%d", m_id); }
    wxString getSiteName() override { return m_name; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool supportsAutoImport() override { return m_autoImport; }

private:
    int m_id;
    wxString m_name;
    bool m_autoImport;
};

// Every test's beforeFrame calls this, but the registry outlives a single test. The function-local
// static runs its initialiser once per process, so the four sites are added once and not again for
// each test.
void registerListedSites()
{
    static const bool done = [] {
        // The names are registered out of alphabetical order and with mixed case on purpose: a
        // case-sensitive sort would put "bison Cards" and "zebra Room" behind every capitalised
        // name, which the sorting test would notice.
        SiteInterfaceManager::sm_inst.addInterface(new ListedSite(97711, "zebra Room", true));
        SiteInterfaceManager::sm_inst.addInterface(new ListedSite(97712, "Aardvark Poker", true));
        // The one site here that answers false to supportsAutoImport. The site box test expects it
        // to be left out.
        SiteInterfaceManager::sm_inst.addInterface(new ListedSite(97713, "Manual Only Site", false));
        SiteInterfaceManager::sm_inst.addInterface(new ListedSite(97714, "bison Cards", true));
        return true;
    }();
    (void)done;
}

// Builds a rule from the four fields the tests vary; whatever else a rule holds keeps its
// default-constructed value. Mind the argument order, which is site, seats, players: rule("Cash -
// Ring", 0, 1) sets seats and not site. With all three at 0 the rule matches what the panel builds
// when every box stands at ANY.
Rule rule(const wxString& profile, int site = 0, int seats = 0, int players = 0)
{
    Rule r;
    r.m_site = site;
    r.m_seats = seats;
    r.m_players = players;
    r.m_profile = profile;
    return r;
}

// Keeps the order of the braces, which matters because several tests compare rules by their place
// in the list and not only by their presence.
Array<Rule> rules(std::initializer_list<Rule> list)
{
    Array<Rule> all;
    for (const Rule& r : list)
        all.add(r);
    return all;
}

// Reduces rules to their profile names, in list order, so that one comparison checks both which
// rules are there and how they are ordered.
std::vector<wxString> names(const Array<Rule>& list)
{
    std::vector<wxString> all;
    for (const Rule& r : list)
        all.push_back(r.m_profile);
    return all;
}

std::vector<wxString> entries(wxComboBox* box)
{
    std::vector<wxString> all;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        all.push_back(box->GetString(i));
    return all;
}

// Reads the column from the top displayed row down, so the result reflects the grid's sorting and
// can differ from the order of the rules behind it.
std::vector<wxString> columnTexts(vnReportCtrl* grid, int column)
{
    std::vector<wxString> all;
    for (int row = 0; row < grid->getRowCount(); ++row)
        all.push_back(grid->getDataIndex(row, column));
    return all;
}

// Returns the cell texts as displayed, before any conversion to numbers. A list without rows gives
// an empty outer vector.
std::vector<std::vector<wxString>> listRows(vnListItems* list)
{
    std::vector<std::vector<wxString>> all;
    for (int row = 0; row < list->getItemCount(); ++row)
    {
        const Array<wxString> cells = list->getItem(row);
        all.emplace_back(cells.begin(), cells.end());
    }
    return all;
}

// Converts to a standard vector, which GoogleTest can compare with a literal and print when the
// comparison fails.
std::vector<int> plain(const Array<int>& values)
{
    return std::vector<int>(values.begin(), values.end());
}

// Sends the click straight to the target's event handler. ProcessEvent is synchronous, so the
// handler has finished when this returns; if the handler opens a modal dialog, the call blocks
// until that dialog ends, and something else, such as a timer, has to end it.
void pressOn(wxWindow* target, int id)
{
    // A missing button is recorded as a failure and only this function is left; the calling test
    // goes on.
    ASSERT_NE(target, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

// A click on the button of that identifier inside the window.
void press(wxWindow* window, int id)
{
    // FindWindow searches the children of the given window and takes the first match. Both rule
    // panels have an ID_ADD button, so tests pass the panel itself, and not the dialog, to say
    // which one is meant.
    pressOn(window->FindWindow(id), id);
}

// The user toggles a check-list entry.
void toggle(wxCheckListBox* list, unsigned entry, bool checked)
{
    // Check() changes the mark without sending an event, so the event is sent by hand afterwards.
    // The order copies a real click, where the handler already finds the new state in the list.
    list->Check(entry, checked);
    wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
    event.SetEventObject(list);
    // The event carries the index of the entry, from which a handler can tell which one was
    // toggled.
    event.SetInt(static_cast<int>(entry));
    list->GetEventHandler()->ProcessEvent(event);
}

// Searches the open top-level windows for a dialog of type T that is in its modal run. Returns
// null when there is none yet, which lets a caller poll. Dialogs marked for deletion are passed
// over, because a destroyed dialog can stay in the window list until the event loop gets round to
// deleting it.
template <typename T>
T* modalOf()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<T*>(window);
        if (dialog && dialog->IsModal() && !dialog->IsBeingDeleted())
            return dialog;
    }
    return nullptr;
}

// Runs `act` once on the first modal dialog of the type, from a timer that the modal
// loop dispatches (polling every 20 ms) while the object lives.
template <typename T>
class OnModalDialog : public wxTimer
{
public:
    // The object has to exist before the call that opens the dialog, since that call does not
    // return until the dialog has ended. It also has to stay alive through that call, because its
    // destructor stops the timer.
    explicit OnModalDialog(std::function<void(T*)> act)
        : m_act(std::move(act))
    {
        Start(20);
    }
    ~OnModalDialog() override { Stop(); }
    void Notify() override
    {
        // Guards against a tick that was already under way when the timer was stopped.
        if (m_done)
            return;
        if (T* dialog = modalOf<T>())
        {
            // The flag is set and the timer stopped before the action runs. The action may itself
            // dispatch events, and a further tick then would otherwise run it a second time on the
            // same dialog.
            m_done = true;
            Stop();
            m_act(dialog);
        }
    }
    // Tests check this after the press. Expectations inside the action prove nothing if the dialog
    // never opened, because the action would then not have run at all.
    bool done() const { return m_done; }

private:
    std::function<void(T*)> m_act;
    bool m_done = false;
};

// The boxes asked so far with that caption.
std::vector<CoreHooks::MessageDialogRequest> captioned(const std::vector<CoreHooks::MessageDialogRequest>& boxes,
                                                       const wxString& caption)
{
    std::vector<CoreHooks::MessageDialogRequest> found;
    for (const CoreHooks::MessageDialogRequest& box : boxes)
        if (box.caption == caption)
            found.push_back(box);
    return found;
}

// The number is passed as text so that the expected question can contain a thousands separator, as
// in "1,500".
wxString lastHandsQuestion(const wxString& number)
{
    return "Using the 'Last " + number +
           " Hands' filter will disable Velvane's use of the cache.\n\nThe cache is used to improve Hud performance "
           "and disabling it may cause poor performance.\n\nAre you sure you want to use this filter?";
}
} // namespace

// Runs each test against a frame, a user folder of its own, three named databases and one default
// rule for each of the two rule lists. Much of what the dialog touches is process-wide, so
// beforeFrame puts it into a known state and beforeClose undoes what would leak into the next
// test. The tests themselves go through run(), which opens a dialog, hands it to the test inside
// the modal loop and returns the result code.
class GuiHudConfig : public ControlFrameFixture
{
protected:
    GuiHudConfig()
        : ControlFrameFixture({.title = "hud options", .at = {20, 20}, .size = {300, 200}, .ownUserFolder = true})
    {
    }
    void beforeFrame() override
    {
        // The sites have to be in the registry before a dialog is built, as its site boxes are
        // filled from there.
        registerListedSites();
        DatabaseOptions::name(0, "Main");
        DatabaseOptions::name(1, "Spare");
        DatabaseOptions::name(2, "Other");
        // "Main" is also database 0, so the database list is expected to show its first entry
        // checked.
        ConnectionManager::inst()->setActiveDatabaseName("Main");
        // Values cached by an earlier test would otherwise hide the settings of this test's own
        // folder.
        HudOptions::resetCachesForTests();
        // The rules are process-wide: every test starts from the built-in default rules.
        ProfileManager::sm_inst.load();
        // This comes after load(), which would otherwise overwrite the lists. Each list then holds
        // exactly one rule, and tests that add or replace rules count from there.
        ProfileManager::sm_inst.setCashProfiles(rules({rule("Cash - Default")}));
        ProfileManager::sm_inst.setTrnyProfiles(rules({rule("Tournament - Default")}));
        // The notifier collects the html of each notification in m_notes instead of showing it.
        // The lambda holds a pointer to this fixture, so the previous notifier has to be put back
        // before the fixture goes away.
        m_previousNotifier = CoreHooks::setNotifier(
            [this](wxWindow*, int, const wxString& html, int, int, int) { m_notes.push_back(html); });
    }
    void beforeClose() override
    {
        CoreHooks::setNotifier(m_previousNotifier);
        // One test writes run states, the last of them STATE_RUNNING, without any controller
        // behind them. Resetting the state here keeps that from reaching the tests after it.
        TableManager::sm_runState = TableManager::STATE_STOPPED;
        // Only the profiles recorded by addLayoutProfile are removed, so the built-in ones stay
        // for later tests.
        for (const wxString& name : m_addedProfiles)
            LayoutManager::inst()->removeProfile(name, false);
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
    }

    // Opens the dialog, lets `act` work on it inside its modal run and returns its end.
    int run(const std::function<void(wdHudConfig&)>& act)
    {
        // The dialog is created here, so settings stored before run() is called are the ones its
        // controls show.
        auto* dialog = new wdHudConfig(m_frame);
        // The call is queued before ShowModal and is dispatched by the modal loop, so `act` finds
        // a dialog that is really modal. It has to end the run itself, by EndModal, Close or a
        // press of OK or Cancel, because ShowModal does not return before that. Capturing `act` by
        // reference works since this function is still waiting in ShowModal when the call runs.
        wxTheApp->CallAfter([&act, dialog] { act(*dialog); });
        const int end = dialog->ShowModal();
        dialog->Destroy();
        // Destroy() on a top-level window only schedules the deletion. Letting events run here
        // completes it, so that a test calling run() again does not start with the old dialog
        // still in the window list.
        pumpEvents(20);
        return end;
    }

    // A name is recorded only when the manager accepted it. A refused one is not noted, so
    // beforeClose does not remove a profile that this test did not add.
    void addLayoutProfile(const wxString& name)
    {
        wxString error;
        if (LayoutManager::inst()->addProfile(name, error))
            m_addedProfiles.push_back(name);
    }

    // Tests use the presence of this file to tell whether applying reached the layout save, and
    // one test puts a folder at this path to make the save fail.
    static wxString layoutFile() { return Options::getUserDataDirectory() + "/Layouts.vn4"; }

    std::vector<wxString> m_notes;
    CoreHooks::NotifierFn m_previousNotifier;
    // The names beforeClose has to take out of the process-wide LayoutManager again.
    std::vector<wxString> m_addedProfiles;
};

// Starts from an empty user folder, so the values expected here are the defaults that a new user
// sees. Nothing is applied: the dialog is cancelled, and the last check makes sure that opening
// and cancelling raised no message box.
TEST_F(GuiHudConfig, TheDefaultsShowOnBothPages)
{
    MessageDialogDriver::Answers answers;
    run([&](wdHudConfig& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Hud Options Configuration");
        EXPECT_EQ(dialog.GetSize(), wxSize(810, 575));
        EXPECT_TRUE(dialog.IsModal());
        // The tutorial videos of the two pages, offered as a menu of topics.
        vnVideoPanel* video = nullptr;
        // The video panel is looked up by type among the dialog's direct children.
        for (wxWindow* child : dialog.GetChildren())
            if (auto* panel = dynamic_cast<vnVideoPanel*>(child))
                video = panel;
        ASSERT_NE(video, nullptr);
        // The caller owns the menu that is created, so it is held in a unique_ptr and freed at the
        // end of the lambda.
        std::unique_ptr<wxMenu> topics(video->createTopicMenu());
        ASSERT_NE(topics, nullptr);
        std::vector<wxString> captions;
        // Only identifiers from the range reserved for topics count. Other entries in the menu are
        // skipped and do not affect the comparison.
        for (wxMenuItem* item : topics->GetMenuItems())
            if (item->GetId() >= vnVideoPanel::MENU_FIRST && item->GetId() <= vnVideoPanel::MENU_LAST)
                captions.push_back(item->GetItemLabelText());
        EXPECT_EQ(captions, (std::vector<wxString>{"General Settings", "Profile Select"}));
        std::vector<wxString> played;
        // The player is replaced by one that records the id it is asked to play, so no video
        // opens. The replacement refers to a local vector and is therefore taken out again right
        // after the two menu events.
        const vnVideoPanel::VideoPlayer previous =
            vnVideoPanel::setVideoPlayer([&played](wxWindow*, const wxString& id) { played.push_back(id); });
        for (int topic : {vnVideoPanel::MENU_FIRST, vnVideoPanel::MENU_FIRST + 1})
        {
            wxCommandEvent chosen(wxEVT_MENU, topic);
            chosen.SetEventObject(video);
            video->GetEventHandler()->ProcessEvent(chosen);
        }
        vnVideoPanel::setVideoPlayer(previous);
        EXPECT_EQ(played, (std::vector<wxString>{"228", "229"}));
        vnHudConfig& c = *dialog.hudConfig;
        EXPECT_TRUE(c.muckedCardsDisplayCheck->GetValue());
        EXPECT_EQ(c.muckedCardsDisplayCheck->GetLabel(), "&Display");
        EXPECT_EQ(c.muckedCardsLengthField->GetValue(), "5");
        EXPECT_EQ(c.muckedCardsSlider->GetValue(), 20);
        EXPECT_EQ(c.muckedCardsSlider->GetMax(), 100);
        EXPECT_TRUE(c.showEquityCheck->GetValue());
        EXPECT_EQ(c.minHandsField->GetValue(), "1");
        EXPECT_FALSE(c.currentLimitCheck->GetValue());
        EXPECT_TRUE(c.currentBetTypeCheck->GetValue());
        EXPECT_TRUE(c.sessionStatsCheck->GetValue());
        EXPECT_EQ(c.lastXHandsField->GetValue(), "0");
        EXPECT_EQ(c.lastXWeeksField->GetValue(), "0");
        // The number fields are half as wide as a field's natural width; the seconds
        // field keeps its natural width.
        const int natural = c.muckedCardsLengthField->GetMinSize().GetWidth();
        for (wxTextCtrl* field : {c.minHandsField, c.lastXHandsField, c.lastXWeeksField})
            EXPECT_EQ(field->GetMinSize().GetWidth(), natural / 2);

        ASSERT_EQ(c.tourneyStackCombos.getCount(), 6);
        for (wxComboBox* box : c.tourneyStackCombos)
            EXPECT_EQ(box->GetValue(), "Don't Filter");
        EXPECT_EQ(entries(c.tourneyStackCombos[0]),
                  (std::vector<wxString>{"Don't Filter", "1 - 10 BB", "1 - 4 BB", "1 - 15 BB"}));
        // The infinity sign is given as UTF-8 bytes and converted explicitly, so the comparison
        // does not depend on the encoding of the source file or the current locale.
        const wxString infinity = wxString::FromUTF8("\xE2\x88\x9E");
        EXPECT_EQ(entries(c.tourneyStackCombos[5]),
                  (std::vector<wxString>{"Don't Filter", "30 - " + infinity + " BB", "56 - " + infinity + " BB"}));
        // The band labels sit beside their boxes.
        std::vector<wxString> labels;
        // The labels are found among the siblings of the first box. The text "BB" followed by the
        // trailing spaces picks them out from the other static texts on that parent.
        for (wxWindow* child : c.tourneyStackCombos[0]->GetParent()->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel().EndsWith("BB     "))
                labels.push_back(text->GetLabel());
        EXPECT_EQ(labels, (std::vector<wxString>{"1 - 4 BB     ", "5 - 10 BB     ", "11 - 20 BB     ",
                                                  "21 - 35 BB     ", "36 - 55 BB     ",
                                                  "56 - " + infinity + " BB     "}));

        EXPECT_EQ(c.notesMaxLinesField->GetValue(), "10");
        for (wxCheckBox* box : {c.noteColorOutlineCheck, c.translucencyCheck, c.vectorScalingCheck,
                                c.newFontScalingCheck, c.tableSelectCheck})
            EXPECT_TRUE(box->GetValue()) << box->GetLabel();
        EXPECT_EQ(c.belowMinOppsField->GetValue(), "<");
        EXPECT_EQ(c.lowOpacitySlider->GetValue(), 90);
        EXPECT_EQ(c.lowOpacitySlider->GetMax(), 95);
        ASSERT_EQ(c.databaseList->GetCount(), 3u);
        EXPECT_EQ(c.databaseList->GetString(0), "Main");
        // No database list is stored in this test, so only the active database starts checked.
        EXPECT_TRUE(c.databaseList->IsChecked(0)) << "the active database";
        EXPECT_FALSE(c.databaseList->IsChecked(1));
        EXPECT_FALSE(c.databaseList->IsChecked(2));

        EXPECT_EQ(listRows(c.playerRangeList), (std::vector<std::vector<wxString>>{}));
        ASSERT_EQ(c.refreshRateList->getReport()->getColumnCount(), 3);
        EXPECT_EQ(c.refreshRateList->getReport()->getColumnName(2), "Refresh Every");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(answers.boxes.empty());
}

// Everything is stored before run(), since the dialog reads the settings while it is being built.
TEST_F(GuiHudConfig, StoredSettingsShowAsStored)
{
    // The stored value is one less than the position in the box, with -1 for "Don't Filter". Band
    // 2 with value 1 therefore shows position 2 of the third box, "11 - 20 BB".
    HudOptions::setTourneyStackFilter(2, 1);
    HudOptions::belowMinOppsIndicator("n/a");
    // This lies above the upper limit on purpose: 600 weeks are stored, and the field is expected
    // to show 520.
    HudOptions::lastXWeeks(600);
    // Each row is a group of values separated by commas and closed by a bar. "2,6|7,10|" thus
    // gives the two rows 2 to 6 and 7 to 10, and the refresh rates below have a third value in
    // each group.
    Options::setString("Hud", "PlayerRanges", "2,6|7,10|");
    Options::setString("Hud", "RefreshRates", "1,5,30|");
    Options::setString("Import", "PlayedHandsDatabase", "Spare");
    HudOptions::muckedCardsDisplay(false);
    HudOptions::useVectorScaling(false);
    run([&](wdHudConfig& dialog) {
        vnHudConfig& c = *dialog.hudConfig;
        EXPECT_EQ(c.tourneyStackCombos[2]->GetValue(), "11 - 20 BB");
        EXPECT_EQ(c.tourneyStackCombos[1]->GetValue(), "Don't Filter");
        EXPECT_EQ(c.belowMinOppsField->GetValue(), "n/a");
        EXPECT_EQ(c.lastXWeeksField->GetValue(), "520");
        EXPECT_FALSE(c.muckedCardsDisplayCheck->GetValue());
        EXPECT_FALSE(c.vectorScalingCheck->GetValue());
        EXPECT_EQ(listRows(c.playerRangeList), (std::vector<std::vector<wxString>>{{"2", "6"}, {"7", "10"}}));
        // When a list starts with rows, its first one is already active.
        EXPECT_EQ(c.playerRangeList->getReport()->getActiveRowID(), 0);
        EXPECT_EQ(listRows(c.refreshRateList), (std::vector<std::vector<wxString>>{{"1", "5", "30"}}));
        // Nothing stored: the import database and the active one are read.
        EXPECT_TRUE(c.databaseList->IsChecked(0));
        EXPECT_TRUE(c.databaseList->IsChecked(1));
        EXPECT_FALSE(c.databaseList->IsChecked(2));
        dialog.EndModal(wxID_CANCEL);
    });
}

// Unchecking the active database is refused with a notification, while the others can be unchecked
// silently. OK then shows that the refused change did not reach the settings either.
TEST_F(GuiHudConfig, TheActiveDatabaseStaysCheckedAndOthersUncheckFreely)
{
    // The names are separated by a backslash followed by the letter n, two characters, and not by
    // a real line break; hence the doubled backslash in the literal.
    Options::setString("Hud", "Databases", "Main\\nSpare\\nOther");
    run([&](wdHudConfig& dialog) {
        wxCheckListBox* list = dialog.hudConfig->databaseList;
        ASSERT_TRUE(list->IsChecked(0) && list->IsChecked(1) && list->IsChecked(2));
        toggle(list, 1, false);
        EXPECT_FALSE(list->IsChecked(1));
        EXPECT_TRUE(m_notes.empty());
        toggle(list, 0, false);
        // The handler puts the mark back by itself, so the list already shows the active database
        // as checked when toggle() returns.
        EXPECT_TRUE(list->IsChecked(0));
        // Restoring the mark must not count as another toggle, which would produce a second note.
        ASSERT_EQ(m_notes.size(), 1u) << "once per toggle";
        EXPECT_NE(m_notes[0].Find("The Active Database must be selected."), wxNOT_FOUND);
        toggle(list, 2, false);
        EXPECT_EQ(m_notes.size(), 1u);
        press(&dialog, wxID_OK);
    });
    EXPECT_EQ(HudOptions::databases().getCount(), 1) << "only the active database is left";
    EXPECT_EQ(HudOptions::databases()[0], "Main");
}

// Each block creates its timer first and then presses the button. The press blocks in the editor's
// modal loop until the timer's action clicks OK or Cancel, so the expectations after it see the
// finished result. The braces end each timer's life before the next editor is opened.
TEST_F(GuiHudConfig, RangeRowsAreEditedInTheirOwnDialogs)
{
    run([&](wdHudConfig& dialog) {
        vnHudConfig& c = *dialog.hudConfig;
        {
            OnModalDialog<PlayerRange> cancel([](PlayerRange* editor) {
                EXPECT_EQ(editor->GetTitle(), "Player Range");
                EXPECT_EQ(editor->minField->GetValue(), "");
                EXPECT_EQ(editor->maxField->GetValue(), "");
                // A value is typed before cancelling, so the empty list afterwards shows that it
                // was discarded and not merely that the fields were blank.
                editor->minField->SetValue("4");
                MessageDialogDriver::click(editor, wxID_CANCEL);
            });
            press(c.playerRangeList, vnListItems::ID_ADD);
            EXPECT_TRUE(cancel.done());
            EXPECT_EQ(c.playerRangeList->getItemCount(), 0) << "Cancel adds nothing";
        }
        {
            OnModalDialog<PlayerRange> ok([](PlayerRange* editor) {
                // Letters are refused as they are typed and when the value is checked.
                auto* validator = dynamic_cast<wxTextValidator*>(editor->minField->GetValidator());
                ASSERT_NE(validator, nullptr);
                for (const auto& [key, taken] : {std::pair{'a', false}, std::pair{'x', false}, std::pair{'7', true},
                                                 std::pair{',', true}, std::pair{'.', true}, std::pair{'-', true}})
                {
                    // The key event is made by hand and given to the validator directly. Both the
                    // key code and the Unicode character are set, so the handler sees the same key
                    // whichever of them it reads.
                    wxKeyEvent typed(wxEVT_CHAR);
                    typed.m_keyCode = key;
                    typed.m_uniChar = key;
                    typed.SetEventObject(editor->minField);
                    validator->ProcessEvent(typed);
                    // A validator skips the event to let the key through to the field, so
                    // GetSkipped() is true for an accepted key. The letters are stopped here; the
                    // digit, comma, point and minus sign pass.
                    EXPECT_EQ(typed.GetSkipped(), taken) << key;
                }
                // IsValid returns an error text, which is empty for a value it accepts. So "2a"
                // has to give a message and "1,000" none.
                EXPECT_FALSE(validator->IsValid("2a").empty());
                EXPECT_TRUE(validator->IsValid("1,000").empty());
                editor->minField->SetValue("2");
                editor->maxField->SetValue("6");
                MessageDialogDriver::click(editor, wxID_OK);
            });
            press(c.playerRangeList, vnListItems::ID_ADD);
            EXPECT_TRUE(ok.done());
            EXPECT_EQ(listRows(c.playerRangeList), (std::vector<std::vector<wxString>>{{"2", "6"}}));
        }
        {
            // Editing a row with OK and no change keeps its texts.
            OnModalDialog<PlayerRange> same([](PlayerRange* editor) {
                EXPECT_EQ(editor->minField->GetValue(), "2");
                EXPECT_EQ(editor->maxField->GetValue(), "6");
                MessageDialogDriver::click(editor, wxID_OK);
            });
            // Edit works on the active row, so the test selects one instead of relying on the Add
            // before it to have done so.
            c.playerRangeList->getReport()->setActiveRow(0);
            press(c.playerRangeList, vnListItems::ID_EDIT);
            EXPECT_TRUE(same.done());
            EXPECT_EQ(listRows(c.playerRangeList), (std::vector<std::vector<wxString>>{{"2", "6"}}));
        }
        {
            // The refresh editor has a third field beside the minimum and maximum, and its rows
            // have three cells.
            OnModalDialog<RefreshRange> refresh([](RefreshRange* editor) {
                EXPECT_EQ(editor->GetTitle(), "Refresh Rate");
                ASSERT_NE(editor->everyField, nullptr);
                editor->minField->SetValue("1.5");
                editor->maxField->SetValue("1,000");
                editor->everyField->SetValue("30");
                MessageDialogDriver::click(editor, wxID_OK);
            });
            press(c.refreshRateList, vnListItems::ID_ADD);
            EXPECT_TRUE(refresh.done());
            EXPECT_EQ(listRows(c.refreshRateList), (std::vector<std::vector<wxString>>{{"1.5", "1,000", "30"}}))
                << "the texts stay as typed until applied";
        }
        dialog.EndModal(wxID_CANCEL);
    });
    Array<int> minimums;
    Array<int> maximums;
    // Reads the ranges back through the settings and not from the dialog, which is gone by now.
    HudOptions::playerRangesGet(minimums, maximums);
    EXPECT_TRUE(minimums.isEmpty()) << "cancelled: the rows are gone";
}

// Only the cash panel has a speed box and a Speed column. That extra column moves "HUD Profile"
// from index 6 in the tournament grid to index 7 in the cash grid, so code that addresses columns
// by number has to know which panel it deals with.
TEST_F(GuiHudConfig, TheTwoSelectionPanelsDifferInSpeedAndSeats)
{
    run([&](wdHudConfig& dialog) {
        vnHudProfile& cash = *dialog.cashProfilePanel;
        vnHudProfile& tournament = *dialog.tournamentProfilePanel;
        ASSERT_NE(cash.speedCombo, nullptr);
        EXPECT_EQ(entries(cash.speedCombo), (std::vector<wxString>{"ANY", "Standard Tables", "Fast Fold Tables"}));
        // On the tournament panel this pointer is null, so anything handling both panels alike has
        // to test it before use.
        EXPECT_EQ(tournament.speedCombo, nullptr);

        ASSERT_EQ(cash.profileReport->getColumnCount(), 8);
        EXPECT_EQ(cash.profileReport->getColumnName(6), "Speed");
        EXPECT_EQ(cash.profileReport->getColumnName(7), "HUD Profile");
        EXPECT_TRUE(cash.profileReport->getColumnInfo(7).stretch);
        ASSERT_EQ(tournament.profileReport->getColumnCount(), 7);
        EXPECT_EQ(tournament.profileReport->getColumnName(6), "HUD Profile");
        EXPECT_TRUE(tournament.profileReport->getColumnInfo(6).stretch);
        EXPECT_EQ(tournament.profileReport->findHeader("Speed"), -1);

        const std::vector<wxString> seats = entries(tournament.seatsCombo);
        // Gives the position of a text in the seats box, or the size of the list when the text is
        // not there. The assertion that follows uses this to make sure the entry exists before its
        // position is compared with others.
        auto at = [&seats](const char* text) { return std::find(seats.begin(), seats.end(), text) - seats.begin(); };
        ASSERT_LT(at("Four Handed (4)"), long(seats.size()));
        EXPECT_LT(at("Four Handed (4)"), at("Heads-up (2)"));
        EXPECT_LT(at("Three Handed (3)"), at("Heads-up (2)"));
        const std::vector<wxString> cashSeats = entries(cash.seatsCombo);
        // The cash panel does not offer this seat count at all, so the two seat boxes cannot share
        // one fixed list of entries.
        EXPECT_EQ(std::find(cashSeats.begin(), cashSeats.end(), "Four Handed (4)"), cashSeats.end());
        for (vnHudProfile* panel : {&cash, &tournament})
            EXPECT_EQ(panel->seatsCombo->GetValue(), "ANY");
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(GuiHudConfig, TheSiteBoxOffersAutoImportSitesSortedIgnoringCase)
{
    run([&](wdHudConfig& dialog) {
        const std::vector<wxString> sites = entries(dialog.cashProfilePanel->siteCombo);
        // At least five entries: "ANY", the pinned first site and the three test sites that import
        // automatically.
        ASSERT_GE(sites.size(), 5u);
        EXPECT_EQ(sites[0], "ANY");
        EXPECT_EQ(dialog.cashProfilePanel->siteCombo->GetValue(), "ANY");
        // Site 1 has a fixed place directly after "ANY" and takes no part in the alphabetical
        // order.
        EXPECT_EQ(sites[1], LookupManager::sm_inst.getSiteDisplayName(1));
        // Starts at 3 so that the first pair compared is entries 2 and 3. Entries 0 and 1 are
        // pinned, and including them could fail on a correct list.
        for (size_t i = 3; i < sites.size(); ++i)
            EXPECT_LE(sites[i - 1].CmpNoCase(sites[i]), 0) << sites[i - 1] << " before " << sites[i];
        auto has = [&sites](const char* name) { return std::find(sites.begin(), sites.end(), name) != sites.end(); };
        EXPECT_TRUE(has("Aardvark Poker") && has("bison Cards") && has("zebra Room"));
        EXPECT_FALSE(has("Manual Only Site"));
        // Both panels offer the same sites in the same order.
        EXPECT_EQ(entries(dialog.tournamentProfilePanel->siteCombo), sites);
        dialog.EndModal(wxID_CANCEL);
    });
}

TEST_F(GuiHudConfig, ProfilesAreOfferedByTypeAndRulesListedByPriority)
{
    // The type of a profile is told by the start of its name. "Other - Mixed" belongs to neither
    // type and is expected in neither box.
    for (const char* name : {"Cash - Mine", "Tournament - Deep", "Other - Mixed"})
        addLayoutProfile(name);
    Rule siteRule = rule("Cash - Site Two", 2, 0, 1);
    Rule seatsRule = rule("Cash - Ring", 0, 1);
    // Site 2 with players 1 gives 200010, while seats 1 alone gives 100. A rule naming a site thus
    // ranks above one that only names a seat count, and a rule with everything at ANY comes last
    // with 0.
    ASSERT_EQ(siteRule.priority(), 200010);
    ASSERT_EQ(seatsRule.priority(), 100);
    // The rules are handed over in an order that differs from their priorities, so the grid can
    // only pass by sorting them.
    ProfileManager::sm_inst.setCashProfiles(rules({rule("Cash - Any"), siteRule, seatsRule}));
    run([&](wdHudConfig& dialog) {
        const std::vector<wxString> cashNames = entries(dialog.cashProfilePanel->profileCombo);
        const std::vector<wxString> trnyNames = entries(dialog.tournamentProfilePanel->profileCombo);
        auto has = [](const std::vector<wxString>& list, const char* name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        EXPECT_TRUE(has(cashNames, "Cash - Mine"));
        EXPECT_FALSE(has(cashNames, "Tournament - Deep"));
        EXPECT_TRUE(has(trnyNames, "Tournament - Deep"));
        EXPECT_FALSE(has(trnyNames, "Cash - Mine"));
        EXPECT_FALSE(has(cashNames, "Other - Mixed") || has(trnyNames, "Other - Mixed"));
        EXPECT_EQ(dialog.cashProfilePanel->profileCombo->GetSelection(), 0);

        vnReportCtrl* grid = dialog.cashProfilePanel->profileReport;
        EXPECT_EQ(columnTexts(grid, 7), (std::vector<wxString>{"Cash - Site Two", "Cash - Ring", "Cash - Any"}));
        std::vector<wxString> priorities;
        for (int row = 0; row < grid->getRowCount(); ++row)
            priorities.push_back(grid->getSortDataIndex(row, 0));
        // Column 0 sorts by the priority but displays nothing, which is why the sort text is read
        // here and the display text is checked separately to be empty.
        EXPECT_EQ(priorities, (std::vector<wxString>{"200010", "100", "0"}));
        EXPECT_EQ(grid->getDataIndex(0, 0), "");
        // The rule stores players as the number 1, and the grid turns it into the text "7 - 10".
        EXPECT_EQ(grid->getDataIndex(0, 5), "7 - 10");
        // No row is active after opening, so a Delete at this point has no rule to work on.
        EXPECT_EQ(grid->getActiveRowID(), -1);
        dialog.EndModal(wxID_CANCEL);
    });
}

// Follows one profile through three presses of Add: refused, accepted as a replacement, and added
// without a question. It works on the panel's own copy of the rules, and the end checks that this
// copy is dropped on Cancel.
TEST_F(GuiHudConfig, AnEqualRuleIsReplacedOnlyWhenTheUserAgrees)
{
    addLayoutProfile("Cash - Mine");
    ProfileManager::sm_inst.setCashProfiles(rules({rule("Cash - Default"), rule("Cash - Ring", 0, 1)}));
    // The answers are used in order: No for the first question, Yes for the second. The third
    // press must not ask, as the count of boxes confirms.
    MessageDialogDriver::Answers answers({wxNO, wxYES});
    run([&](wdHudConfig& dialog) {
        vnHudProfile& cash = *dialog.cashProfilePanel;
        cash.profileCombo->SetStringSelection("Cash - Mine");
        // Every box at ANY: the same table type as "Cash - Default".
        press(&cash, vnHudProfile::ID_ADD);
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].caption, "Confirm Replacement");
        EXPECT_EQ(answers.boxes[0].message,
                  "A HUD Profile already exists for this table type.\n\nWould you like to replace it?");
        EXPECT_EQ(answers.boxes[0].style, wxYES_NO | wxICON_QUESTION);
        EXPECT_FALSE(answers.boxes[0].allowOptOut);
        EXPECT_EQ(names(cash.getProfiles()), (std::vector<wxString>{"Cash - Default", "Cash - Ring"})) << "No";

        press(&cash, vnHudProfile::ID_ADD);
        // The replaced rule is removed from its place and the new one appended, so "Cash - Ring"
        // moves up to the front instead of the new rule taking the old position.
        EXPECT_EQ(names(cash.getProfiles()), (std::vector<wxString>{"Cash - Ring", "Cash - Mine"}))
            << "Yes: the old rule goes and the new one comes last";

        // A rule of another table type is added without a question.
        cash.gameCombo->SetStringSelection("Holdem");
        press(&cash, vnHudProfile::ID_ADD);
        EXPECT_EQ(answers.boxes.size(), 2u);
        // The three rules are "Cash - Ring" and "Cash - Mine" twice, once for every game and once
        // for Holdem. The same profile may serve several table types.
        EXPECT_EQ(cash.getProfiles().getCount(), 3);
        EXPECT_EQ(cash.profileReport->getRowCount(), 3);
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(names(ProfileManager::sm_inst.getCashProfiles()), (std::vector<wxString>{"Cash - Default", "Cash - Ring"}))
        << "nothing reaches the rules without applying";
    // Cancelling leaves the disk alone as well: the rules file has not been created.
    EXPECT_FALSE(wxFileExists(ProfileManager::rulesFilePath()));
}

TEST_F(GuiHudConfig, DeleteRemovesTheRuleOfTheActiveRowAndNothingWithoutOne)
{
    Rule siteRule = rule("Cash - Site Two", 2, 0, 1);
    ProfileManager::sm_inst.setCashProfiles(rules({rule("Cash - Any"), rule("Cash - Ring", 0, 1), siteRule}));
    run([&](wdHudConfig& dialog) {
        vnHudProfile& cash = *dialog.cashProfilePanel;
        // No row is active yet, so this press is expected to leave all three rules in place.
        press(&cash, vnHudProfile::ID_DELETE);
        EXPECT_EQ(cash.getProfiles().getCount(), 3);
        // The grid's first row is the list's last rule.
        cash.profileReport->setActiveRow(0);
        press(&cash, vnHudProfile::ID_DELETE);
        // This shows that the row is mapped back to its rule. Row 0 displays "Cash - Site Two",
        // which is rule 2 of the list; using the row number as an index would have removed "Cash -
        // Any" instead.
        EXPECT_EQ(names(cash.getProfiles()), (std::vector<wxString>{"Cash - Any", "Cash - Ring"}));
        EXPECT_EQ(columnTexts(cash.profileReport, 7), (std::vector<wxString>{"Cash - Ring", "Cash - Any"}));
        press(&dialog, wxID_OK);
    });
    EXPECT_EQ(names(ProfileManager::sm_inst.getCashProfiles()), (std::vector<wxString>{"Cash - Any", "Cash - Ring"}));
}

TEST_F(GuiHudConfig, TheHelpButtonsShowTheirTexts)
{
    MessageDialogDriver::Answers answers;
    run([&](wdHudConfig& dialog) {
        ASSERT_NE(dialog.pageHelp, nullptr);
        ASSERT_NE(dialog.profileHelp, nullptr);
        // Both help buttons use the same identifier, and a search by id in the dialog would find
        // the same one twice. They are therefore pressed through their own objects.
        pressOn(dialog.pageHelp->getButton(), vnHudConfigHelpButton::ID_HELP);
        pressOn(dialog.profileHelp->getButton(), vnHudConfigHelpButton::ID_HELP);
        dialog.EndModal(wxID_CANCEL);
    });
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[0].caption, "Help");
    EXPECT_EQ(answers.boxes[0].style, wxOK);
    EXPECT_EQ(answers.boxes[0].message,
              "<table border=0 cellspacing=2><tr><td><b>General Settings</b></td><td>Adjust the HUD settings</td>"
              "</tr><tr><td><b>Profile Select</b></td><td>Add and edit automatic profile selection definitions</td>"
              "</tr></table>");
    EXPECT_EQ(answers.boxes[1].message, "$ - Cash\nT - Tournaments");
    EXPECT_EQ(answers.boxes[1].okCaption, "&OK");
}

// First tries text conversions one dialog at a time, then fills many controls at once and applies
// them together. Each dialog is cancelled after Apply, so whatever is found in the settings was
// stored by Apply and not by closing.
TEST_F(GuiHudConfig, ApplyStoresTheTypedTextsAsNumbersAndStaysOpen)
{
    struct Case
    {
        const char* seconds;
        int storedSeconds;
        const char* minHands;
        int storedMinHands;
    };
    // Texts that are empty, not a number or below the limit give the minimum of 1 second, while an
    // empty hand count gives 0. Fractions are cut off and not rounded, so "2.9" becomes 2, and
    // thousands separators are dropped, so "1,250" becomes 1250.
    const Case cases[] = {
        {"", 1, "", 0},
        {"abc", 1, "12", 12},
        {"-3", 1, "2.9", 2},
        {"7", 7, "1,250", 1250},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        run([&](wdHudConfig& dialog) {
            vnHudConfig& h = *dialog.hudConfig;
            h.muckedCardsLengthField->SetValue(c.seconds);
            h.minHandsField->SetValue(c.minHands);
            press(&dialog, wdHudConfig::ID_APPLY);
            EXPECT_TRUE(dialog.IsModal()) << "Apply keeps the dialog open";
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(HudOptions::muckedCardsLength(), c.storedSeconds);
        EXPECT_EQ(HudOptions::minHandsRequired(), c.storedMinHands);
    }

    run([&](wdHudConfig& dialog) {
        vnHudConfig& h = *dialog.hudConfig;
        // The rows cover a fraction, an empty maximum and thousands separators. They are expected
        // to be stored as 1 to 6, 2 to 0 and 1000 to 1200, so an empty cell turns into 0 and its
        // row is kept.
        for (const std::vector<wxString>& row : std::vector<std::vector<wxString>>{
                 {"1.5", "6"}, {"2", ""}, {"1,000", "1,200"}})
        {
            Array<wxString> cells;
            for (const wxString& cell : row)
                cells.add(cell);
            // Index -1 appends a new row. This puts the texts straight into the list without going
            // through the row editor.
            h.playerRangeList->setItem(-1, cells, false);
        }
        Array<wxString> refresh;
        for (const char* cell : {"3", "9", "45"})
            refresh.add(cell);
        h.refreshRateList->setItem(-1, refresh, false);
        // Position 2 in the box is stored as 1, because position 0, "Don't Filter", is stored as
        // -1.
        h.tourneyStackCombos[2]->SetSelection(2);
        h.muckedCardsDisplayCheck->SetValue(false);
        // The slider itself goes up to 100, so 95 is a position the user can reach. The setting
        // limits it to 90 when it is stored.
        h.muckedCardsSlider->SetValue(95);
        h.lowOpacitySlider->SetValue(40);
        h.notesMaxLinesField->SetValue("4");
        h.belowMinOppsField->SetValue("n/a!");
        h.translucencyCheck->SetValue(false);
        h.tableSelectCheck->SetValue(false);
        h.currentLimitCheck->SetValue(true);
        h.lastXWeeksField->SetValue("12");
        press(&dialog, wdHudConfig::ID_APPLY);
        dialog.EndModal(wxID_CANCEL);
    });
    Array<int> minimums;
    Array<int> maximums;
    HudOptions::playerRangesGet(minimums, maximums);
    EXPECT_EQ(plain(minimums), (std::vector<int>{1, 2, 1000}));
    EXPECT_EQ(plain(maximums), (std::vector<int>{6, 0, 1200}));
    Array<int> rateMinimums;
    Array<int> rateMaximums;
    Array<int> intervals;
    HudOptions::refreshRatesGet(rateMinimums, rateMaximums, intervals);
    EXPECT_EQ(plain(intervals), (std::vector<int>{45}));
    EXPECT_EQ(HudOptions::getTourneyStackFilter(2), 1);
    for (int band : {0, 1, 3, 4, 5})
        EXPECT_EQ(HudOptions::getTourneyStackFilter(band), -1) << "a row at Don't Filter stores -1";
    // Reading with the fallback "unset" shows that -1 was really written to the settings and is
    // not just what the getter returns for a missing value.
    EXPECT_EQ(Options::getString("Hud", "TourneyStackFilter.0", "unset"), "-1");
    EXPECT_FALSE(HudOptions::muckedCardsDisplay());
    EXPECT_EQ(HudOptions::muckedCardsTranslucency(), 90) << "the setting's cap";
    EXPECT_EQ(HudOptions::lowOpacityTranslucency(), 40);
    EXPECT_EQ(HudOptions::notesMaxLines(), 4);
    EXPECT_EQ(HudOptions::belowMinOppsIndicator(), "n/a!");
    EXPECT_FALSE(HudOptions::useTranslucency());
    EXPECT_FALSE(HudOptions::useTableSelect());
    EXPECT_TRUE(HudOptions::currentLimitOnly());
    EXPECT_EQ(HudOptions::lastXWeeks(), 12);
    EXPECT_TRUE(wxFileExists(layoutFile())) << "applying saves the layouts";
}

// The question is asked only for a number above zero. Yes stores the number and No stores 0, which
// switches the filter off instead of going back to the earlier value.
TEST_F(GuiHudConfig, ALastHandsFilterIsConfirmedEveryTimeItIsApplied)
{
    struct Case
    {
        const char* typed;
        std::deque<int> answers;
        const char* asked;
        int stored;
    };
    // For each typed text the table gives the answers available, the number expected in the
    // question, or null for no question, and the value stored. The negative number is stored as it
    // is and is not asked about.
    const std::vector<Case> cases = {
        {"1,500", {wxNO}, "1,500", 0},
        {"250", {wxYES}, "250", 250},
        {"0", {}, nullptr, 0},
        {"", {}, nullptr, 0},
        {"-20", {}, nullptr, -20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Starting from 77 makes a stored 0 meaningful: it has to come from this Apply and cannot
        // be a leftover or a default.
        HudOptions::lastXHands(77);
        MessageDialogDriver::Answers answers(c.answers);
        run([&](wdHudConfig& dialog) {
            dialog.hudConfig->lastXHandsField->SetValue(c.typed);
            press(&dialog, wdHudConfig::ID_APPLY);
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(HudOptions::lastXHands(), c.stored);
        // Boxes are filtered by caption, so a message about something else does not change the
        // count.
        const auto asked = captioned(answers.boxes, "Confirm Filter Use");
        if (!c.asked)
        {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].message, lastHandsQuestion(c.asked));
        EXPECT_EQ(asked[0].style, wxYES_NO | wxICON_EXCLAMATION);
        EXPECT_TRUE(asked[0].allowOptOut);
        EXPECT_EQ(asked[0].yesCaption, "&Yes");
    }

    // OK after Apply applies again and asks again.
    MessageDialogDriver::Answers answers({wxYES, wxNO});
    EXPECT_EQ(run([&](wdHudConfig& dialog) {
                  dialog.hudConfig->lastXHandsField->SetValue("300");
                  press(&dialog, wdHudConfig::ID_APPLY);
                  // Checked between Apply and OK: the first answer, Yes, has already stored 300
                  // before the second question is asked.
                  EXPECT_EQ(HudOptions::lastXHands(), 300);
                  press(&dialog, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(captioned(answers.boxes, "Confirm Filter Use").size(), 2u);
    EXPECT_EQ(HudOptions::lastXHands(), 0) << "the second answer was No";
}

// Changes made before Apply are kept and changes made after it are dropped, whether the dialog is
// left by Cancel or by its close box. Both ways return wxID_CANCEL.
TEST_F(GuiHudConfig, CancelAndTheCloseBoxKeepWhatApplyStoredAndNothingElse)
{
    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox);
        // Settings last from one pass of the loop to the next. Without this reset, the second pass
        // would find the 3 stored by the first and would pass without testing anything.
        HudOptions::notesMaxLines(10);
        HudOptions::minHandsRequired(1);
        EXPECT_EQ(run([&](wdHudConfig& dialog) {
                      dialog.hudConfig->notesMaxLinesField->SetValue("3");
                      press(&dialog, wdHudConfig::ID_APPLY);
                      dialog.hudConfig->minHandsField->SetValue("40");
                      // Choosing a game makes this a different table type from the default rule,
                      // so Add raises no replacement question that would need an answer.
                      dialog.cashProfilePanel->gameCombo->SetStringSelection("Holdem");
                      press(dialog.cashProfilePanel, vnHudProfile::ID_ADD);
                      if (closeBox)
                          dialog.Close();
                      else
                          press(&dialog, wxID_CANCEL);
                  }),
                  wxID_CANCEL);
        EXPECT_EQ(HudOptions::notesMaxLines(), 3);
        EXPECT_EQ(HudOptions::minHandsRequired(), 1);
        EXPECT_EQ(names(ProfileManager::sm_inst.getCashProfiles()), (std::vector<wxString>{"Cash - Default"}));
    }
}

TEST_F(GuiHudConfig, OkHandsTheRulesOnAndWritesTheRulesFile)
{
    addLayoutProfile("Tournament - Deep");
    // The seat count sets the new rule apart from "Tournament - Default", so it is appended
    // without a question and the list ends up with two rules.
    EXPECT_EQ(run([&](wdHudConfig& dialog) {
                  vnHudProfile& trny = *dialog.tournamentProfilePanel;
                  trny.profileCombo->SetStringSelection("Tournament - Deep");
                  trny.seatsCombo->SetStringSelection("Four Handed (4)");
                  press(&trny, vnHudProfile::ID_ADD);
                  press(&dialog, wxID_OK);
              }),
              wxID_OK);
    const std::vector<wxString> expected{"Tournament - Default", "Tournament - Deep"};
    EXPECT_EQ(names(ProfileManager::sm_inst.getTrnyProfiles()), expected);

    ASSERT_TRUE(wxFileExists(ProfileManager::rulesFilePath()));
    wxFFileInputStream file(ProfileManager::rulesFilePath(), "rb");
    wxSerialize stream(file, 0, "", false);
    // The file holds the cash rules first and the tournament rules after them in one stream. They
    // have to be read in that order, since the second call continues where the first one stopped.
    const Array<Rule> cash = ProfileManager::loadHudProfiles(stream);
    const Array<Rule> trny = ProfileManager::loadHudProfiles(stream);
    EXPECT_EQ(names(cash), (std::vector<wxString>{"Cash - Default"}));
    // Asserted and not just expected, because the next check indexes the second rule and needs it
    // to exist.
    ASSERT_EQ(names(trny), expected);
    EXPECT_EQ(trny[1].seats(), "Four Handed (4)");
}

// Shows the order in which Apply works and how far an exception reaches. It ends the storing of
// the options page, including the layout save, but the rule panels are still applied afterwards.
TEST_F(GuiHudConfig, AnExceptionWhileStoringIsShownAndSkipsTheLaterSteps)
{
    // A stored list keeps the dialog's building away from the import databases.
    Options::setString("Hud", "Databases", "Main\\nSpare");
    HudOptions::DatabaseNameFn previous;
    MessageDialogDriver::Answers answers;
    run([&](wdHudConfig& dialog) {
        // Reading the import databases fails while the database list is stored.
        previous = HudOptions::setPlayedHandsDatabaseHook([]() -> wxString { throw Exception("settings unreadable"); });
        dialog.hudConfig->lastXWeeksField->SetValue("8");
        // Position 1 would be stored as 0. Finding -1 afterwards therefore proves that this step
        // was not reached.
        dialog.hudConfig->tourneyStackCombos[0]->SetSelection(1);
        dialog.cashProfilePanel->gameCombo->SetStringSelection("Holdem");
        press(dialog.cashProfilePanel, vnHudProfile::ID_ADD);
        press(&dialog, wdHudConfig::ID_APPLY);
        HudOptions::setPlayedHandsDatabaseHook(previous);
        dialog.EndModal(wxID_CANCEL);
    });
    const auto fatal = captioned(answers.boxes, "Fatal Hud Error");
    ASSERT_EQ(fatal.size(), 1u);
    EXPECT_EQ(fatal[0].message,
              "An error occurred during the Hud process.\n\nException: settings unreadable\n\nPlease restart Velvane.");
    EXPECT_EQ(fatal[0].style, wxOK | wxICON_ERROR);
    // The box has no parent window, so it is not tied to the dialog whose Apply failed.
    EXPECT_EQ(fatal[0].parent, nullptr);
    EXPECT_EQ(HudOptions::lastXWeeks(), 8) << "the steps before stay stored";
    EXPECT_EQ(HudOptions::getTourneyStackFilter(0), -1) << "the later steps are skipped";
    EXPECT_FALSE(wxFileExists(layoutFile())) << "and so is the layout save";
    // The default rule and the Holdem rule added above.
    EXPECT_EQ(ProfileManager::sm_inst.getCashProfiles().getCount(), 2) << "the rule panels are applied after it";
    EXPECT_TRUE(wxFileExists(ProfileManager::rulesFilePath()));
}

TEST_F(GuiHudConfig, AFailedLayoutSaveIsToldWithItsReason)
{
    // A folder where the layout file belongs: the file cannot be put in its place.
    ASSERT_TRUE(wxFileName::Mkdir(layoutFile(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    MessageDialogDriver::Answers answers;
    run([&](wdHudConfig& dialog) {
        press(&dialog, wdHudConfig::ID_APPLY);
        dialog.EndModal(wxID_CANCEL);
    });
    // A failed layout save has a message of its own and is not reported as the fatal error that an
    // exception during storing produces.
    const auto told = captioned(answers.boxes, "Unable to Save Hud Layouts");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].message.StartsWith("The Hud layouts could not be saved.\n\n"));
    EXPECT_NE(told[0].message.Find("Layouts.vn4"), wxNOT_FOUND) << told[0].message;
    EXPECT_EQ(told[0].style, wxOK | wxICON_ERROR);
    EXPECT_TRUE(captioned(answers.boxes, "Fatal Hud Error").empty());
    EXPECT_TRUE(wxFileExists(ProfileManager::rulesFilePath())) << "the rules are saved all the same";

    // The obstacle is removed so that the same action can succeed the second time.
    wxFileName::Rmdir(layoutFile(), wxPATH_RMDIR_RECURSIVE);
    run([&](wdHudConfig& dialog) {
        press(&dialog, wdHudConfig::ID_APPLY);
        dialog.EndModal(wxID_CANCEL);
    });
    // The same answers object has collected boxes over both runs, so a count of 1 means that the
    // second Apply added none.
    EXPECT_EQ(captioned(answers.boxes, "Unable to Save Hud Layouts").size(), 1u) << "a good save says nothing";
    EXPECT_TRUE(wxFileExists(layoutFile()));
}

TEST_F(GuiHudConfig, ApplyingWithoutARunningTableControllerTellsNoOne)
{
    // Starting, stopping and stopped: nothing to tell; running without an instance must
    // not reach for one.
    for (int state : {TableManager::STATE_STOPPED, TableManager::STATE_STARTING, TableManager::STATE_STOPPING,
                      TableManager::STATE_RUNNING})
    {
        SCOPED_TRACE(state);
        // The state is written directly, with no controller started, so the running state is
        // tested without an instance behind it. beforeClose sets it back to stopped.
        TableManager::sm_runState = state;
        run([&](wdHudConfig& dialog) {
            press(&dialog, wdHudConfig::ID_APPLY);
            dialog.EndModal(wxID_CANCEL);
        });
        // Applying only reads the state and must not change it.
        EXPECT_EQ(TableManager::sm_runState.load(), state);
    }
}

// Uses three dialogs in a row, since the page is remembered between them and not inside one. The
// first is left by its close box and the second by OK, so both ways of leaving have to record the
// page.
TEST_F(GuiHudConfig, ThePageShownLastIsShownAtTheNextOpening)
{
    run([&](wdHudConfig& dialog) {
        EXPECT_EQ(dialog.pageBar->getActiveIndex(), 0);
        dialog.pageBar->selectPageByTitle("Profile Select", false);
        dialog.Close();
    });
    run([&](wdHudConfig& dialog) {
        EXPECT_EQ(dialog.pageBar->getActiveIndex(), 1);
        dialog.pageBar->selectPageByTitle("General Settings", false);
        press(&dialog, wxID_OK);
    });
    run([&](wdHudConfig& dialog) {
        EXPECT_EQ(dialog.pageBar->getActiveIndex(), 0);
        dialog.EndModal(wxID_CANCEL);
    });
}

// The dialog as the main window's Hud menu opens it.
class GuiHudConfigMenu : public MainMenuFixture
{
};

// This fixture does not share the setup of GuiHudConfig, so the database names, the active
// database, the option caches and the rules are prepared here. The menu command blocks while the
// dialog is modal, which is why the timer that works on the dialog is created before the command
// is sent.
TEST_F(GuiHudConfigMenu, EditHudOptionsShowsTheDialogModallyAndDestroysItAfter)
{
    DatabaseOptions::name(0, "Main");
    ConnectionManager::inst()->setActiveDatabaseName("Main");
    HudOptions::resetCachesForTests();
    ProfileManager::sm_inst.load();
    MessageDialogDriver::Answers answers;
    bool seen = false;
    OnModalDialog<wdHudConfig> act([&](wdHudConfig* dialog) {
        seen = true;
        // The dialog has to belong to the main window, not stand alone.
        EXPECT_EQ(dialog->GetParent(), m_window);
        EXPECT_EQ(dialog->GetTitle(), "Hud Options Configuration");
        dialog->hudConfig->notesMaxLinesField->SetValue("6");
        press(dialog, wxID_OK);
    });
    command(MainMenuId::HudEditOptions);
    // Without this check, a menu command that opened nothing would be noticed only through the
    // settings.
    EXPECT_TRUE(seen);
    EXPECT_EQ(HudOptions::notesMaxLines(), 6);
    // Gives the event loop time to carry out the deferred deletion. Right after the command the
    // destroyed dialog could still be in the window list.
    pumpEvents(50);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wdHudConfig*>(window), nullptr) << "destroyed after its run";
    EXPECT_FALSE(loggedLine("HUD options dialog not available"));
    // The active database name is process-wide, so it is cleared again for the tests that follow.
    ConnectionManager::inst()->setActiveDatabaseName(wxString());
}
