// The leak rules: the position tables, the statistic names, the XML source, the compiled
// form and the choice between them, with a damaged compiled file read from the XML again.
#include <fstream>
#include <iterator>
#include <thread>

#include <wx/filename.h>
#include <wx/mstream.h>

#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Serialize.h"
#include "LeakAnalysis/LeakFixture.h"

using namespace LeakTest;
using Rules = rptCashLeaksAnalysisRules;

namespace
{
// Reads the whole file in binary mode, so line ends and null bytes arrive unchanged. A file that
// can't be opened gives an empty string instead of a failure, so a caller can't tell a missing
// file from an empty one.
std::string readBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file's whole content. The stream closes when the function returns, so the bytes are
// on file before a following readLeakInfo or readBytes opens the same path.
void writeBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Everything of two rule sets, field by field, in order.
void expectSameRules(const Rules& a, const Rules& b)
{
    // Each count is asserted before the loop that indexes both arrays, since a shorter b would
    // otherwise be read past its end. A failed ASSERT leaves only this helper; the calling test
    // carries on.
    ASSERT_EQ(a.m_profiles.getCount(), b.m_profiles.getCount());
    for (int p = 0; p < a.m_profiles.getCount(); ++p)
    {
        const Rules::leak_profile_info& x = a.m_profiles[p];
        const Rules::leak_profile_info& y = b.m_profiles[p];
        // The five key texts are joined with a separator so that one comparison covers them and a
        // failure prints the whole key. The separator also keeps a text that moved from one field
        // to its neighbour from going unnoticed.
        EXPECT_EQ(u8(x.m_game + "|" + x.m_stakes + "|" + x.m_tableSize + "|" + x.m_betType + "|" + x.m_position),
                  u8(y.m_game + "|" + y.m_stakes + "|" + y.m_tableSize + "|" + y.m_betType + "|" + y.m_position));
        ASSERT_EQ(x.m_values.getCount(), y.m_values.getCount()) << p;
        for (int v = 0; v < x.m_values.getCount(); ++v)
        {
            EXPECT_EQ(u8(x.m_values[v].m_name), u8(y.m_values[v].m_name));
            EXPECT_EQ(u8(x.m_values[v].m_display), u8(y.m_values[v].m_display));
            // The limits are compared exactly, not with EXPECT_NEAR: both sides stem from the same
            // source text, so writing and reading the compiled form must not change a number at
            // all.
            EXPECT_EQ(x.m_values[v].m_idealLow, y.m_values[v].m_idealLow);
            EXPECT_EQ(x.m_values[v].m_idealHigh, y.m_values[v].m_idealHigh);
            EXPECT_EQ(x.m_values[v].m_questionableLow, y.m_values[v].m_questionableLow);
            EXPECT_EQ(x.m_values[v].m_questionableHigh, y.m_values[v].m_questionableHigh);
            EXPECT_EQ(x.m_values[v].m_rangeLow, y.m_values[v].m_rangeLow);
            EXPECT_EQ(x.m_values[v].m_rangeHigh, y.m_values[v].m_rangeHigh);
        }
    }
    // Only the names' counts must agree. The number of descriptions may differ, because a set read
    // from the XML can hold fewer descriptions than names while the compiled form has one for each
    // group.
    ASSERT_EQ(a.m_groupNames.getCount(), b.m_groupNames.getCount());
    for (int g = 0; g < a.m_groupNames.getCount(); ++g)
    {
        EXPECT_EQ(u8(a.m_groupNames[g]), u8(b.m_groupNames[g]));
        // A group without description reads as one with an empty description.
        auto description = [g](const Rules& r) {
            return g < r.m_groupDescriptions.getCount() ? r.m_groupDescriptions[g] : wxString();
        };
        EXPECT_EQ(u8(description(a)), u8(description(b)));
    }
    ASSERT_EQ(a.m_statInfo.getCount(), b.m_statInfo.getCount());
    for (int s = 0; s < a.m_statInfo.getCount(); ++s)
        EXPECT_EQ(u8(a.m_statInfo[s].m_name + "|" + a.m_statInfo[s].m_display + "|" + a.m_statInfo[s].m_group + "|" +
                     a.m_statInfo[s].m_video),
                  u8(b.m_statInfo[s].m_name + "|" + b.m_statInfo[s].m_display + "|" + b.m_statInfo[s].m_group + "|" +
                     b.m_statInfo[s].m_video));
    ASSERT_EQ(a.m_statTexts.getCount(), b.m_statTexts.getCount());
    for (int t = 0; t < a.m_statTexts.getCount(); ++t)
    {
        const Rules::leak_text_info& x = a.m_statTexts[t];
        const Rules::leak_text_info& y = b.m_statTexts[t];
        EXPECT_EQ(u8(x.m_name + "|" + x.m_position + "|" + x.m_badHighText + "|" + x.m_badLowText + "|" +
                     x.m_quesHighText + "|" + x.m_quesLowText),
                  u8(y.m_name + "|" + y.m_position + "|" + y.m_badHighText + "|" + y.m_badLowText + "|" +
                     y.m_quesHighText + "|" + y.m_quesLowText));
    }
}

// Runs readCache on a file directly, without the choice of source and the name conversion that
// readLeakInfo adds. A missing file reaches readCache as zero bytes, which it refuses with false.
bool readCacheFile(Rules& rules, const wxString& path, wxString& problem)
{
    const std::string bytes = readBytes(path);
    return rules.readCache(bytes.data(), bytes.size(), problem);
}

// A source that exercises every reading rule.
const char* const kEdgeSource =
    "<Gapscope>"
    "<Game type=\"Holdem\"><Stakes type=\"Low\"><TableSize type=\"Full\"><BetType type=\"No Limit\">"
    "<Position type=\"ALL\"><Values>"
    "<Stat name=\"VPIP\" display=\"Voluntarily\" good=\"15-22\" ques=\"11-26\" range=\"0-60\"/>"
    "<Stat name=\"PFR\" good=\"12\" ques=\"9\" range=\"40\"/>"
    "<Stat name=\"WTSD\" good=\"-5-10\" ques=\"-2-30\" range=\"-10-50\"/>"
    "<Stat name=\"VPIP&#9;SB\" good=\"30-40\" ques=\"25-45\" range=\"0-100\"/>"
    "</Values></Position>"
    "<Position type=\"SB\"/>"
    "</BetType></TableSize></Stakes></Game>"
    "<Game><Stakes type=\"Low\"/></Game>"
    "<Game type=\"Omaha Hi\"><Stakes type=\"Low\"><TableSize type=\"Full\"><BetType type=\"Limit\">"
    "<Position type=\"ALL\"><Values><Stat name=\"VPIP\" good=\"1-2\"/></Values></Position>"
    "</BetType></TableSize></Stakes></Game>"
    "<StatInfo>"
    "<Group name=\"Preflop\" desc=\"Before the flop\"/><Group name=\"Showdown\"/>"
    "<Stat name=\"VPIP\" group=\"Preflop\" video=\"v1\"><BadDescriptionHigh>too many</BadDescriptionHigh>"
    "<BadDescriptionLow>too few</BadDescriptionLow><QuesDescriptionHigh>a few many</QuesDescriptionHigh>"
    "<QuesDescriptionLow>a few few</QuesDescriptionLow></Stat>"
    "<Stat name=\"VPIP&#9;SB\" group=\"Preflop\" display=\"VPIP from the small blind\"/>"
    "<Stat name=\"WTSD\" group=\"Showdown\" display=\"Showdown\"/>"
    "</StatInfo></Gapscope>";
} // namespace

// Adds nothing to the fixture; its own name only makes these tests a suite of their own.
class GapscopeRules : public LeakFixture
{
};

TEST_F(GapscopeRules, PositionTablesRoundTripAndUnknownTextsStayAsTheyAre)
{
    for (const char* key : {"SB", "BB", "EP", "MP", "CO", "BTN"})
    {
        // The display text must differ from the key. Otherwise a lookup that merely returned its
        // argument would pass the round trip on the next line.
        EXPECT_NE(u8(prvPositionLookup(key)), key);
        EXPECT_EQ(u8(prvPositionReverseLookup(prvPositionLookup(key))), key);
        // The filter is built from the key, not from the display text, with the key in lower case:
        // SB gives @lookup_positions.flg_sb=true.
        EXPECT_EQ(u8(prvPositionFilter(key)), "@lookup_positions.flg_" + wxString(key).Lower().utf8_string() + "=true");
    }
    // ALL is the exception to the round trip: Overall turns back into ALL, but the forward lookup
    // leaves ALL as it is. Code that needs the word Overall for a title can't get it from
    // prvPositionLookup.
    EXPECT_EQ(u8(prvPositionReverseLookup("Overall")), "ALL");
    EXPECT_EQ(u8(prvPositionLookup("ALL")), "ALL");
    EXPECT_EQ(u8(prvPositionLookup("UTG+1")), "UTG+1");
    EXPECT_EQ(u8(prvPositionReverseLookup("Hijack")), "Hijack");
    // An empty filter means no restriction by position. ALL and an unknown position both give it,
    // so the filter alone doesn't tell the two apart.
    EXPECT_EQ(u8(prvPositionFilter("ALL")), "");
    EXPECT_EQ(u8(prvPositionFilter("UTG+1")), "");
    EXPECT_EQ(u8(prvPositionLookup("CO")), "Cut Off");
}

TEST_F(GapscopeRules, StatisticNamesLoseTheirSuffixOrBecomeTheBlindVariant)
{
    StatManager* stats = StatManager::inst();
    EXPECT_EQ(u8(prvFixStatName("VPIP")), "VPIP");
    // A tab separates the statistic from its position suffix. CO is simply cut off, while SB and
    // BB below select a different statistic.
    EXPECT_EQ(u8(prvFixStatName("VPIP\tCO")), "VPIP");
    const wxString sb = stats->makeStatPositional("Cash Player", "VPIP", StatManager::POSITION_SB,
                                                  StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY);
    const wxString bb = stats->makeStatPositional("Cash Player", "PFR", StatManager::POSITION_BB,
                                                  StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY);
    // Guards the comparison that follows: were the variant's name just VPIP, a prvFixStatName that
    // only dropped the suffix would pass as well.
    EXPECT_NE(u8(sb), "VPIP");
    EXPECT_EQ(u8(prvFixStatName("VPIP\tSB")), u8(sb));
    EXPECT_EQ(u8(prvFixStatName("PFR\tBB")), u8(bb));
    // The variant must also be known to the manager under its new name, as the report looks
    // statistics up by the name that prvFixStatName returns.
    EXPECT_TRUE(stats->hasStat("Cash Player", sb));
}

TEST_F(GapscopeRules, TheSourceIsReadByItsRulesAndItsCompiledFormReadsBackTheSame)
{
    Rules rules;
    wxString error;
    ASSERT_TRUE(rules.readSource(kEdgeSource, error)) << u8(error);

    // The game without type ends the games: Omaha is not read.
    ASSERT_EQ(rules.m_profiles.getCount(), 2);
    const Rules::leak_profile_info& all = rules.m_profiles[0];
    EXPECT_EQ(u8(all.m_game + "/" + all.m_stakes + "/" + all.m_tableSize + "/" + all.m_betType + "/" + all.m_position),
              "Holdem/Low/Full/No Limit/ALL");
    // One value for each Stat element, in source order; the indices 0 to 3 below rely on that
    // order.
    ASSERT_EQ(all.m_values.getCount(), 4);
    const Rules::leak_value_info& vpip = all.m_values[0];
    EXPECT_EQ(u8(vpip.m_display), "Voluntarily");
    // The text is split at the hyphen, so good="15-22" gives 15 and 22. Parsed numbers are
    // compared with a tolerance, the defaults further down exactly.
    EXPECT_NEAR(vpip.m_idealLow, 15, 1e-6);
    EXPECT_NEAR(vpip.m_idealHigh, 22, 1e-6);
    EXPECT_NEAR(vpip.m_questionableLow, 11, 1e-6);
    EXPECT_NEAR(vpip.m_questionableHigh, 26, 1e-6);
    EXPECT_NEAR(vpip.m_rangeLow, 0, 1e-6);
    EXPECT_NEAR(vpip.m_rangeHigh, 60, 1e-6);
    // No hyphen: 0 and 0, and 0 and 100 for the scale; a rule without display keeps none.
    const Rules::leak_value_info& pfr = all.m_values[1];
    EXPECT_EQ(u8(pfr.m_display), "");
    EXPECT_EQ(pfr.m_idealLow, 0);
    EXPECT_EQ(pfr.m_idealHigh, 0);
    EXPECT_EQ(pfr.m_questionableLow, 0);
    EXPECT_EQ(pfr.m_questionableHigh, 0);
    EXPECT_EQ(pfr.m_rangeLow, 0);
    // range="40" has no hyphen, so the 40 is dropped altogether and the scale falls back to 0 and
    // 100. The 12 and 9 of the other two attributes are lost in the same way.
    EXPECT_EQ(pfr.m_rangeHigh, 100);
    // A leading hyphen: the low text is empty and the high text no number.
    const Rules::leak_value_info& wtsd = all.m_values[2];
    // good="-5-10" is split at its first hyphen into an empty text and "5-10". Neither counts as a
    // number, so both ends take their default; a negative limit can't be expressed in the source.
    EXPECT_EQ(wtsd.m_idealLow, 0);
    EXPECT_EQ(wtsd.m_idealHigh, 0);
    EXPECT_EQ(wtsd.m_rangeLow, 0);
    EXPECT_EQ(wtsd.m_rangeHigh, 100);
    // readSource keeps the tab and the suffix; only readLeakInfo turns them into the variant's
    // name. The source writes the tab as a character reference, because an XML parser turns a
    // literal tab in an attribute into a space.
    EXPECT_EQ(u8(all.m_values[3].m_name), "VPIP\tSB");
    // A position without values is a rule set of its own.
    EXPECT_EQ(u8(rules.m_profiles[1].m_position), "SB");
    EXPECT_EQ(rules.m_profiles[1].m_values.getCount(), 0);

    ASSERT_EQ(rules.m_groupNames.getCount(), 2);
    // Showdown has no desc attribute and adds no entry, so this array can be shorter than the
    // names. Check the index before using a group's number on it.
    EXPECT_EQ(rules.m_groupDescriptions.getCount(), 1);
    ASSERT_EQ(rules.m_statInfo.getCount(), 3);
    EXPECT_EQ(u8(rules.m_statInfo[0].m_display), "VPIP"); // the name when the source gives none
    EXPECT_EQ(u8(rules.m_statInfo[0].m_video), "v1");
    EXPECT_EQ(u8(rules.m_statInfo[1].m_display), "VPIP from the small blind");
    // Each described statistic gets a text entry, even the two without any description elements.
    // The source names no position for them, and the entry is filed under ALL.
    ASSERT_EQ(rules.m_statTexts.getCount(), 3);
    EXPECT_EQ(u8(rules.m_statTexts[0].m_position), "ALL");
    EXPECT_EQ(u8(rules.m_statTexts[0].m_badHighText + "|" + rules.m_statTexts[0].m_badLowText + "|" +
                 rules.m_statTexts[0].m_quesHighText + "|" + rules.m_statTexts[0].m_quesLowText),
              "too many|too few|a few many|a few few");

    // Written and read back: the same, in order; the empty rule set has the count 0, the
    // group without description an empty one.
    const wxString path = Options::getUserDataDirectory() + "/Stats/round.vn4";
    ASSERT_TRUE(rules.writeCache(path));
    Rules back;
    wxString problem;
    ASSERT_TRUE(readCacheFile(back, path, problem)) << u8(problem);
    EXPECT_EQ(back.m_groupDescriptions.getCount(), 2);
    expectSameRules(rules, back);
    EXPECT_EQ(u8(back.m_statInfo[0].m_video), "v1");
}

TEST_F(GapscopeRules, AnOlderCompiledFileHasNoVideos)
{
    Rules rules;
    wxString error;
    ASSERT_TRUE(rules.readSource(kEdgeSource, error));
    const wxString path = Options::getUserDataDirectory() + "/Stats/old.vn4";
    // The second argument is the format version to write. Version 1000 leaves the videos out, and
    // the reader has to learn from the file that they are absent.
    ASSERT_TRUE(rules.writeCache(path, 1000));
    Rules back;
    wxString problem;
    ASSERT_TRUE(readCacheFile(back, path, problem)) << u8(problem);
    ASSERT_EQ(back.m_statInfo.getCount(), 3);
    for (const Rules::leak_stat_info& info : back.m_statInfo)
        EXPECT_EQ(u8(info.m_video), "");
    // A field behind the missing videos must still be right. A reader that expected a video for
    // each statistic would run out of step here and mix up the displays and the texts that follow.
    EXPECT_EQ(u8(back.m_statInfo[2].m_display), "Showdown");
    EXPECT_EQ(back.m_statTexts.getCount(), 3);
}

TEST_F(GapscopeRules, TheBlindSuffixIsStoredAsWrittenAndReachesTheReportAsTheVariantByBothRoutes)
{
    // Only the XML exists at this point. The first readLeakInfo therefore takes it and writes the
    // compiled file, which the second one then uses.
    writeRules(kEdgeSource);
    const wxString sb = StatManager::inst()->makeStatPositional("Cash Player", "VPIP", StatManager::POSITION_SB,
                                                                StatManager::HAS_POSITION_NA,
                                                                StatManager::BETS_IN_POT_ANY);
    Rules first;
    ASSERT_TRUE(first.readLeakInfo(frame));
    EXPECT_TRUE(loggedHas("rptCashLeaksAnalysis", "Loading from XML..."));
    // Index 3 is the rule written with a tab and SB in the source. After readLeakInfo it carries
    // the name that makeStatPositional gave, ready to be looked up in the manager.
    EXPECT_EQ(u8(first.m_profiles[0].m_values[3].m_name), u8(sb));
    EXPECT_EQ(u8(first.m_statInfo[1].m_name), u8(sb));
    EXPECT_EQ(u8(first.m_statTexts[1].m_name), "VPIP\tSB"); // advice names stay as written

    Rules stored;
    wxString problem;
    ASSERT_TRUE(readCacheFile(stored, Rules::cachePath(), problem)) << u8(problem);
    // The compiled file holds the name as the source has it, so the conversion has to run after
    // reading on both routes. If it ran before writing, the file would hold the variant's
    // generated name instead.
    EXPECT_EQ(u8(stored.m_profiles[0].m_values[3].m_name), "VPIP\tSB");

    Rules second;
    ASSERT_TRUE(second.readLeakInfo(frame));
    EXPECT_TRUE(loggedHas("rptCashLeaksAnalysis", "Loading from compiled file..."));
    expectSameRules(first, second);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GapscopeRules, WithoutCompiledFileAndSourceTheErrorIsShownOnceAndNothingIsWritten)
{
    Rules rules;
    EXPECT_FALSE(rules.readLeakInfo(frame));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to Load: Unable to load Gapscope information.  Invalid or corrupt file.");
    // A failed read leaves all lists empty, so a caller that ignores the result finds no rules
    // rather than half of them.
    EXPECT_TRUE(rules.m_profiles.isEmpty());
    EXPECT_TRUE(rules.m_groupNames.isEmpty());
    EXPECT_TRUE(rules.m_statInfo.isEmpty());
    EXPECT_TRUE(rules.m_statTexts.isEmpty());
    // A compiled file written after a failure would offer an empty rule set to the next
    // readLeakInfo, so nothing may be left behind.
    EXPECT_FALSE(wxFileExists(Rules::cachePath()));
    EXPECT_FALSE(loggedHas("rptCashLeaksAnalysis", "Loaded!"));

    // Text that is not XML is the same failure.
    writeRules("<Gapscope><Game type=\"Holdem\">");
    Rules broken;
    EXPECT_FALSE(broken.readLeakInfo(frame));
    // The list of boxes keeps the one from the first failure, so 2 means exactly one more.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(wxFileExists(Rules::cachePath()));
}

TEST_F(GapscopeRules, ADamagedCompiledFileIsLoggedAndTheRulesComeFromTheSourceAgain)
{
    useShippedRules();
    Rules fromSource;
    ASSERT_TRUE(fromSource.readLeakInfo(frame));
    const std::string good = readBytes(Rules::cachePath());
    // The file must be large enough for the cut at half its length to fall within the rules and
    // not within the first few bytes.
    ASSERT_GT(good.size(), 1000u);

    // The first count sits right after the header (an empty text) and the version.
    Rules probe;
    wxString problem;
    // The undamaged bytes have to be accepted first; only then does a refusal further down show
    // that the damage was noticed.
    ASSERT_TRUE(probe.readCache(good.data(), good.size(), problem)) << u8(problem);

    std::string grown = good; // one rule set more than follows
    {
        wxMemoryOutputStream out;
        wxSerialize writer(out, 1001, wxString(), false);
        writer.WriteInt(fromSource.m_profiles.getCount());
        std::string head(static_cast<size_t>(out.GetLength()), '\0');
        out.CopyTo(head.data(), head.size());
        // Confirms the assumed layout: header, version 1001, number of rule sets. If the file
        // began differently, the replacement below would overwrite something else and the case
        // would no longer test a wrong count.
        ASSERT_EQ(good.compare(0, head.size(), head), 0);
        wxMemoryOutputStream out2;
        wxSerialize writer2(out2, 1001, wxString(), false);
        writer2.WriteInt(fromSource.m_profiles.getCount() + 1);
        std::string head2(static_cast<size_t>(out2.GetLength()), '\0');
        out2.CopyTo(head2.data(), head2.size());
        // Only the count changes, to one more than the sets that follow. The old head is cut by
        // its own length, so the new one may be longer or shorter without shifting the data behind
        // it.
        grown.replace(0, head.size(), head2);
    }
    std::string newer = good;
    {
        wxMemoryOutputStream out;
        // The constructor alone already writes header and version, so this head ends before the
        // count. 1002 is one above the version that writeCache uses by default.
        wxSerialize writer(out, 1002, wxString(), false);
        std::string head(static_cast<size_t>(out.GetLength()), '\0');
        out.CopyTo(head.data(), head.size());
        newer.replace(0, head.size(), head);
    }
    const struct
    {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut at its last byte", good.substr(0, good.size() - 1)},
        {"with bytes after the end", good + std::string("\x01\x02\x03", 3)},
        {"with a count that does not match", grown},
        {"of a newer version", newer},
        {"empty", std::string()},
    };
    int attempt = 0;
    for (const auto& damage : damaged)
    {
        SCOPED_TRACE(damage.what);
        // Overwriting also makes the compiled file the more recent of the two, so readLeakInfo
        // picks it and meets the damage instead of going to the XML because of the dates.
        writeBytes(Rules::cachePath(), damage.bytes);
        Rules direct;
        EXPECT_FALSE(direct.readCache(damage.bytes.data(), damage.bytes.size(), problem));
        // Nothing read before the damage may remain. In the case cut at its last byte, nearly
        // every rule set has been read by the time the reader fails.
        EXPECT_TRUE(direct.m_profiles.isEmpty());

        Rules rules;
        ASSERT_TRUE(rules.readLeakInfo(frame));
        ++attempt;
        expectSameRules(fromSource, rules);
        int damagedLines = 0;
        for (const wxString& line : logged("rptCashLeaksAnalysis"))
            damagedLines += line.Contains("is damaged") ? 1 : 0;
        // The log is not cleared between the rounds, so the total must equal the number of rounds
        // so far: one line after the first damage, three after the third.
        EXPECT_EQ(damagedLines, attempt);
        // Written again, whole.
        EXPECT_EQ(readBytes(Rules::cachePath()), good);
    }
    // Damage to the compiled file is only logged. The user sees a message box when the source
    // fails too.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GapscopeRules, ANewerSourceReplacesTheCompiledFile)
{
    writeRules(kEdgeSource);
    Rules first;
    ASSERT_TRUE(first.readLeakInfo(frame));
    ASSERT_EQ(first.m_profiles.getCount(), 2);
    // The new source, dated after the compiled file.
    useShippedRules();
    wxFileName(Rules::sourcePath()).Touch();
    // The date is set five seconds past the compiled file's. Both files are written within moments
    // of each other, and a file system with coarse times could give them the same date.
    wxDateTime later = wxFileName(Rules::cachePath()).GetModificationTime() + wxTimeSpan::Seconds(5);
    wxFileName(Rules::sourcePath()).SetTimes(&later, &later, nullptr);
    Rules second;
    ASSERT_TRUE(second.readLeakInfo(frame));
    // The edge source gives two rule sets, so a larger number shows that the new source was read
    // and not the old compiled file.
    EXPECT_GT(second.m_profiles.getCount(), 2);
    Rules third;
    ASSERT_TRUE(third.readLeakInfo(frame));
    // The source's date may still lie ahead of the rewritten compiled file, so the third read can
    // take either route. The rules must be the same in both cases.
    expectSameRules(second, third);
}

TEST_F(GapscopeRules, TheShippedRulesLoadAndNameOnlyKnownCashStatistics)
{
    useShippedRules();
    Rules rules;
    ASSERT_TRUE(rules.readLeakInfo(frame));
    StatManager* stats = StatManager::inst();
    ASSERT_GT(rules.m_profiles.getCount(), 0);
    // Two games, two stakes, three table sizes and two bet types make 24 combinations, and each
    // needs a rule set for ALL.
    for (const char* game : {"Holdem", "Omaha Hi"})
        for (const char* stakes : {"Low", "High"})
            for (const char* size : {"Full", "Short", "HeadsUp"})
                for (const char* bet : {"No Limit", "Limit"})
                {
                    bool overall = false;
                    for (const Rules::leak_profile_info& profile : rules.m_profiles)
                        overall |= profile.m_game == game && profile.m_stakes == stakes && profile.m_tableSize == size &&
                                   profile.m_betType == bet && profile.m_position == "ALL";
                    EXPECT_TRUE(overall) << game << " " << stakes << " " << size << " " << bet;
                }
    for (const Rules::leak_profile_info& profile : rules.m_profiles)
    {
        // Two truth values that must differ: the filter is empty exactly when the position is ALL.
        // A position unknown to the table, such as UTG9, would have an empty filter without being
        // ALL, and fails here.
        EXPECT_NE(u8(prvPositionFilter(profile.m_position)) == "", profile.m_position != "ALL") << u8(profile.m_position);
        ASSERT_FALSE(profile.m_values.isEmpty());
        for (const Rules::leak_value_info& value : profile.m_values)
        {
            SCOPED_TRACE(u8(profile.m_position + " " + value.m_name));
            EXPECT_TRUE(stats->hasStat("Cash Player", value.m_name));
            // The limits must be nested: 0 <= range low <= questionable low <= ideal low < ideal
            // high <= questionable high <= range high. The small tolerance absorbs rounding; only
            // the ideal range must have a width.
            EXPECT_GE(value.m_rangeLow, 0);
            EXPECT_LE(value.m_rangeLow, value.m_questionableLow + 1e-6);
            EXPECT_LE(value.m_questionableLow, value.m_idealLow + 1e-6);
            EXPECT_LT(value.m_idealLow, value.m_idealHigh);
            EXPECT_LE(value.m_idealHigh, value.m_questionableHigh + 1e-6);
            EXPECT_LE(value.m_questionableHigh, value.m_rangeHigh + 1e-6);
            // A rule whose statistic has no StatInfo entry would load without complaint but appear
            // on no page, so this is where it gets noticed.
            bool described = false;
            for (const Rules::leak_stat_info& info : rules.m_statInfo)
                described |= info.m_name == value.m_name;
            EXPECT_TRUE(described);
        }
    }
    for (const Rules::leak_stat_info& info : rules.m_statInfo)
    {
        EXPECT_TRUE(stats->hasStat("Cash Player", info.m_name)) << u8(info.m_name);
        bool grouped = false;
        for (const wxString& group : rules.m_groupNames)
            grouped |= group == info.m_group;
        EXPECT_TRUE(grouped) << u8(info.m_name);
        EXPECT_FALSE(info.m_video.IsEmpty());
    }
    EXPECT_EQ(rules.m_groupNames.getCount(), rules.m_groupDescriptions.getCount());
    // All four texts must be present in every entry, since the value decides which one is shown.
    for (const Rules::leak_text_info& texts : rules.m_statTexts)
        EXPECT_FALSE(texts.m_badHighText.IsEmpty() || texts.m_badLowText.IsEmpty() ||
                     texts.m_quesHighText.IsEmpty() || texts.m_quesLowText.IsEmpty())
            << u8(texts.m_name);
}
