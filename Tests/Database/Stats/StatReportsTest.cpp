// Report definitions in the catalogue: look-ups across the built-in and customised sets,
// adding and removing reports, the user's overrides carried over to a changed report, and
// the report and override blocks of the report files for every file version.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include "Core/Serialize.h"
#include "Database/LogCapture.h"
#include "Database/Stats/StatManager.h"

namespace
{
using Section = StatManager::st_section;

// Gives UTF-8 whatever the locale. The buffer returned by utf8_str lives until the end of the full
// expression, so the text has to be copied into the string within this statement.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

Array<wxString> list(std::initializer_list<const char*> names)
{
    Array<wxString> out;
    for (const char* name : names)
        out.add(name);
    return out;
}

// The comma depends on the text so far being non-empty, so empty names at the start leave no
// trace: {"", "a"} gives "a". Count the entries as well where an empty first name matters.
std::string joined(const Array<wxString>& names)
{
    std::string out;
    for (const wxString& name : names)
        out += (out.empty() ? "" : ",") + u(name);
    return out;
}

// Makes sections without reports or overrides, with both name fields set alike. Their order is
// that of the arguments, and the tests rely on it when they index a set.
Array<Section> sections(std::initializer_list<const char*> names)
{
    Array<Section> set;
    for (const char* name : names)
    {
        Section section;
        section.m_name = section.m_name2 = name;
        set.add(section);
    }
    return set;
}

// A catalogue with two empty sections in each of its sets and a few statistics in Cash Player.
// Tournament Player is missing from all sets, and the tests use it as the unknown section.
class StatReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stats.installSets(sections({"Cash Player", "Cash Hand"}), sections({"Cash Player", "Cash Hand"}),
                            sections({"Cash Player", "Cash Hand"}));
        // The statistics exist so that the missing-statistic message can be tested: a name outside
        // this list, such as Nope, is unknown to the section. The value "1" plays no part in these
        // tests.
        for (const char* stat : {"a", "b", "c", "d", "e", "_LimitID", "_Blinds", "x", "y"})
            m_stats.addStat("Cash Player", stat, "", "", "", "1", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    }
    // Fills in the arguments most tests do not care about: no filters, order or overrides, and
    // both the active-player and the summary flag true. Tests that need other values call
    // addReport themselves.
    void add(const char* name, const Array<wxString>& stats, bool builtIn, bool temporary = false,
             const char* section = "Cash Player", const char* description = "")
    {
        m_stats.addReport(section, name, description, stats, Array<wxString>(), true,
                          Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, "", builtIn,
                          temporary, 0, 0);
    }
    // Compares whole lines, prefix included. A reworded message would therefore also make the
    // checks for an absent line pass without testing anything.
    bool logged(const std::string& line) const
    {
        const std::vector<std::string> lines = m_log.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before the catalogue, so it is constructed first and destroyed last, and exists for
    // the catalogue's whole life.
    LogCapture m_log;
    StatManager m_stats{"Reports"};
};
} // namespace

TEST_F(StatReports, BuiltInReportsComeBeforeCustomisedOnes)
{
    // The same name goes into the built-in and the customised set. The two descriptions show which
    // of the reports a look-up has found.
    add("Overview", list({"a", "b"}), true, false, "Cash Player", "shipped");
    add("Overview", list({"c"}), false, false, "Cash Player", "mine");
    add("Mine", list({"d"}), false);
    add("Graph", list({"e"}), false, true);

    // Overview appears twice because the list runs through both sets without merging equal names.
    // Graph is left out as temporary.
    EXPECT_EQ(joined(m_stats.getReports("Cash Player")), "Overview,Overview,Mine");
    ASSERT_NE(m_stats.getReport("Cash Player", "Overview"), nullptr);
    EXPECT_EQ(u(m_stats.getReportDesc("Cash Player", "Overview")), "shipped");
    EXPECT_TRUE(m_stats.getReportProtected("Cash Player", "Overview"));
    EXPECT_FALSE(m_stats.getReportProtected("Cash Player", "Mine"));
    // Temporary reports are found but never listed.
    EXPECT_TRUE(m_stats.containsReport("Cash Player", "Graph"));
    // Report and section names are both compared with case.
    EXPECT_FALSE(m_stats.containsReport("Cash Player", "overview"));
    EXPECT_FALSE(m_stats.containsReport("cash player", "Overview"));

    // A missing report gives the defaults.
    EXPECT_TRUE(m_stats.getReportActivePlayer("Cash Player", "Nothing"));
    // The defaults are not all false: an unknown report counts as having an active player and a
    // summary, but not as protected. A caller that must tell it from a real one has to ask
    // containsReport.
    EXPECT_TRUE(m_stats.getReportSummary("Cash Player", "Nothing"));
    EXPECT_FALSE(m_stats.getReportProtected("Cash Player", "Nothing"));
    EXPECT_TRUE(m_stats.getReportStats("Cash Player", "Nothing", true, true).isEmpty());

    // The customised one goes first, then the built-in one.
    m_stats.remReport("Cash Player", "Overview");
    // One call removes one report, not every report of that name. The remaining description is the
    // built-in one, so the customised report went first.
    EXPECT_EQ(joined(m_stats.getReports("Cash Player")), "Overview,Mine");
    EXPECT_EQ(u(m_stats.getReportDesc("Cash Player", "Overview")), "shipped");
    m_stats.remReport("Cash Player", "Overview");
    EXPECT_FALSE(m_stats.containsReport("Cash Player", "Overview"));
}

TEST_F(StatReports, AddReportUpdatesInPlaceOrAppends)
{
    add("Overview", list({"a"}), true);
    Array<StatManager::st_orderby> order;
    order.add(StatManager::st_orderby{"a", "desc"});
    Array<StatManager::st_override> overrides;
    overrides.add(StatManager::st_override{"grouping", "x"});
    // Nope is not a statistic of the section. It stays in the stored list all the same and is only
    // reported in the log.
    Array<wxString> stats = list({"a", "Nope", "b"});
    // Section, name and the built-in flag match the first add, so this updates that report. Every
    // other argument differs from the first call, which shows field by field what an update takes
    // over.
    m_stats.addReport("Cash Player", "Overview", "again", stats, list({"f1"}), false, order, overrides, false,
                      "simple", true, true, 7, 8);
    // The caller's lists are copied, not shared.
    stats[0] = "changed";
    const StatManager::st_report* report = m_stats.getReport("Cash Player", "Overview");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(joined(report->m_stats), "a,Nope,b");
    EXPECT_EQ(u(report->m_description), "again");
    EXPECT_EQ(joined(m_stats.getReportFilters("Cash Player", "Overview")), "f1");
    EXPECT_FALSE(report->m_activePlayer);
    EXPECT_FALSE(report->m_summary);
    EXPECT_EQ(u(report->m_filterSimple), "simple");
    EXPECT_EQ(report->m_value1, 7);
    EXPECT_EQ(report->m_value2, 8);
    EXPECT_FALSE(report->m_temporary); // kept from the first add
    ASSERT_EQ(m_stats.getReportOrderBy("Cash Player", "Overview").getCount(), 1);
    EXPECT_EQ(u(m_stats.getReportOrderBy("Cash Player", "Overview")[0].m_direction), "desc");
    EXPECT_EQ(u(m_stats.getReportOverride("Cash Player", "Overview")[0].m_value), "x");
    // Still one entry: the update did not append a second Overview.
    EXPECT_EQ(joined(m_stats.getReports("Cash Player")), "Overview");

    // Only an update of a built-in report names the statistics its section lacks.
    EXPECT_TRUE(logged("[StatManager::addReport] Stat missing: [Cash Player] Nope"));
    // The three cases that must stay silent: a first add of a built-in report, a first add of a
    // customised one, and an update of a customised one.
    add("New", list({"Absent1"}), true);
    add("Mine", list({"Absent2"}), false);
    add("Mine", list({"Absent3"}), false);
    for (const char* absent : {"Absent1", "Absent2", "Absent3"})
        EXPECT_FALSE(logged("[StatManager::addReport] Stat missing: [Cash Player] " + std::string(absent))) << absent;

    // A section the target set lacks takes nothing.
    add("Elsewhere", list({"a"}), true, false, "Tournament Player");
    EXPECT_FALSE(m_stats.containsReport("Tournament Player", "Elsewhere"));
    // New and Mine were appended in their sets, and the second add of Mine updated the first. The
    // report for the unknown section appears nowhere.
    EXPECT_EQ(joined(m_stats.getReports("Cash Player")), "Overview,New,Mine");
}

TEST_F(StatReports, OverridesFollowTheReportsOwnList)
{
    // The user picked [a, c, d] when the report showed [a, b, c].
    add("Overview", list({"a", "b", "c"}), true);
    m_stats.setReportOverrideStats("Cash Player", "Overview", list({"a", "c", "d"}));
    const StatManager::st_reportover* over = m_stats.getReportOver("Cash Player", "Overview");
    ASSERT_NE(over, nullptr);
    // The override remembers the list the report had when the user chose, with a tab after every
    // name, the last one included. This is what later tells the user's changes from the report's
    // own.
    EXPECT_EQ(u(over->m_baseStats), "a\tb\tc\t");
    EXPECT_EQ(joined(m_stats.getReportStats("Cash Player", "Overview", true, false)), "a,c,d");
    // The third argument selects between the user's choice and the report's own list, which the
    // override leaves as it was.
    EXPECT_EQ(joined(m_stats.getReportStats("Cash Player", "Overview", false, false)), "a,b,c");
    // Nothing fills the adjusted overrides.
    EXPECT_EQ(m_stats.getReportOverAdjusted("Cash Player", "Overview"), nullptr);
    // Asking for the adjusted override when there is none falls back to the plain override and not
    // to the report's own list.
    EXPECT_EQ(joined(m_stats.getReportStats("Cash Player", "Overview", true, true)), "a,c,d");

    // The report's own list becomes [a, b, c, e]: the user's removal of b and addition
    // of d survive, in the new list's order with the addition last.
    add("Overview", list({"a", "b", "c", "e"}), true);
    // Fetched again after the change instead of using the earlier pointer. The add above carried
    // the override over by itself, with no call to fixReportOverride.
    over = m_stats.getReportOver("Cash Player", "Overview");
    ASSERT_NE(over, nullptr);
    // Old base [a, b, c] against choice [a, c, d] gives b removed and d added. The new list [a, b,
    // c, e] without b is [a, c, e], and d goes to the end.
    EXPECT_EQ(joined(over->m_stats), "a,c,e,d");
    EXPECT_EQ(u(over->m_baseStats), "a\tb\tc\te\t");
    // Carried over once: the same list again changes nothing.
    m_stats.fixReportOverride("Cash Player", "Overview");
    EXPECT_EQ(joined(m_stats.getReportOver("Cash Player", "Overview")->m_stats), "a,c,e,d");

    m_stats.remReportOverrideStats("Cash Player", "Overview");
    EXPECT_EQ(m_stats.getReportOver("Cash Player", "Overview"), nullptr);
    EXPECT_EQ(joined(m_stats.getReportStats("Cash Player", "Overview", true, false)), "a,b,c,e");
}

TEST_F(StatReports, HiddenStatisticsStayFirstInAnOverride)
{
    add("Limits", list({"_LimitID", "_Blinds", "x", "y"}), true);
    m_stats.setReportOverrideStats("Cash Player", "Limits", list({"y"}));
    // The choice was only y, yet the names with a leading underscore come back in front, in the
    // report's order. The unchosen x stays out, so only those names are restored.
    EXPECT_EQ(joined(m_stats.getReportStats("Cash Player", "Limits", true, false)), "_LimitID,_Blinds,y");
    // A second choice replaces the first.
    m_stats.setReportOverrideStats("Cash Player", "Limits", list({"x", "y"}));
    EXPECT_EQ(joined(m_stats.getReportStats("Cash Player", "Limits", true, false)), "_LimitID,_Blinds,x,y");
    // Index 0 is Cash Player, the first section installed. One entry means that the second choice
    // overwrote the first and was not stored beside it.
    EXPECT_EQ(m_stats.getCustomSet()[0].m_reportOvers.getCount(), 1);
    // Overrides live in the customised set: none where it lacks the section.
    m_stats.setReportOverrideStats("Tournament Player", "Limits", list({"y"}));
    EXPECT_EQ(m_stats.getReportOver("Tournament Player", "Limits"), nullptr);
}

namespace
{
// One report file's blocks written with the given version and read back into sections.
struct FileRoundTrip
{
    Array<Section> read;
    bool ok = false;

    // Writes both blocks to memory and reads them back with the same two functions; the stream's
    // direction decides what they do. Both lists come in by value, and the result is left in read
    // and ok for the test to check.
    FileRoundTrip(uint32_t version, Array<Section> written, Array<Section> into, bool customised)
    {
        wxMemoryOutputStream out;
        {
            // The inner scope ends the writer before the input stream is made, as that stream
            // takes the bytes the output holds at that moment.
            wxSerialize writer(out, version, wxString());
            // The two blocks lie one after the other in a single stream, so the reader below has
            // to ask for them in the same order and with the same customised flag.
            StatManager::serializeReports(writer, written, customised);
            StatManager::serializeReportOvers(writer, written);
        }
        wxMemoryInputStream in(out);
        // Gets no version: it takes it from the header the writer stored, and the reading
        // functions choose the layout by it.
        wxSerialize reader(in);
        StatManager::serializeReports(reader, into, customised);
        StatManager::serializeReportOvers(reader, into);
        // Taken after the second block, so that an error in either of them shows.
        ok = reader.IsOk();
        read = into;
    }
};

// A report whose flags are the opposite of the reading defaults and whose lists all hold
// something. A field that a version does not store then differs visibly from what was written.
StatManager::st_report report(const char* section, const char* name, bool temporary)
{
    StatManager::st_report r;
    r.m_section = section;
    r.m_name = name;
    r.m_description = "about";
    r.m_activePlayer = false;
    r.m_summary = false;
    r.m_filterSimple = "simple";
    r.m_temporary = temporary;
    r.m_value1 = 5;
    r.m_stats = list({"a", "b"});
    r.m_filters = list({"f"});
    r.m_groupBy = list({"g"});
    r.m_orderBy.add(StatManager::st_orderby{"a", "asc"});
    r.m_overrides.add(StatManager::st_override{"stat", "a:title=A"});
    return r;
}
} // namespace

TEST(StatReportFiles, BlocksReadBackForEveryVersion)
{
    // The target sections below come in another order and lack Gone. Reports must therefore be
    // placed by section name and not by position: Cash Player is index 0 here but index 1 after
    // reading.
    Array<Section> written = sections({"Cash Player", "Cash Hand", "Gone"});
    written[0].m_reports.add(report("Cash Player", "One", false));
    written[0].m_reports.add(report("Cash Player", "Scratch", true));
    written[1].m_reports.add(report("Cash Hand", "Two", false));
    written[2].m_reports.add(report("Gone", "Dropped", false));
    written[0].m_reportOvers.add(StatManager::st_reportover{"Cash Player", "One", "a\tb\t", list({"b"})});
    // Report and override of a section the target lacks. Both must be read past and dropped,
    // leaving the stream in step for what follows.
    written[2].m_reportOvers.add(StatManager::st_reportover{"Gone", "Dropped", "", list({"x"})});

    // The layout changes at 1002, which adds the summary flag, and at 1003, which adds the simple
    // filter and the override block. The later versions must give the same result as 1003.
    for (uint32_t version = 1001; version <= 1029; ++version)
    {
        SCOPED_TRACE(version);
        Array<Section> into = sections({"Cash Hand", "Cash Player"});
        StatManager::st_reportover kept{"Cash Player", "Old", "", list({"z"})};
        // The two entries placed beforehand are treated differently: reading adds to the overrides
        // already there but replaces the reports, so Old stays and Replaced goes.
        into[1].m_reportOvers.add(kept);
        into[1].m_reports.add(report("Cash Player", "Replaced", false));
        // A second holder of the same list. If reading changed a shared body in place, the name
        // checked below would no longer be Replaced.
        const Array<Section> before = into;
        const FileRoundTrip trip(version, written, into, true);
        ASSERT_TRUE(trip.ok);
        const Array<Section>& read = trip.read;
        // The caller's sections are not changed under it.
        EXPECT_EQ(u(before[1].m_reports[0].m_name), "Replaced");
        ASSERT_EQ(read[0].m_reports.getCount(), 1);
        ASSERT_EQ(read[1].m_reports.getCount(), 1); // the temporary report was not written
        const StatManager::st_report& one = read[1].m_reports[0];
        EXPECT_EQ(u(one.m_name), "One");
        EXPECT_EQ(u(one.m_description), "about");
        EXPECT_FALSE(one.m_activePlayer);
        // Written as false in every round. Version 1001 has no place for it, so the reader's
        // default of true appears there.
        EXPECT_EQ(one.m_summary, version < 1002);
        EXPECT_EQ(u(one.m_filterSimple), version < 1003 ? "" : "simple");
        EXPECT_EQ(joined(one.m_stats), "a,b");
        EXPECT_EQ(joined(one.m_filters), "f");
        EXPECT_EQ(joined(one.m_groupBy), "g");
        ASSERT_EQ(one.m_orderBy.getCount(), 1);
        EXPECT_EQ(u(one.m_orderBy[0].m_direction), "asc");
        ASSERT_EQ(one.m_overrides.getCount(), 1);
        EXPECT_EQ(u(one.m_overrides[0].m_value), "a:title=A");
        EXPECT_FALSE(one.m_builtIn);
        EXPECT_FALSE(one.m_temporary);
        // Written as 5 but not part of the file in any of these versions, so it comes back as 0.
        EXPECT_EQ(one.m_value1, 0);
        // Overrides from 1003 on, added to those already there.
        if (version < 1003)
        {
            EXPECT_EQ(read[1].m_reportOvers.getCount(), 1);
        }
        else
        {
            // Old keeps index 0 and the override from the file follows at index 1. The one of
            // section Gone is not counted.
            ASSERT_EQ(read[1].m_reportOvers.getCount(), 2);
            EXPECT_EQ(u(read[1].m_reportOvers[1].m_baseStats), "a\tb\t");
            EXPECT_EQ(joined(read[1].m_reportOvers[1].m_stats), "b");
        }
    }

    // The built-in file: records are protected.
    const FileRoundTrip shipped(1029, written, sections({"Cash Player"}), false);
    ASSERT_EQ(shipped.read[0].m_reports.getCount(), 1);
    EXPECT_TRUE(shipped.read[0].m_reports[0].m_builtIn);
}

// Writes the layout by hand rather than through serializeReports. In a round trip a mistake made
// alike in writing and reading cancels out; here it would show.
TEST(StatReportFiles, OldestLayoutIsRead)
{
    // A version 1001 file as it lies on disk: no summary flag, no simple filter, no
    // override block.
    wxMemoryOutputStream out;
    {
        wxSerialize w(out, 1001, wxString());
        // The outer object holds the whole block. Inside it come the number of reports and then
        // one object for each report.
        w.EnterObject();
        w << 1;
        w.EnterObject();
        w << wxString("Cash Player") << wxString("Old") << wxString("from 1001") << true;
        // Each list is its length followed by that many entries, each in an object of its own. An
        // empty list is just the 0, as in the counts further down.
        w << 2;
        for (const char* stat : {"a", "b"})
        {
            w.EnterObject();
            w << wxString(stat);
            w.LeaveObject();
        }
        w << 0 << 0;
        w << 1;
        w.EnterObject();
        w << wxString("b") << wxString("desc");
        w.LeaveObject();
        w << 0;
        w.LeaveObject();
        w.LeaveObject();
    }
    wxMemoryInputStream in(out);
    wxSerialize reader(in);
    Array<Section> into = sections({"Cash Player"});
    StatManager::serializeReports(reader, into, true);
    // Nothing is left in the stream at this point. For version 1001 the call must not try to read,
    // or the check of IsOk below would fail.
    StatManager::serializeReportOvers(reader, into);
    EXPECT_TRUE(reader.IsOk());
    ASSERT_EQ(into[0].m_reports.getCount(), 1);
    const StatManager::st_report& old = into[0].m_reports[0];
    EXPECT_EQ(u(old.m_description), "from 1001");
    EXPECT_TRUE(old.m_activePlayer);
    // No summary flag was written, so this is the default, whereas the active-player flag above
    // comes from the file.
    EXPECT_TRUE(old.m_summary);
    EXPECT_EQ(u(old.m_filterSimple), "");
    EXPECT_EQ(joined(old.m_stats), "a,b");
    EXPECT_EQ(u(old.m_orderBy[0].m_stat), "b");
    EXPECT_TRUE(into[0].m_reportOvers.isEmpty());
}
