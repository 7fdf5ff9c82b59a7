/*
 * Checks the per-player records of ICMAnalysis: which opponent and range model each player gets,
 * and which ranges are logged for him from the result rows. The spot and its rows have to be
 * filled before initPlayers, since that call picks the models and builds the logs. Edits to a log
 * are then followed through to the other entries and to the "OVERRIDE" model, which answers from
 * the log. The last test covers plain result rows, without any players.
 */
#include "Icm/ICMAnalysis.h"
#include "Icm/OppModelFixture.h"

using OM = wdICMOppModel;

namespace
{
// Three players of a six-handed sit-and-go: the button, the small and the big blind.
void threePlayers(ICMAnalysis& a)
{
    const char* names[] = {"Btn", "Sb", "Bb"};
    // Same order as the names. The default model's points are looked up by position and player
    // count, so these numbers decide which range model a player receives.
    const int positions[] = {0, 9, 8};
    for (int i = 0; i < 3; ++i)
    {
        ICMSpotPlayer p;
        p.seat = i + 1;
        p.name = names[i];
        p.stack = 1500;
        a.spot().players.add(p);
        HandHistoryDatabase::player_info h;
        h.name = names[i];
        h.seat = i + 1;
        h.position = positions[i];
        a.spot().hand.players.add(h);
    }
}

// The stack in big blinds and the range percentage decide, with the kind, whether a row is logged
// and whether it repeats an entry.
ICMResultNode row(const wxString& name, const wxString& action, int kind, double bbs, double pct)
{
    ICMResultNode r;
    r.name = name;
    r.action = action;
    r.actionKind = kind;
    r.effStackBB = bbs;
    r.rangePct = pct;
    return r;
}
} // namespace

using ICMPlayers = OppModelFixture;

TEST_F(ICMPlayers, RecordsTakeTheDefaultModelAndKeepAnOverridesRangeModel)
{
    OM::model avg;
    avg.strName = "Average";
    avg.arrRanges.add(point(3, OM::POS_SMALLBLIND, OM::ACT_PUSH, 0, 0.5, "Second"));
    avg.arrRanges.add(point(3, OM::POS_SMALLBLIND, OM::ACT_PUSH, 1, 0.4, "Second"));
    avg.arrRanges.add(point(3, OM::POS_BUTTON, OM::ACT_PUSH, 1, 0.4, "A&B \"Q\""));
    OM::inst().addModel(avg);
    // The checks below rest on this name being the default, so a mismatch stops the test here.
    ASSERT_EQ("Average", OM::m_strDefaultModel);
    ICMAnalysis a;
    threePlayers(a);
    a.initPlayers();
    ASSERT_EQ(3, a.players().getCount());
    EXPECT_EQ("Average", a.getOppModelString(1));
    EXPECT_EQ(RangeModelManager::g_inst.findIndexByName("Second"), a.getRangeMethod(1));
    EXPECT_EQ(RangeModelManager::g_inst.findIndexByName("A&B \"Q\""), a.getRangeMethod(0));
    // Before any calculation the results read -1, which keeps "none yet" apart from a result of 0.
    EXPECT_EQ(-1, a.icmgetResultPush(1));
    EXPECT_EQ(-1, a.icmgetResultFold(1));

    // 7 differs from the model chosen by initPlayers, so the check can tell whether icmInit
    // overwrote it.
    a.setRangeModel(1, 7);
    a.icmInit(1, "OVERRIDE");
    EXPECT_EQ("OVERRIDE", a.getOppModelString(1));
    EXPECT_EQ(7, a.getRangeMethod(1)) << "an override keeps the range model";
    a.icmInit(5, "Average");
    a.setOppModel(-1, "Average");
    EXPECT_EQ(3, a.players().getCount()) << "indexes outside the records are ignored";
}

TEST_F(ICMPlayers, RangeLogsHoldDistinctRangesAndNeverGrowWithTheActionKind)
{
    OM::inst();
    ICMAnalysis a;
    threePlayers(a);
    a.pushNodes().add(row("Sb", "Push", OM::ACT_PUSH, 8, 35));
    a.pushNodes().add(row("Bb", "Call", OM::ACT_PUSHCALL, 8, 35));
    a.pushNodes().add(row("Bb", "Call", OM::ACT_PUSHCALL, 8.0004, 35)); // the same range again
    a.pushNodes().add(row("Bb", "Call", OM::ACT_PUSHCALL, 0, 50));      // no stack: not logged
    a.pushNodes().add(row("Bb", "", -1, 8, 60));                        // an outcome row
    a.foldNodes().add(row("Bb", "Raise To", OM::ACT_RAISE, 8, 15));
    a.foldNodes().add(row("Btn", "Call", OM::ACT_PUSHCALL, 12, 20));
    a.initPlayers();
    // The big blind has five rows but two entries: the 8.0004 repeat, the row without a stack and
    // the outcome row drop out. Push rows are read before fold rows, so the call is entry 0 and
    // the raise entry 1.
    ASSERT_EQ(1, a.getRangeLog(1).getCount());
    ASSERT_EQ(2, a.getRangeLog(2).getCount());
    ASSERT_EQ(1, a.getRangeLog(0).getCount());
    EXPECT_EQ("Call push/35.0%/8.0bb", getRangeLogString(a.getRangeLog(2)[0]));
    EXPECT_EQ("Open raise/15.0%/8.0bb", getRangeLogString(a.getRangeLog(2)[1]));

    // A logged push range of 20 for the big blind: the call of 35 comes down, the raise of
    // 15 goes up.
    wdICMOppModel::range_log push;
    push.eAction = OM::ACT_PUSH;
    push.dBBs = 8;
    push.dPct = 30;
    a.getRangeLog(2).add(push);
    // The entry is found by its text, which contains the old 30.0%. The new value then bounds its
    // neighbours: a call may not be wider than a push, nor a push wider than a raise, so 35 and 15
    // both become 20.
    a.icmSetRangeLog(2, "Open push/30.0%/8.0bb", 20);
    EXPECT_DOUBLE_EQ(20, a.getRangeLog(2)[0].dPct);
    EXPECT_DOUBLE_EQ(20, a.getRangeLog(2)[1].dPct);
    EXPECT_DOUBLE_EQ(20, a.getRangeLog(2)[2].dPct);

    a.icmSetRangeLog(2, "Open push/99.0%/8.0bb", 5);
    EXPECT_DOUBLE_EQ(20, a.getRangeLog(2)[2].dPct) << "no entry of that text: nothing changes";

    // The override answers from the log.
    a.icmInit(0, "OVERRIDE");
    // The variable still holds 30, because the edit above changed the log's own copy.
    a.getRangeLog(0).add(push);
    EXPECT_DOUBLE_EQ(30, OM::inst().getRange("OVERRIDE", 3, 0, OM::ACT_PUSH, 8, &a.getRangeLog(0), nullptr));
}

TEST(ICMRecords, RangeLogTextsAndTreeValues)
{
    ICMResultNode r;
    r.actionKind = 5;
    r.rangePct = 12.5;
    r.effStackBB = 8;
    EXPECT_EQ("Overcall/12.5%/8.0bb", r.getRangeLogString());
    EXPECT_EQ(-1, ICMResultNode().actionKind);
    EXPECT_FALSE(ICMResultNode().opening);

    Array<ICMResultNode> rows;
    EXPECT_DOUBLE_EQ(0, icmTreeValue(rows)) << "no outcome rows";
    ICMResultNode push;
    push.action = "Push";
    push.probPct = 60;
    ICMResultNode call;
    call.action = "Call";
    call.probPct = 40;
    ICMResultNode outcome;
    outcome.winPct = 50;
    outcome.icmPct = 20;
    // An action's probability applies to the outcome rows after it, up to the next action. These
    // rows all keep the default kind of -1, so the kind cannot be what separates actions from
    // outcomes.
    rows.add(push);
    rows.add(outcome); // 60 x 50 x 20 / 10000 = 6
    rows.add(call);
    rows.add(outcome); // 40 x 50 x 20 / 10000 = 4
    EXPECT_DOUBLE_EQ(10, icmTreeValue(rows));

    // A snapshot keeps its rows when the panel gets new arrays.
    ICMSnapshot snap;
    Array<ICMResultNode> panelRows = rows;
    snap.pushNodes = panelRows;
    // Replacing and then filling the panel's array must not reach the snapshot, which still has
    // its four rows.
    panelRows = Array<ICMResultNode>();
    panelRows.add(push);
    EXPECT_EQ(4, snap.pushNodes.getCount());
}
