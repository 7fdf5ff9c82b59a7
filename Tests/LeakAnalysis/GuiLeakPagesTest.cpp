// The leak control's rows and clicks, the position pages built from the rules, and the
// explanation of a clicked statistic, under the test display without a database.
#include <cmath>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/Settings/GuiOptions.h"
#include "Filters/Filter.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnStatRangeBar.h"
#include "Gui/Controls/Charts/vnBellCurveGraph.h"
#include "Gui/Reports/rptCashLeaksAnalysis.h"
#include "Gui/Reports/vnQueryBellCurveGraph.h"
#include "Gui/Reports/vnQueryLeaks.h"
#include "LeakAnalysis/LeakFixture.h"

using namespace LeakTest;

namespace
{
// Receives the control's signal through a member function slot and keeps the clicks in order. The
// sender is dropped, so the recorder can't tell which control sent a click.
struct ClickRecorder
{
    std::vector<std::pair<std::string, double>> clicks;
    void clicked(vnQueryLeaks*, const wxString& stat, double value) { clicks.emplace_back(u8(stat), value); }
};

// PFR is described in A and in B, with a display text only in B. Att To Steal, the only statistic
// of C, has no rule on any page, and WSD has rules but no description. VPIP alone has a video and
// advice texts.
const char* const kPagesInfo =
    "<Group name=\"A\" desc=\"group a\"/><Group name=\"B\" desc=\"group b\"/><Group name=\"C\" desc=\"group c\"/>"
    "<Stat name=\"VPIP\" group=\"A\" video=\"v1\"><BadDescriptionHigh>bad high</BadDescriptionHigh>"
    "<BadDescriptionLow>bad low</BadDescriptionLow><QuesDescriptionHigh>ques high</QuesDescriptionHigh>"
    "<QuesDescriptionLow>ques low</QuesDescriptionLow></Stat>"
    "<Stat name=\"PFR\" group=\"A\"/>"
    "<Stat name=\"WTSD\" group=\"B\" display=\"Showdowns\"/>"
    "<Stat name=\"PFR\" group=\"B\" display=\"Raises\"/>"
    "<Stat name=\"Att To Steal\" group=\"C\"/>";

// Each rule set stands for one case: several groups, one position twice, a position missing from
// the lookup table, a set without statistics, and one whose only statistic is undescribed.
std::string pagesRules()
{
    return rulesXml({{"ALL", {"VPIP", "PFR", "WTSD", "WSD"}},
                     {"SB", {"VPIP"}},
                     {"SB", {"PFR"}},
                     {"UTG9", {"VPIP"}},
                     {"BB", {}},
                     {"CO", {"WSD"}}},
                    kPagesInfo);
}

// Turns a brace list into the array type that setStats takes, keeping the order, since names,
// labels and ranges are matched by index.
Array<wxString> texts(std::initializer_list<const char*> items)
{
    Array<wxString> out;
    for (const char* item : items)
        out.add(item);
    return out;
}
} // namespace

class GuiLeakControl : public LeakFixture
{
};

TEST_F(GuiLeakControl, RowsSitThirtyPixelsApartAndClicksPassNoValueBeforeAPopulation)
{
    auto* control = new vnQueryLeaks(frame, wxID_ANY);
    vnQueryLeaks::ranges_info range;
    // The three ranges are nested: 20 to 30 is ideal, 15 to 35 still questionable, 0 to 100 the
    // whole scale.
    range.m_rangeLow = 0;
    range.m_rangeHigh = 100;
    range.m_idealLow = 20;
    range.m_idealHigh = 30;
    range.m_questionableLow = 15;
    range.m_questionableHigh = 35;
    Array<vnQueryLeaks::ranges_info> ranges;
    for (int i = 0; i < 3; ++i)
        ranges.add(range);
    // The n-th name, label and range make up the n-th row. createQuery has to come afterwards, as
    // it builds the rows from what setStats stored.
    control->setStats(texts({"VPIP", "PFR", "WTSD"}), texts({"Voluntarily", "Raised", "Showdown"}), ranges);
    control->createQuery();
    auto* other = new vnQueryLeaks(frame, wxID_ANY);
    // Three ranges go with a single name here. The names decide the number of rows, and the ranges
    // left over are ignored.
    other->setStats(texts({"VPIP"}), texts({"Voluntarily"}), ranges);
    other->createQuery();
    frame->GetSizer()->Add(control, 0);
    frame->GetSizer()->Add(other, 0);
    frame->Layout();
    GuiFixture::pumpEvents(50);

    // The height is 30 for each row but the last, which takes 24: 2 * 30 + 24 = 84. A single row
    // gives 24, as the end of this test shows.
    EXPECT_EQ(control->GetSize(), wxSize(375, 84));
    EXPECT_EQ(control->GetMinSize(), wxSize(375, 84));
    ASSERT_EQ(control->getLinks().getCount(), 3);
    ASSERT_EQ(control->getBars().getCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // The link sits two pixels below the top of its bar, which gives 2, 32 and 62 beside bars
        // at 0, 30 and 60.
        EXPECT_EQ(control->getLinks()[i]->GetPosition(), wxPoint(0, 30 * i + 2));
        EXPECT_EQ(control->getBars()[i]->GetPosition(), wxPoint(125, 30 * i));
    }
    EXPECT_EQ(u8(control->getLinks()[1]->GetLabel()), "Raised");
    // The link shows the label but carries the statistic's name as its URL. A click is resolved
    // through the URL, so two rows may share a label without being confused.
    EXPECT_EQ(u8(control->getLinks()[1]->GetURL()), "PFR");
    // -1 marks a control that has not been populated yet, as opposed to one populated with 0
    // hands.
    EXPECT_EQ(control->m_handCount, -1);

    // Each control has a definition of its own, both registered.
    EXPECT_NE(u8(control->getReportName()), u8(other->getReportName()));
    EXPECT_TRUE(control->getReportName().StartsWith("_qd_vnQueryLeaks_"));
    // Eight characters follow the prefix and set the definitions of two controls apart. With a
    // shared name, one control's query would stand for the other's.
    EXPECT_EQ(control->getReportName().length(), wxString("_qd_vnQueryLeaks_").length() + 8);
    EXPECT_EQ(u8(control->getDefinitionNames()[0]), "Cash Player/" + u8(control->getReportName()));
    EXPECT_EQ(u8(other->getDefinitionNames()[0]), "Cash Player/" + u8(other->getReportName()));

    ClickRecorder recorder;
    // The slot works on the address of the local recorder, so the signal must not be raised once
    // this test has ended.
    Slot slot = control->m_signalStatClicked.connect(
        new Slot_3_MemFunc<ClickRecorder, vnQueryLeaks*, const wxString&, double>(&control->m_signalStatClicked,
                                                                                    &recorder, &ClickRecorder::clicked));
    control->srbClicked(control->getBars()[2]);
    // The event is built by hand with the id and URL that a real click would carry, so no browser
    // or mouse is involved.
    wxHyperlinkEvent event(control->getLinks()[0], vnQueryLeaks::ID_LINK, "VPIP");
    control->getLinks()[0]->GetEventHandler()->ProcessEvent(event);
    // A URL that matches none of the control's statistics must raise no signal.
    wxHyperlinkEvent unknown(control->getLinks()[0], vnQueryLeaks::ID_LINK, "Nothing");
    control->getLinks()[0]->GetEventHandler()->ProcessEvent(unknown);
    control->srbClicked(other->getBars()[0]); // not one of its bars
    // Four clicks were made, but only the bar of row 2 and the link for VPIP belong to the
    // control. The value -1 tells the receiver that there is nothing to judge yet.
    ASSERT_EQ(recorder.clicks.size(), 2u);
    EXPECT_EQ(recorder.clicks[0], std::make_pair(std::string("WTSD"), -1.0));
    EXPECT_EQ(recorder.clicks[1], std::make_pair(std::string("VPIP"), -1.0));

    // A second createQuery starts from an empty panel.
    control->setStats(texts({"VPIP"}), texts({"Voluntarily"}), ranges);
    // The old rows must go before the new ones are built. Otherwise four links would remain and
    // the height would not shrink to a single row.
    control->createQuery();
    EXPECT_EQ(control->getLinks().getCount(), 1);
    EXPECT_EQ(control->GetSize(), wxSize(375, 24));
}

class GuiLeakPages : public LeakFixture
{
protected:
    // The pages are created before the report is placed in the frame, and the pumped events let
    // sizes and page selection settle before a test looks at them. The frame is the parent and
    // destroys the report.
    rptCashLeaksAnalysis* makeReport()
    {
        auto* report = new rptCashLeaksAnalysis(frame, -1);
        report->createReports();
        place(report);
        GuiFixture::pumpEvents(100);
        return report;
    }
    static std::vector<std::string> titles(rptCashLeaksAnalysis* report)
    {
        std::vector<std::string> out;
        for (int i = 0; i < report->getButtonBar()->getPageCount(); ++i)
            out.push_back(u8(report->getButtonBar()->getPage(i).title));
        return out;
    }
    // Searches the window tree below root to any depth, because the boxes lie inside the pages and
    // not directly in the report. The root itself is not counted.
    static int boxesLabelled(wxWindow* root, const wxString& label)
    {
        int count = 0;
        for (wxWindow* child : root->GetChildren())
        {
            auto* box = dynamic_cast<wxStaticBox*>(child);
            count += box && box->GetLabel() == label ? 1 : 0;
            count += boxesLabelled(child, label);
        }
        return count;
    }
    // SetSelection changes the combo box without sending an event, so the event has to be sent
    // here. It names the box as its source, as all choices are sent under the same ID_CHOICE.
    static void choose(rptCashLeaksAnalysis* report, wxComboBox* choice, int index)
    {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, rptCashLeaksAnalysis::ID_CHOICE);
        event.SetEventObject(choice);
        report->GetEventHandler()->ProcessEvent(event);
        GuiFixture::pumpEvents(50);
    }
};

TEST_F(GuiLeakPages, PagesFollowTheRuleSetsInSourceOrderWithOneControlPerDescribedGroup)
{
    writeRules(pagesRules());
    rptCashLeaksAnalysis* report = makeReport();
    EXPECT_TRUE(boxes.empty());
    // The titles follow the rule sets one to one: two sets for SB stay two pages, and UTG9 keeps
    // its own text because the lookup doesn't know it. ALL is titled Overall, which
    // prvPositionLookup alone would not give.
    EXPECT_EQ(titles(report),
              (std::vector<std::string>{"Overall", "Small Blind", "Small Blind", "UTG9", "Big Blind", "Cut Off"}));
    const Array<Array<vnQueryLeaks*>>& controls = report->getLeakControls();
    ASSERT_EQ(controls.getCount(), 6);
    // Labels, detail windows, filters and controls are parallel arrays with one entry per page, so
    // a page's index is valid in all of them, even for a page without controls.
    EXPECT_EQ(report->getStatusLabels().getCount(), 6);
    EXPECT_EQ(report->getDetailWindows().getCount(), 6);
    std::vector<std::string> filters;
    for (const wxString& filter : report->getPositionFilters())
        filters.push_back(u8(filter));
    EXPECT_EQ(filters, (std::vector<std::string>{"", "@lookup_positions.flg_sb=true", "@lookup_positions.flg_sb=true",
                                                 "", "@lookup_positions.flg_bb=true", "@lookup_positions.flg_co=true"}));
    // Overall: group A holds VPIP and PFR, group B PFR (described there too) and WTSD;
    // the undescribed WSD is nowhere.
    ASSERT_EQ(controls[0].getCount(), 2);
    // Within a group the order is that of the rules, not of the descriptions: kPagesInfo lists
    // WTSD before PFR for group B, yet the control has PFR first.
    EXPECT_EQ(u8(wxJoin(wxArrayString(controls[0][0]->getStats().begin(), controls[0][0]->getStats().end()), ',')),
              "VPIP,PFR");
    EXPECT_EQ(u8(wxJoin(wxArrayString(controls[0][1]->getStats().begin(), controls[0][1]->getStats().end()), ',')),
              "PFR,WTSD");
    // The label comes from the entry of the group in question. PFR is called Raises because its
    // description in B says so, while the one in A has no display text.
    EXPECT_EQ(u8(controls[0][1]->getLinks()[0]->GetLabel()), "Raises");
    EXPECT_EQ(u8(controls[0][1]->getLinks()[1]->GetLabel()), "Showdowns");
    EXPECT_EQ(controls[1].getCount(), 1);
    EXPECT_EQ(controls[2].getCount(), 1);
    EXPECT_EQ(controls[3].getCount(), 1);
    EXPECT_EQ(controls[4].getCount(), 0); // no statistics
    EXPECT_EQ(controls[5].getCount(), 0); // only undescribed statistics
    // A group without a matching rule gets no box at all, not an empty one.
    EXPECT_EQ(boxesLabelled(report, "C"), 0);
    // The four boxes belong to Overall, the two pages for SB and UTG9. BB and CO have no control
    // and therefore no group box.
    EXPECT_EQ(boxesLabelled(report, "A"), 4);
    // The detail box belongs to the page and not to its groups, so BB and CO have one too.
    EXPECT_EQ(boxesLabelled(report, "Click a Stat For Details"), 6);
    for (wxWindow* label : report->getStatusLabels())
        EXPECT_EQ(u8(label->GetLabel()), "Please Run Gapscope Analysis");
    EXPECT_TRUE(report->getRunButton()->IsEnabled());
    EXPECT_FALSE(report->getGauge()->IsShown());
    EXPECT_TRUE(report->getRunButton()->IsShown());

    // A combination without rules, and back.
    choose(report, report->getTableSizeChoice(), 2);
    EXPECT_EQ(titles(report), (std::vector<std::string>{"No Rules Available"}));
    EXPECT_FALSE(report->getRunButton()->IsEnabled());
    // The per-page arrays are emptied along with the pages. An entry left behind would point to a
    // control that went with its page.
    EXPECT_TRUE(report->getLeakControls().isEmpty());
    EXPECT_TRUE(report->getStatusLabels().isEmpty());
    // The choice is saved even though it leads to no rules, so a new report opens with the same
    // empty combination.
    EXPECT_EQ(GuiOptions::getInteger("RPT-CashLeaksAnalysis", "ComboTables", 0), 2);
    choose(report, report->getTableSizeChoice(), 0);
    EXPECT_EQ(titles(report).size(), 6u);
    EXPECT_TRUE(report->getRunButton()->IsEnabled());
    // Going back builds new controls; results of an earlier population are not carried over.
    for (const Array<vnQueryLeaks*>& page : report->getLeakControls())
        for (vnQueryLeaks* control : page)
            EXPECT_FALSE(control->hasData());

    // The saved choices come back in a new report.
    choose(report, report->getStakesChoice(), 1);
    // The second report shares nothing with the first but the saved options, so its selection can
    // only come from there.
    auto* again = new rptCashLeaksAnalysis(frame, -1);
    again->createReports();
    // The option holds the index, not the text. Reordering the entries of the combo box would
    // change the meaning of options already saved.
    EXPECT_EQ(again->getStakesChoice()->GetSelection(), 1);
    EXPECT_EQ(u8(again->getStakesChoice()->GetValue()), "High Stakes");
}

TEST_F(GuiLeakPages, WithoutRulesTheReportShowsNoRulesAvailableAndCannotRun)
{
    rptCashLeaksAnalysis* report = makeReport();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(titles(report), (std::vector<std::string>{"No Rules Available"}));
    EXPECT_FALSE(report->getRunButton()->IsEnabled());
    EXPECT_FALSE(wxFileExists(rptCashLeaksAnalysisRules::cachePath()));
    // Running anyway does nothing.
    wxCommandEvent run(wxEVT_BUTTON, rptCashLeaksAnalysis::ID_RUN);
    report->GetEventHandler()->ProcessEvent(run);
    EXPECT_FALSE(report->isRunning());
}

TEST_F(GuiLeakPages, AClickedStatisticIsJudgedAgainstTheRuleOfTheShownPage)
{
    writeRules(pagesRules());
    rptCashLeaksAnalysis* report = makeReport();
    report->getButtonBar()->selectPageByTitle("Overall", false);
    GuiFixture::pumpEvents(50);
    // The shown page's index also selects the rule set, so page 0 must be showing before the
    // limits of m_profiles[0] can serve as the expected values.
    ASSERT_EQ(report->getLeakSectionIndex(), 0);
    const rptCashLeaksAnalysis::leak_value_info& rule = report->m_profiles[0].m_values[0];
    ASSERT_EQ(u8(rule.m_name), "VPIP");

    // The limits belong to the better range: a value equal to the ideal high is GOOD, and 0.01
    // more needs improvement. The same step past a questionable limit makes it a potential
    // problem. The null advice stands for no advice text at all.
    const struct
    {
        double value;
        const char* determination;
        const char* advice;
    } cases[] = {
        {rule.m_idealHigh, "GOOD", nullptr},
        {rule.m_idealLow, "GOOD", nullptr},
        {rule.m_idealHigh + 0.01, "NEEDS IMPROVEMENT", "ques high"},
        {rule.m_idealLow - 0.01, "NEEDS IMPROVEMENT", "ques low"},
        {rule.m_questionableLow - 0.01, "POTENTIAL PROBLEM", "bad low"},
        {rule.m_questionableHigh + 0.01, "POTENTIAL PROBLEM", "bad high"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.determination);
        const std::string text = u8(report->buildDetails("VPIP", c.value));
        EXPECT_NE(text.find("<b>Determination:<br><font size='+1'>" + std::string(c.determination) + "</font></b>"),
                  std::string::npos)
            << text;
        // Each of the four texts is checked for absence as well as presence, so a second advice
        // slipping in would fail. The null test comes first because a GOOD case has no text to
        // compare with.
        for (const char* advice : {"ques high", "ques low", "bad low", "bad high"})
            EXPECT_EQ(text.find(advice) != std::string::npos, c.advice && std::string(advice) == c.advice) << advice;
        EXPECT_NE(text.find("<a href='video://v1'>Watch the Video on This Stat</a>"), std::string::npos);
        EXPECT_NE(text.find("<b>Group: A</b><br>group a<br><br>"), std::string::npos);
        // Parts that are left out must take their line breaks with them. Without advice, a GOOD
        // text would otherwise show a gap of four breaks.
        EXPECT_EQ(text.find("<br><br><br><br>"), std::string::npos);
    }
    // A fraction is shown with two decimals, a whole number with none, and thousands are
    // separated: 12.5 becomes 12.50, 12 stays 12, and 1000 becomes 1,000.
    EXPECT_NE(u8(report->buildDetails("VPIP", 12.5)).find("Your Value: 12.50<br><br>"), std::string::npos);
    EXPECT_NE(u8(report->buildDetails("VPIP", 12)).find("Your Value: 12<br><br>"), std::string::npos);
    EXPECT_NE(u8(report->buildDetails("VPIP", 1000)).find("Your Value: 1,000<br><br>"), std::string::npos);
    // No value: the description and the group only.
    const std::string none = u8(report->buildDetails("PFR", -1));
    // -1 is the value a click passes before any population, so it must be taken as no value and
    // never printed or judged.
    EXPECT_EQ(none.find("Your Value"), std::string::npos);
    EXPECT_EQ(none.find("video://"), std::string::npos);
    EXPECT_NE(none.find("<b>Stat: "), std::string::npos);
    EXPECT_NE(none.find("<b>Group: A</b>"), std::string::npos);
    // Undescribed: nothing.
    EXPECT_EQ(u8(report->buildDetails("WSD", 20)), "");
    // A page without the rule: the value with an empty determination.
    report->getButtonBar()->selectPageByTitle("Big Blind", false);
    GuiFixture::pumpEvents(50);
    const std::string bb = u8(report->buildDetails("VPIP", 25));
    // The description doesn't depend on the page but the rule does. Big Blind has no rule for
    // VPIP, so the value appears while the determination stays blank.
    EXPECT_NE(bb.find("Your Value: 25<br><br><b>Determination:<br><font size='+1'></font></b>"), std::string::npos);

    // The click shows the text in the shown page's detail window.
    report->getButtonBar()->selectPageByTitle("Overall", false);
    GuiFixture::pumpEvents(50);
    report->statClicked(report->getLeakControls()[0][0], "VPIP", rule.m_idealHigh);
    EXPECT_NE(u8(report->getDetailWindows()[0]->ToText()).find("GOOD"), std::string::npos);
    // Only the window of the shown page may change; the other pages keep their own text.
    EXPECT_EQ(u8(report->getDetailWindows()[1]->ToText()).find("GOOD"), std::string::npos);
}

TEST(LeakAnalysisFilters, TheChoicesGiveTheirFiltersInOrderAndTheHandCountItsLabel)
{
    // Flattens a filter into its entry names in order, and checks on the way that no entry has
    // parameters or a description. It has to use EXPECT, since an ASSERT can't stand in a function
    // that returns a value.
    auto names = [](const Filter& filter) {
        Filter::group root;
        filter.getFilters(root);
        std::vector<std::string> out;
        for (const Filter::info& entry : root.filters)
        {
            out.push_back(u8(entry.name));
            EXPECT_TRUE(entry.params.isEmpty());
            EXPECT_EQ(u8(entry.description), "");
        }
        return out;
    };
    // The border between low and high stakes depends on the bet type: a big blind of 10 for Limit
    // and 4 for No Limit. The border itself counts as high.
    EXPECT_EQ(names(rptCashLeaksAnalysis::buildAnalysisFilter("Holdem", "High", "HeadsUp", "Limit")),
              (std::vector<std::string>{"@id_gametype=1", "@cash_limit.flg_nlpl=false", "@amt_bb>=10",
                                        "@cash_limit.limit_name LIKE '%2 max)%'"}));
    // Short tables are found by exclusion: the limit's name must have a max text, but not the one
    // for 2, 9 or 10 seats. A name with (6 max) passes all four conditions.
    EXPECT_EQ(names(rptCashLeaksAnalysis::buildAnalysisFilter("Omaha Hi", "Low", "Short", "No Limit")),
              (std::vector<std::string>{"@id_gametype=2", "@cash_limit.flg_nlpl=true", "@amt_bb<4",
                                        "@cash_limit.limit_name LIKE '% max)%'",
                                        "@cash_limit.limit_name NOT LIKE '%2 max)%'",
                                        "@cash_limit.limit_name NOT LIKE '%9 max)%'",
                                        "@cash_limit.limit_name NOT LIKE '%10 max)%'"}));
    // A full table has no max text or one for 9 or 10 seats. These are alternatives, so they are
    // joined with OR in a single entry, unlike the separate entries for a short table.
    EXPECT_EQ(names(rptCashLeaksAnalysis::buildAnalysisFilter("Holdem", "High", "Full", "No Limit")),
              (std::vector<std::string>{"@id_gametype=1", "@cash_limit.flg_nlpl=true", "@amt_bb>=4",
                                        "@cash_limit.limit_name NOT LIKE '% max)%' OR cash_limit.limit_name LIKE "
                                        "'%9 max)%' OR cash_limit.limit_name LIKE '%10 max)%'"}));
    EXPECT_EQ(names(rptCashLeaksAnalysis::buildAnalysisFilter("Holdem", "Low", "Full", "Limit"))[2], "@amt_bb<10");

    // The note disappears at exactly 10,000 hands; 9,999 still has it.
    EXPECT_EQ(u8(rptCashLeaksAnalysis::handsLabel(9999)), "9,999 Hands - More Hands Required For Accurate Results");
    EXPECT_EQ(u8(rptCashLeaksAnalysis::handsLabel(10000)), "10,000 Hands");
    EXPECT_EQ(u8(rptCashLeaksAnalysis::handsLabel(1)), "1 Hands - More Hands Required For Accurate Results");
}

class GuiLuckControl : public LeakFixture
{
};

TEST_F(GuiLuckControl, TheDefinitionHoldsTheEnabledKindsInOrderOnTheTablesOfTheGameKind)
{
    auto* all = new vnQueryBellCurveGraph(frame, -1, "BellCurveGraph", "Cash");
    // The kinds must be switched on before createQuery, which builds the definition from them.
    all->showFlushes(true);
    all->showStraights(true);
    all->showSets(true);
    all->createQuery();
    const Array<wxString> stats = all->getStatList();
    // Player and Hands come first, then 4 flush counts, 8 for straights with the gutshots among
    // them, and 2 for sets: 2 + 4 + 8 + 2 = 16.
    ASSERT_EQ(stats.getCount(), 16);
    EXPECT_EQ(u8(stats[0]), "Player");
    EXPECT_EQ(u8(stats[1]), "Hands");
    EXPECT_EQ(u8(stats[2]), "__sbcg__cnt_flushdraw_f_saw_turn");
    EXPECT_EQ(u8(stats[5]), "__sbcg__cnt_flushdraw_t_hit_river");
    EXPECT_EQ(u8(stats[6]), "__sbcg__cnt_straightdraw_f_saw_turn");
    EXPECT_EQ(u8(stats[13]), "__sbcg__cnt_gutshotdraw_t_hit_river");
    EXPECT_EQ(u8(stats[14]), "__sbcg__cnt_pocketpair");
    EXPECT_EQ(u8(stats[15]), "__sbcg__cnt_floppedset");
    StatManager* manager = StatManager::inst();
    // Each statistic has a column behind it whose name differs only in the prefix, __cbcg__ for
    // __sbcg__. The expression is compared as a whole, including its double spaces, so a change in
    // its formatting fails as well.
    EXPECT_EQ(u8(manager->getColumnExpr("Cash Player", "__cbcg__cnt_flushdraw_f_saw_turn")),
              "(sum((case when(cash_hand_player_combinations.id_gametype=1 AND "
              "cash_hand_player_combinations.flg_f_flush_draw AND cash_hand_player_statistics.flg_t_saw) then  1 else  "
              "0 end)))");
    for (int i = 2; i < stats.getCount(); ++i)
        EXPECT_TRUE(manager->hasStat("Cash Player", stats[i])) << u8(stats[i]);
    EXPECT_EQ(u8(all->getDefinitionNames()[0]), "Cash Player/" + u8(all->getReportName()));
    EXPECT_EQ(u8(all->getChart()->getTitle()), "Bell Curve");

    auto* sets = new vnQueryBellCurveGraph(frame, -1, "BellCurveGraph", "Cash");
    sets->showSets(true);
    sets->createQuery();
    const Array<wxString> setStats = sets->getStatList();
    // The kinds left out leave no gap: the set counts move up from 14 and 15 to 2 and 3. Code that
    // reads results has to work out its positions from the enabled kinds.
    ASSERT_EQ(setStats.getCount(), 4);
    EXPECT_EQ(u8(setStats[2]), "__sbcg__cnt_pocketpair");
    EXPECT_EQ(u8(setStats[3]), "__sbcg__cnt_floppedset");
    EXPECT_NE(u8(all->getReportName()), u8(sets->getReportName()));

    auto* tourney = new vnQueryBellCurveGraph(frame, -1, "BellCurveGraph", "Tournament");
    tourney->showFlushes(true);
    tourney->showStraights(true);
    tourney->showSets(true);
    tourney->createQuery();
    EXPECT_EQ(u8(tourney->getDefinitionNames()[0]), "Tournament Player/" + u8(tourney->getReportName()));
    for (const wxString& stat : tourney->getStatList())
    {
        if (!stat.StartsWith("__sbcg__"))
            continue;
        // Mid(8) cuts off the eight characters of __sbcg__, which leaves the common part for the
        // column's name.
        const wxString expression = manager->getColumnExpr("Tournament Player", "__cbcg__" + stat.Mid(8));
        EXPECT_TRUE(expression.Contains("tourney_hand_player_")) << u8(expression);
        // A tournament query that still named a cash table would mix the two kinds of game, so the
        // expression must not mention one anywhere.
        EXPECT_FALSE(expression.Contains("cash_")) << u8(expression);
    }
    // Scores are held within -3 to 3, so an extreme result stays at the edge of the curve: -7.5
    // becomes -3 and 4 becomes 3.
    EXPECT_EQ(vnQueryBellCurveGraph::clampScore(-7.5), -3);
    EXPECT_EQ(vnQueryBellCurveGraph::clampScore(4), 3);
    // Without a single draw or pair there is no score, which is not the same as an average score
    // of 0. NaN is unequal even to itself, so callers must test for it with isnan.
    EXPECT_TRUE(std::isnan(vnQueryBellCurveGraph::flushScore(0, 0, 0, 0)));
    EXPECT_TRUE(std::isnan(vnQueryBellCurveGraph::setScore(0, 0)));
}
