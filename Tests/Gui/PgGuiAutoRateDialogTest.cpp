// The Auto Rate dialog against the test database: the criteria shown and stored by OK and
// Cancel, the remembered tabs, the rules page (seeding, priorities, rule editing, defaults,
// import and export with their refusals) and a rating run over real hands.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Core/FileDialogs.h"
#include "Core/FileFunctions.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Players/vnAutoRate.h"
#include "Gui/Players/wdAutoRate.h"
#include "Players/AutoRateOptions.h"
#include "PlayersGuiKit.h"

using namespace PlayersGuiKit;

namespace
{
// The tests drive the dialog through its members and handlers and compare the page with the
// settings table. Replies to message boxes are taken from answers, and the texts shown are
// collected in boxes, so a test fills the one beforehand and empties the other before counting.
class PgGuiAutoRateDialog : public PlayersFixture
{
protected:
    // Both replacements are set through global functions and would stay in force for later tests,
    // so they are taken back before the base cleans up.
    void TearDown() override
    {
        wdAutoRate::setModalHook(nullptr);
        vnxSetFileDialogFactory(nullptr);
        PlayersFixture::TearDown();
    }

    // Reads the table itself, not the page, so it proves what was stored. A missing setting reads
    // as an empty string.
    std::string setting(const std::string& key)
    {
        return scalar("SELECT setting_value FROM settings WHERE setting_name = '" + key + "'");
    }

    // The rule set as its text, the form it is stored and exported in.
    static std::string rulesText(vnAutoRate* page)
    {
        wxString text;
        AutoRate::inst()->exportRules(page->m_rules, text);
        return text.utf8_string();
    }

    // Gives icon and priority in row order, as in "3:1 9:2". Column 0 displays a picture, so the
    // icon number is taken from its sort data; column 2 displays the priority.
    static std::string priorities(vnAutoRate* page)
    {
        std::string out;
        vnReportCtrl* list = page->m_iconList;
        for (int row = 0; row < list->getRowCount(); ++row)
            out += (row ? " " : "") + list->getSortDataIndex(row, 0).utf8_string() + ":" +
                   list->getDataIndex(row, 2).utf8_string();
        return out;
    }

    // Answers the file dialogs with this path.
    static void fileDialogAnswers(const wxString& path)
    {
        // The path is captured by value because the factory outlives this call. The list is
        // cleared first, so the caller gets exactly one path.
        vnxSetFileDialogFactory([path](const FileDialogRequest&, wxArrayString& paths) {
            paths.Clear();
            paths.Add(path);
            return static_cast<int>(wxID_OK);
        });
    }

    // Calls the handler at once, without an event loop and without regard to whether the button is
    // enabled.
    static void press(vnAutoRate* page, void (vnAutoRate::*handler)(wxCommandEvent&))
    {
        wxCommandEvent event(wxEVT_BUTTON);
        (page->*handler)(event);
    }

    // Selects the row of the icon number in the icon list.
    static void selectIcon(vnAutoRate* page, int icon)
    {
        // Rows change places with the priorities, so the icon is searched by its number and not by
        // row. Without a match the selection stays as it was.
        for (int row = 0; row < page->m_iconList->getRowCount(); ++row)
            if (page->m_iconList->getSortDataIndex(row, 0) == wxString::Format("%d", icon))
            {
                page->m_iconList->setActiveRow(row);
                page->lstIconChange(row);
            }
    }

    // An index into m_statNames is used as an index into the choice, so both must have the same
    // order. An unknown name leaves the choice unchanged; the test that uses it first asserts that
    // the name is there.
    static void chooseStat(vnAutoRate* page, const wxString& name)
    {
        for (int i = 0; i < page->m_statNames.getCount(); ++i)
            if (page->m_statNames[i] == name)
                page->m_stat->SetSelection(i);
    }
};

TEST_F(PgGuiAutoRateDialog, CriteriaShowTheStoredDefaultsAndFollowTheirChoices)
{
    wdAutoRate dialog(frame, "Main");
    vnAutoRate* cash = dialog.cashPage();
    EXPECT_EQ(dialog.GetTitle(), "Auto Rate");
    EXPECT_EQ(cash->m_minHands->GetValue(), "50") << "the stored default, not the built value";
    EXPECT_TRUE(cash->m_dontRateMe->GetValue());
    EXPECT_TRUE(cash->m_handsAll->GetValue());
    EXPECT_FALSE(cash->m_sinceDate->IsEnabled());
    EXPECT_EQ(cash->m_patWhich->GetValue(), "Greater Than or Equal To");
    EXPECT_EQ(cash->m_patMin->GetValue(), "2");
    EXPECT_FALSE(cash->m_patMax->IsEnabled());

    const struct
    {
        const char* which;
        bool maxEnabled;
    } comparisons[] = {{"Between", true}, {"Less Than or Equal To", false}, {"Greater Than or Equal To", false}};
    for (const auto& c : comparisons)
    {
        // Selecting by code sends no event, so the handler is called by hand, as it is for the
        // radio buttons below.
        cash->m_patWhich->SetStringSelection(c.which);
        cash->cmbPat();
        EXPECT_EQ(cash->m_patMax->IsEnabled(), c.maxEnabled) << c.which;
    }

    wxCommandEvent radio(wxEVT_RADIOBUTTON);
    cash->m_handsSince->SetValue(true);
    cash->radButton(radio);
    EXPECT_TRUE(cash->m_sinceDate->IsEnabled());
    cash->m_handsAll->SetValue(true);
    cash->radButton(radio);
    EXPECT_FALSE(cash->m_sinceDate->IsEnabled());
}

// Three runs of one life: the modal hook acts as the user and its result decides whether open()
// stores the pages. Values from the first run are what the second must show.
TEST_F(PgGuiAutoRateDialog, OkStoresTheCashPageThenTheTournamentPageAndCancelNeither)
{
    wdAutoRate::setModalHook([](wdAutoRate& dialog) {
        // ChangeValue sets the text without an event, so the value is picked up when OK is
        // processed.
        dialog.cashPage()->m_minHands->ChangeValue("25");
        dialog.cashPage()->m_handsSince->SetValue(true);
        dialog.tournamentPage()->m_minHands->ChangeValue("40");
        return static_cast<int>(wxID_OK);
    });
    wdAutoRate::open(frame, "Main");
    EXPECT_EQ(setting("ar_crit_minhands_cash"), "25");
    EXPECT_EQ(setting("ar_crit_handsusesince_cash"), "true");
    EXPECT_EQ(setting("ar_crit_minhands_tourney"), "40");
    const std::vector<wxString> lines = logged("ConnectionManager");
    // Position of the first log line with this text, or the number of lines if there is none. A
    // missing cash line is thus never less than the other position and fails the comparison.
    auto at = [&lines](const char* text) {
        return std::find_if(lines.begin(), lines.end(), [text](const wxString& l) { return l.Contains(text); }) -
               lines.begin();
    };
    EXPECT_LT(at("Setting: ar_crit_minhands_cash = 25"), at("Setting: ar_crit_minhands_tourney = 40"));
    EXPECT_FALSE(setting("ar_rules_cash").empty()) << "the seeded rule set is stored with the page";

    // Reopened, the page shows what was stored, with the since date enabled at once.
    wdAutoRate::setModalHook([](wdAutoRate& dialog) {
        EXPECT_EQ(dialog.cashPage()->m_minHands->GetValue(), "25");
        EXPECT_TRUE(dialog.cashPage()->m_sinceDate->IsEnabled());
        dialog.cashPage()->m_minHands->ChangeValue("99");
        // A description typed meanwhile is stored at once, whatever the ending.
        selectIcon(dialog.cashPage(), 2);
        // SetValue, unlike ChangeValue, sends a text event, so the page can react before the
        // dialog ends.
        dialog.cashPage()->m_iconDesc->SetValue("Shark\tface");
        return static_cast<int>(wxID_CANCEL);
    });
    wdAutoRate::open(frame, "Main");
    // The 99 typed before Cancel was dropped, while the description from the same run was stored.
    EXPECT_EQ(setting("ar_crit_minhands_cash"), "25");
    EXPECT_EQ(setting("icon_desc_cash_2"), "Shark face") << "a tab would split the rule text's fields";
}

// The first dialog lives in a block of its own, so it is destroyed before the second one reads the
// remembered tabs.
TEST_F(PgGuiAutoRateDialog, TheActiveTabsAreRemembered)
{
    {
        wdAutoRate dialog(frame, "Main");
        ASSERT_TRUE(dialog.getBar()->selectPageByTitle("T", true));
        GuiFixture::pumpEvents(20);
        vnButtonBar* inner = vnButtonBar::getWindowButtonBar(dialog.tournamentPage()->m_iconList);
        ASSERT_NE(inner, nullptr);
        ASSERT_TRUE(inner->selectPageByTitle("Rules", true));
        // No modal run ends here, so the closing step is called by hand while the dialog still
        // exists.
        dialog.postProcess();
    }
    wdAutoRate dialog(frame, "Main");
    GuiFixture::pumpEvents(20);
    // The active title is that of the inner page. The outer tab has to be read through the active
    // index, which is why two expectations are needed.
    EXPECT_EQ(dialog.getBar()->getActivePageTitle(), "Rules");
    EXPECT_EQ(dialog.getBar()->getPage(dialog.getBar()->getActiveIndex()).title, "T");
}

TEST_F(PgGuiAutoRateDialog, TheRulesPageIsSeededAndRenumbersPriorities)
{
    wdAutoRate dialog(frame, "Main");
    vnAutoRate* page = dialog.cashPage();
    // The loop below indexes 15 entries, so the test must not go on with fewer.
    ASSERT_EQ(page->m_rules.getCount(), 15);
    for (int i = 0; i < 15; ++i)
    {
        // Entry i belongs to icon i + 1; the other tests rely on this when they turn an icon
        // number into an index.
        EXPECT_EQ(page->m_rules[i].icon, i + 1);
        EXPECT_EQ(page->m_rules[i].priority, i + 1);
        EXPECT_EQ(page->m_rules[i].description, AutoRateOptions::defaultIconDescription(i + 1));
        EXPECT_TRUE(page->m_rules[i].rules.isEmpty());
    }
    EXPECT_EQ(page->m_iconList->getRowCount(), 15) << "one row per shipped picture";
    EXPECT_EQ(page->m_iconPriority->GetCount(), 15u);

    // Four icons shown with priorities 1 to 4; icon 9 gets priority 2.
    page->m_iconList->clear();
    int priority = 1;
    for (int icon : {3, 5, 7, 9})
    {
        page->m_iconList->addRow(icon);
        // The picture is what the row shows, and the number beside it is the sort data by which
        // the icon is recognised.
        page->m_iconList->setData(icon, 0, wxString::Format("{IMG:Icons/ar_%d.png}", icon),
                                  wxString::Format("%d", icon));
        page->m_iconList->setData(icon, 2, wxString::Format("%d", priority++));
    }
    // Icon 9 moves from priority 4 to 2. Those at 2 and 3, icons 5 and 7, each go down one place,
    // and icon 3 at 1 is untouched. The rows are put in the new order as well.
    page->changePriority(9, 2);
    EXPECT_EQ(priorities(page), "3:1 9:2 5:3 7:4");
    EXPECT_EQ(setting("ar_icon_priority_cash_9"), "2");
    EXPECT_EQ(setting("ar_icon_priority_cash_5"), "3");
    EXPECT_EQ(page->m_rules[8].priority, 2);

    // The priority it has already: nothing changes, nothing is stored.
    exec("DELETE FROM settings WHERE setting_name = 'ar_icon_priority_cash_9';");
    page->changePriority(9, 2);
    EXPECT_EQ(setting("ar_icon_priority_cash_9"), "");
}

// Save either adds or replaces, depending on m_curRule: -1 means that no listed rule is chosen,
// and a row number means that this rule is overwritten. The fields are set by code, which sends no
// event, so cmbOper follows each change of operator.
TEST_F(PgGuiAutoRateDialog, RulesAreSavedReplacedRefusedAndDeleted)
{
    wdAutoRate dialog(frame, "Main");
    vnAutoRate* page = dialog.cashPage();
    ASSERT_GT(page->m_statNames.getCount(), 0);
    ASSERT_TRUE(std::find(page->m_statNames.begin(), page->m_statNames.end(), wxString("VPIP")) !=
                page->m_statNames.end());
    selectIcon(page, 4);
    // Icon 4 is entry 3, the index used for the rules from here on.
    ASSERT_EQ(page->m_curIcon, 3);

    chooseStat(page, "VPIP");
    page->m_oper->SetStringSelection(">=");
    page->cmbOper();
    page->m_value1->ChangeValue("30");
    press(page, &vnAutoRate::btnRuleSav);
    ASSERT_EQ(page->m_rules[3].rules.getCount(), 1);
    EXPECT_EQ(page->m_rules[3].rules[0].stat, "VPIP");
    EXPECT_EQ(page->m_rules[3].rules[0].value1, "30");
    EXPECT_EQ(column(page->m_ruleList, 2), "30");
    // The save also drops the choice, so the next save would add another rule and not overwrite
    // this one.
    EXPECT_EQ(page->m_curRule, -1);

    // "between" without its second value: the bell, nothing changed.
    const int bells = page->bells();
    page->m_oper->SetStringSelection("between");
    page->cmbOper();
    EXPECT_TRUE(page->m_value2->IsEnabled());
    page->m_value1->ChangeValue("20");
    // The second value is enabled but still empty, so the rule is refused and the list keeps its
    // one entry.
    press(page, &vnAutoRate::btnRuleAdd);
    EXPECT_EQ(page->bells(), bells + 1);
    EXPECT_EQ(page->m_rules[3].rules.getCount(), 1);

    // A listed rule chosen and saved again is replaced.
    page->m_ruleList->setActiveRow(0);
    EXPECT_EQ(page->m_curRule, 0);
    EXPECT_EQ(page->m_value1->GetValue(), "30");
    page->m_oper->SetStringSelection("between");
    page->cmbOper();
    page->m_value1->ChangeValue("20");
    page->m_value2->ChangeValue("29.99");
    press(page, &vnAutoRate::btnRuleSav);
    // Still one rule: the save went to entry 0 and did not add a second.
    ASSERT_EQ(page->m_rules[3].rules.getCount(), 1);
    EXPECT_EQ(page->m_rules[3].rules[0].oper, "between");
    EXPECT_EQ(column(page->m_ruleList, 2), "20 and 29.99");

    // Another operator empties and disables the second value.
    page->m_oper->SetStringSelection("<");
    page->cmbOper();
    EXPECT_FALSE(page->m_value2->IsEnabled());
    EXPECT_EQ(page->m_value2->GetValue(), "");

    // A rule has to be chosen again before Delete has something to act on.
    page->m_ruleList->setActiveRow(0);
    press(page, &vnAutoRate::btnRuleDel);
    EXPECT_TRUE(page->m_rules[3].rules.isEmpty());
    EXPECT_EQ(page->m_ruleList->getRowCount(), 0);
}

TEST_F(PgGuiAutoRateDialog, DefaultsExportAndImport)
{
    TestSupport::TempDir folder;
    wdAutoRate dialog(frame, "Main");
    vnAutoRate* page = dialog.cashPage();

    // The defaults replace the present rules only after a question, and this is the reply to it.
    answers = {wxYES};
    press(page, &vnAutoRate::btnOptDefault);
    // The defaults have 14 entries, one fewer than the seeded set.
    ASSERT_EQ(page->m_rules.getCount(), 14);
    const struct
    {
        int icon;
        const char* description;
        int priority;
        const char* firstRule;
    } defaults[] = {
        {1, "Loose-Passive/Passive", 1, "VPIP >= 30"},
        {2, "Tight-Aggressive/Aggressive", 13, "VPIP < 20"},
        {3, "Semi-Loose-Aggressive/Aggressive", 8, "VPIP between 20 30"},
        {4, "Semi-Loose-Aggressive/Passive", 7, "VPIP between 20 30"},
        {5, "Tight-Aggressive/Passive", 11, "VPIP < 20"},
        {6, "Loose-Aggressive/Passive", 5, "VPIP >= 30"},
        {7, "Tight-Passive/Aggressive", 10, "VPIP < 20"},
        {8, "Semi-Loose-Passive/Aggressive", 4, "VPIP between 20 29.99"},
        {9, "Loose-Aggressive/Aggressive", 6, "VPIP >= 30"},
        {10, "Not Sure Yet", 14, ""},
        {11, "Semi-Loose-Passive/Passive", 3, "VPIP between 20 29.99"},
        {12, "Tight-Passive/Passive", 9, "VPIP < 20"},
        {13, "Loose-Passive/Aggressive", 2, "VPIP >= 30"},
        {14, "Tight-Aggressive", 12, "VPIP < 20"},
    };
    for (int i = 0; i < 14; ++i)
    {
        SCOPED_TRACE(defaults[i].description);
        const AutoRate::icon_info& entry = page->m_rules[i];
        EXPECT_EQ(entry.icon, defaults[i].icon);
        EXPECT_EQ(entry.description, defaults[i].description);
        EXPECT_EQ(entry.priority, defaults[i].priority);
        EXPECT_EQ(entry.rules.getCount(), defaults[i].icon == 10 ? 0 : 3);
        if (!entry.rules.isEmpty())
        {
            const AutoRate::rule_info& r = entry.rules[0];
            // Builds the text in the form of the table: the second value is added only if there is
            // one, so "VPIP < 20" has three parts and "VPIP between 20 30" has four.
            EXPECT_EQ((r.stat + " " + r.oper + " " + r.value1 + (r.value2.IsEmpty() ? "" : " " + r.value2)).utf8_string(),
                      defaults[i].firstRule);
            EXPECT_EQ(entry.rules[2].stat, "Total AF");
        }
    }
    // Index 4 is icon 5 and index 13 is icon 14.
    EXPECT_EQ(page->m_rules[4].rules[2].oper, "<=");
    EXPECT_EQ(page->m_rules[13].rules[2].value2, "3");

    // Exported and read back: the same rule set.
    const std::string exported = rulesText(page);
    fileDialogAnswers(folder.file("rules.ate"));
    press(page, &vnAutoRate::btnOptExport);
    EXPECT_EQ(wxReadFile(folder.file("rules.ate")).utf8_string(), exported);
    answers = {wxYES};
    press(page, &vnAutoRate::btnOptDefault);
    // Makes the present rules differ from the file. Otherwise an import that did nothing would
    // pass the comparison that follows.
    page->m_rules[0].rules.removeAt(0);
    ASSERT_NE(rulesText(page), exported);
    answers = {wxYES};
    press(page, &vnAutoRate::btnOptImport);
    EXPECT_EQ(rulesText(page), exported);

    // A file that cannot be read is refused by name; the rules stay.
    page->m_rules[0].rules.removeAt(0);
    // Taken after a rule was removed, so the text differs from both the defaults and the exported
    // file.
    const std::string changed = rulesText(page);
    boxes.clear();
    fileDialogAnswers(folder.file("missing.ate"));
    answers = {wxYES};
    press(page, &vnAutoRate::btnOptImport);
    // The first box is the question that was answered with Yes, the second the refusal.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("Unable to Import Rules: "), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[1].find(folder.file("missing.ate").utf8_string()), std::string::npos) << boxes[1];
    EXPECT_EQ(rulesText(page), changed);

    // A file that cannot be written is refused by name; nothing is left behind.
    boxes.clear();
    fileDialogAnswers(folder.file("no/such/folder/rules.ate"));
    press(page, &vnAutoRate::btnOptExport);
    // Export asks nothing, so the refusal is the only box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Unable to Export Rules: "), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("no/such/folder/rules.ate"), std::string::npos) << boxes[0];
}

TEST_F(PgGuiAutoRateDialog, AFailedStoreKeepsTheDialogOpen)
{
    wdAutoRate dialog(frame, "Main");
    dialog.cashPage()->m_minHands->ChangeValue("77");
    // With the table gone under another name, the store fails in the database as a real fault
    // would.
    exec("ALTER TABLE settings RENAME TO settings_away;");
    const bool closed = dialog.permitOkay();
    // Renamed back before the first expectation, because a failed assertion returns from the test
    // and would leave the table away.
    exec("ALTER TABLE settings_away RENAME TO settings;");
    EXPECT_FALSE(closed);
    ASSERT_FALSE(boxes.empty());
    // Compares only the part before the first colon; what follows is the detail, in which the
    // setting is named.
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find(':')), "Unable to Save Auto Rate Settings");
    EXPECT_NE(boxes[0].find("Minimum Hands Required"), std::string::npos) << boxes[0];
}

TEST_F(PgGuiAutoRateDialog, RatePlayersRatesTheImportedPlayers)
{
    if (TestSupport::corpusDir().empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    ASSERT_FALSE(importStars().empty());
    wdAutoRate dialog(frame, "Main");
    vnAutoRate* page = dialog.cashPage();
    answers = {wxYES};
    press(page, &vnAutoRate::btnOptDefault);
    // One hand is enough and the user's own player is included, so as many imported players as
    // possible are rated.
    page->m_minHands->ChangeValue("1");
    page->m_dontRateMe->SetValue(false);

    press(page, &vnAutoRate::btnRate);
    // The button only starts the run: the handler has returned while the rating is still going on.
    ASSERT_TRUE(page->isRunning());
    EXPECT_FALSE(page->m_rate->IsEnabled());
    EXPECT_TRUE(page->m_stop->IsEnabled());
    EXPECT_EQ(setting("ar_crit_minhands_cash"), "1") << "the page is stored before the run";
    wxTimer timer;
    // Built from a timer that is never started. The condition below passes it to tmrRating in each
    // round, so the progress is driven by the test until the run has ended.
    wxTimerEvent tick(timer);
    ASSERT_TRUE(GuiFixture::pumpUntil(
        [&] {
            page->tmrRating(tick);
            return !page->isRunning();
        },
        120000));
    EXPECT_TRUE(page->m_rate->IsEnabled());
    EXPECT_FALSE(page->m_stop->IsEnabled());
    const int players = page->m_ratedPlayers->getRowCount();
    EXPECT_GT(players, 0);
    EXPECT_EQ(page->m_gaugeRange, page->m_gauge->GetRange());
    // A range of at least 1 also holds for a run with nothing to count.
    EXPECT_GE(page->m_gaugeRange, 1);
    bool rated = false;
    for (int row = 0; row < players; ++row)
    {
        EXPECT_TRUE(page->m_ratedPlayers->getDataIndex(row, 0).StartsWith("{IMG:Icons/site_100.png"));
        EXPECT_TRUE(page->m_ratedPlayers->getDataIndex(row, 3).StartsWith("{IMG:Icons/ar_"));
        // One row is enough: an icon other than 0 together with a text that names VPIP. Players to
        // whom no rule applies may keep 0.
        rated = rated || (page->m_ratedPlayers->getSortDataIndex(row, 3) != "0" &&
                          page->m_ratedPlayers->getDataIndex(row, 4).Contains("VPIP"));
    }
    EXPECT_TRUE(rated) << "some player got an icon by his statistics";
    EXPECT_EQ(std::atoi(scalar("SELECT count(*) FROM cash__icon").c_str()) > 0, true);

    // Stop waits for the run; a page that goes while its run is active stops it first.
    press(page, &vnAutoRate::btnRate);
    press(page, &vnAutoRate::btnStop);
    // No events are pumped after Stop, so the run must have ended before the handler returned.
    EXPECT_FALSE(page->isRunning());
    EXPECT_TRUE(page->m_rate->IsEnabled());
    // Started last and left active on purpose: the dialog goes out of scope with the run going on,
    // and the test passes only if it can be destroyed in that state.
    press(page, &vnAutoRate::btnRate);
    EXPECT_TRUE(page->isRunning());
}
} // namespace
