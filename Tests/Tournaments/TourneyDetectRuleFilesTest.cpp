// The rule files' site sections and the site data cut out of them; the site settings
// string, the detection options and the corrections.
#include <gtest/gtest.h>

#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
// The section order carries the test: "PartyPoker" stands before "Party", so a lookup by the
// beginning of the name meets the longer one first. The turbo limits 7, 2 and 9 differ so that
// each section can be recognised by its settings.
const char* const kPartyFirst = R"(<?xml version="1.0" encoding="utf-8"?>
<version number="3.10"/>
<site name="PartyPoker" defaults="speed_turbo='7'">
<t NAME="party poker" RULES="entrants='6'">P1</t>
</site>
<site name="Party" defaults="speed_turbo='2'">
<t NAME="party" RULES="entrants='2'">P2</t>
</site>
<site name="Generic" defaults="speed_turbo='9'">
<t NAME="generic one" RULES="entrants='10';;buyin='5'">G1</t>
<t NAME="generic two" RULES="seats='9'">G2</t>
</site>
)";

// Lists the names in profile order. An entry without NAME shows up as "?" instead of shifting the
// rest.
std::vector<std::string> profileNames(const TourneyDetect::SiteData& data)
{
    std::vector<std::string> names;
    for (int i = 0; i < data.profiles.getCount(); ++i)
        names.push_back(u8(TourneyDetect::getToken(data.profiles[i], "NAME", "?")));
    return names;
}

// Returns by value, and the copy is made while the lock is still held, so a test can inspect it
// afterwards. The site must have been loaded first, by detectorFor or loadSiteVariables.
TourneyDetect::SiteData siteData(const wxString& site)
{
    std::lock_guard<std::recursive_mutex> lock(TourneyDetect::sm_siteDataCache_cs);
    return TourneyDetect::sm_siteDataCache[site];
}
} // namespace

// detectorFor takes the shipped text, the customised text and a site. The profiles cut out for
// that site are then read from sm_siteDataCache under its name, while settings such as speedTurbo
// are read from the detector itself.
class TourneyRuleFiles : public DetectorFixture
{
};

TEST_F(TourneyRuleFiles, ASiteTakesTheFirstSectionItsNameBeginsAndGenericProfilesFollow)
{
    auto detector = detectorFor(kPartyFirst, wxString(), "Party");
    EXPECT_EQ(profileNames(siteData("Party")),
              (std::vector<std::string>{"party poker", "generic one", "generic two"}));
    // 7 belongs to the PartyPoker section. The exactly named Party section would have given 2.
    EXPECT_EQ(detector->speedTurbo, 7);

    // The same detector moves on to another site, whose data is kept under its own name.
    detector->loadSiteVariables("PartyPoker");
    EXPECT_EQ(profileNames(siteData("PartyPoker")),
              (std::vector<std::string>{"party poker", "generic one", "generic two"}));

    // A site without a section of its own is detected with the Generic profiles alone.
    detector->loadSiteVariables("Nowhere");
    EXPECT_EQ(profileNames(siteData("Nowhere")), (std::vector<std::string>{"generic one", "generic two"}));
    // The settings come from the Generic section as well, not only the profiles.
    EXPECT_EQ(detector->speedTurbo, 9);
}

TEST_F(TourneyRuleFiles, DoubleSemicolonsGiveNoEmptyRuleAndAnEmptyProfileEndsTheList)
{
    const char* rules = R"(<site name="Generic"><t RULES="entrants='10';;buyin='5';">A</t><t ></t><t RULES="seats='2'">C</t></site>)";
    auto detector = detectorFor(rules, wxString(), "Stars");
    const TourneyDetect::SiteData data = siteData("Stars");
    ASSERT_EQ(data.profiles.getCount(), 3) << "the entry '<t ></t>' holds a '>'; only a truly empty one ends the list";

    // The second entry has no '>' of its own, so nothing is left between its markers. The list
    // ends there and entry C is not reached, which leaves one profile instead of three.
    const char* withEmpty = R"(<site name="Generic"><t RULES="entrants='10';;buyin='5';">A</t><t </t><t RULES="seats='2'">C</t></site>)";
    detector = detectorFor(withEmpty, wxString(), "Stars");
    const TourneyDetect::SiteData cut = siteData("Stars");
    ASSERT_EQ(cut.profiles.getCount(), 1);
    // profileRules runs parallel to profiles, with the same index for the same entry, so both have
    // to stop at the same place.
    ASSERT_EQ(cut.profileRules.getCount(), 1);
    const wxStringArray& terms = cut.profileRules[0];
    // Splitting at every semicolon would give four pieces. The blank ones, between the double
    // semicolon and after the last, are dropped, so no empty rule is left to be tested.
    ASSERT_EQ(terms.getCount(), 2);
    EXPECT_EQ(u8(terms[0]), "entrants='10'");
    EXPECT_EQ(u8(terms[1]), "buyin='5'");
}

TEST_F(TourneyRuleFiles, TheCustomisedSettingsStandInWhenTheShippedSectionHasNone)
{
    const char* shipped = R"(<site name="PokerStars"><t RULES="seats='9'">A</t></site>)";
    // The customised text has no settings on its PokerStars section either. The 8 has to come from
    // its Generic section.
    const char* user = "<site name=\"PokerStars\">\r\n<t NAME=\"mine\" RULES=\"seats='6'\">B</t>\r\n</site>\r\n"
                       "<site name=\"Generic\" defaults=\"speed_turbo='8'\"></site>";
    auto detector = detectorFor(shipped, user, "PokerStars");
    // One profile from each text: those of the customised section join the shipped ones.
    EXPECT_EQ(siteData("PokerStars").profiles.getCount(), 2);
    EXPECT_EQ(detector->speedTurbo, 8);

    const char* shippedWithSettings = R"(<site name="PokerStars" defaults="speed_turbo='4'"></site>)";
    // Now the shipped section has settings of its own, and its 4 wins over the customised 8.
    detector = detectorFor(shippedWithSettings, user, "PokerStars");
    EXPECT_EQ(detector->speedTurbo, 4);
}

TEST_F(TourneyRuleFiles, VersionRecordAndEmptyRuleFile)
{
    // Three outcomes are told apart: the version as text, so that 3.10 keeps its last zero, an
    // empty string when the rules hold no version record, and "[Error]" when there is no rule text
    // at all.
    TourneyDetect::setRuleTexts(kPartyFirst, wxString());
    EXPECT_EQ(u8(TourneyDetect::getVersion()), "3.10");
    TourneyDetect::setRuleTexts("<site name=\"Generic\"></site>", wxString());
    EXPECT_EQ(u8(TourneyDetect::getVersion()), "");
    TourneyDetect::setRuleTexts(wxString(), wxString());
    EXPECT_EQ(u8(TourneyDetect::getVersion()), "[Error]");
}

TEST_F(TourneyRuleFiles, SiteDataIsBuiltOnceAndLaterTextChangesWaitForARestart)
{
    auto detector = detectorFor(kPartyFirst, wxString(), "Party");
    {
        std::lock_guard<std::recursive_mutex> lock(TourneyDetect::sm_siteDataCache_cs);
        // Written straight to the member instead of through setRuleTexts, so the data already cut
        // for "Party" stays in the cache. The lock guards this text as well as the cache.
        TourneyDetect::sm_tdUserXML = "<site name=\"Party\"><t NAME=\"late\" RULES=\"seats='2'\">L</t></site>";
    }
    detector->loadSiteVariables("Party");
    // Still "party poker" and the two generic profiles. Had the new text been read, "late" would
    // make it four.
    EXPECT_EQ(siteData("Party").profiles.getCount(), 3);
}

TEST_F(TourneyRuleFiles, TheShippedRuleFileIsReadFromTheConfigFolderAtFirstConstruction)
{
    // The file the program installs, read from the user's Config folder as at start.
    const std::string bytes = TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Data/Config/TournamentDetect.cfg");
    // Stops here when the source file cannot be read. Otherwise an empty file would be copied and
    // the checks further down would fail for no visible reason.
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/TournamentDetect.cfg", bytes));
    {
        std::lock_guard<std::mutex> lock(TourneyDetect::sm_init_cs);
        // Makes the next constructor load the rules again. The texts are cleared too, so whatever
        // they hold afterwards must have come from the file.
        TourneyDetect::sm_init = false;
        TourneyDetect::sm_tdXML.clear();
        TourneyDetect::sm_tdUserXML.clear();
    }
    TourneyDetect first;
    // A second object right after the first must leave the loaded rules in place.
    TourneyDetect second;
    EXPECT_TRUE(TourneyDetect::sm_tdXML.Contains("<site name=\"PokerStars\""));
    EXPECT_FALSE(TourneyDetect::getVersion().empty());
    EXPECT_NE(TourneyDetect::getVersion(), "[Error]");
    EXPECT_EQ(TourneyDetect::sm_versionNumber, 41814);
    // "vn_version" is the tenth variable.
    EXPECT_EQ(u8(first.tests[9].name), "vn_version");
    // The value is held as an untyped pointer, so the cast has to match the type of the variable
    // behind it.
    EXPECT_EQ(*static_cast<int32_t*>(first.tests[9].value), 41814);
}

// ---- Site settings and corrections ---------------------------------------------------------

class TourneySiteSettings : public DetectorFixture
{
};

TEST_F(TourneySiteSettings, EachKeyChangesOnlyItsOwnMembers)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    // Settings are key='value' pairs separated by semicolons. The checks after the first two read
    // members that the string does not name, which must keep their defaults.
    d->setSiteDefaults("speed_turbo='6';clock='hands'");
    EXPECT_EQ(d->speedTurbo, 6);
    EXPECT_TRUE(d->clockHands);
    EXPECT_EQ(d->speedSuperTurbo, 3);
    EXPECT_EQ(d->speedHyperTurbo, 1);
    EXPECT_EQ(d->maxChipsSuperTurbo, 5000);
    EXPECT_EQ(u8(d->validSeats), "2,3,4,5,6,8,9,10");
    EXPECT_EQ(u8(d->handOrder), "date_played");
    EXPECT_EQ(d->historyQuality, 1);
    EXPECT_TRUE(d->calcRebuys);

    d->setSiteDefaults("clock='time'");
    EXPECT_FALSE(d->clockHands);

    d->setSiteDefaults("calc_rebuys='false'");
    d->setSiteDefaults("calc_rebuys='true'");
    EXPECT_FALSE(d->calcRebuys) << "only a SITE_DEFAULTS reset of a new run brings it back";

    // The bar separates the rebuy pattern from the add-on pattern.
    d->setSiteDefaults("rebuy_parse='rebuys|add-on'");
    EXPECT_EQ(u8(d->rebuyParsePattern), "rebuys");
    EXPECT_EQ(u8(d->addonParsePattern), "add-on");
    // Three parts are not a valid pair. rebuyParse ends up empty, but the two patterns in use stay
    // those of the previous call.
    d->setSiteDefaults("rebuy_parse='a|b|c'");
    EXPECT_TRUE(d->rebuyParse.empty());
    EXPECT_EQ(u8(d->rebuyParsePattern), "rebuys");
    EXPECT_EQ(u8(d->addonParsePattern), "add-on");

    d->setSiteDefaults("synchro_break='55:5'");
    EXPECT_EQ(d->synchroBreakMinute, 55);
    EXPECT_EQ(d->synchroBreakLength, 5);
    // A value without the colon clears both numbers, unlike a bad rebuy_parse, which leaves the
    // earlier patterns standing.
    d->setSiteDefaults("synchro_break='55'");
    EXPECT_EQ(d->synchroBreakMinute, 0);
    EXPECT_EQ(d->synchroBreakLength, 0);

    // A repeated key adds to the set instead of replacing it, so DEEP joins the first two. The
    // unknown key and the piece without an equals sign are passed over without stopping the rest.
    d->setSiteDefaults("rebuy_includes_fee='RE-ENTRY|MULTIENTRY';rebuy_includes_fee='DEEP';unknown='1';noequals");
    EXPECT_EQ(d->rebuyIncludesFee, (std::set<wxString>{"RE-ENTRY", "MULTIENTRY", "DEEP"}));
    // An empty value and one that is not a number both give 0. The previous setting is not kept.
    d->setSiteDefaults("speed_turbo=;history_quality='x'");
    EXPECT_EQ(d->speedTurbo, 0);
    EXPECT_EQ(d->historyQuality, 0);

    // A new run starts from the defaults again.
    d->loadSiteVariables("Stars");
    EXPECT_EQ(d->speedTurbo, 5);
    EXPECT_TRUE(d->calcRebuys);
    EXPECT_TRUE(d->rebuyIncludesFee.empty());
}

TEST_F(TourneySiteSettings, TheFourOptionsComeFromTheSettingsSection)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->applyUnknownFinishOptions();
    EXPECT_FALSE(d->unknownFinishRefundBuyin);
    EXPECT_FALSE(d->unknownFinishIcmAward);
    EXPECT_TRUE(d->netAdjAllPlayers);
    EXPECT_FALSE(d->netAdjActivePlayerDecisions);
    Options::setBoolean("TournamentDetect", "UnknownFinishRefundBuyin", true);
    Options::setBoolean("TournamentDetect", "NetAdjAllPlayers", false);
    // Called again after the options change, so that the members take the new values.
    d->applyUnknownFinishOptions();
    EXPECT_TRUE(d->unknownFinishRefundBuyin);
    EXPECT_FALSE(d->netAdjAllPlayers);
}

TEST_F(TourneySiteSettings, ACorrectionAppliesOnlyWhenEveryRuleItTestsPasses)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->buyin = 10;
    d->entrants = 9;
    d->seats = 9;
    wxStringArray entries;
    // Only the first and the last entry apply. The second fails because there are 9 entrants and
    // not 8. The third has a weight but no actual test, and an entry that tests nothing must not
    // count as passed.
    entries.add("RULES=\"buyin='10';entrants='9';seats='9'\" FLAGS=\"DEEP\"");
    entries.add("RULES=\"buyin='10';entrants='8';seats='9'\" FLAGS=\"TRIPLEUP\"");
    entries.add("RULES=\"weight='5'\" FLAGS=\"FIFTY50\"");
    entries.add("RULES=\"buyin='10'\" SITE_DEFAULTS=\"speed_turbo='7'\"");
    // An empty return value means no rule failed to evaluate. It does not tell whether an entry
    // applied.
    EXPECT_EQ(u8(d->handleCorrections(entries, 0xFFFFFFFFu)), "");
    EXPECT_EQ(u8(d->resultFlags), "DEEP");
    EXPECT_EQ(d->speedTurbo, 7);

    // With buyin disabled in the mask the first entry tests only two rules and still applies.
    d->resultFlags.clear();
    // ~1u has every bit set except the lowest, which is the one for buyin.
    EXPECT_EQ(u8(d->handleCorrections(entries, ~1u)), "");
    EXPECT_EQ(u8(d->resultFlags), "DEEP");

    // A failing test stops the step before anything is applied.
    d->resultFlags.clear();
    wxStringArray broken;
    // This entry would pass and set DEEP. That the flags stay empty shows that an error in a later
    // entry also holds back the earlier ones.
    broken.add("RULES=\"entrants='9'\" FLAGS=\"DEEP\"");
    broken.add("RULES=\"buyin='=10'\" FLAGS=\"DON\"");
    EXPECT_EQ(u8(d->handleCorrections(broken, 0xFFFFFFFFu)), "Unknown Right Expression:=10 in =10");
    EXPECT_EQ(u8(d->resultFlags), "");
}

TEST_F(TourneySiteSettings, SiteDefaultCorrectionsRunFromTheLastEntrySoTheFirstWins)
{
    const char* rules = R"(<site name="Generic">
<correct RULES="buyin='10'" SITE_DEFAULTS="speed_turbo='6'"></correct>
<correct RULES="buyin='10'" SITE_DEFAULTS="speed_turbo='8';history_quality='3'"></correct>
<correct RULES="buyin='10'" FLAGS="DEEP"></correct>
</site>)";
    auto d = detectorFor(rules, wxString(), "Stars");
    d->buyin = 10;
    d->maxAddons = 1;
    d->date = wxDateTime(30, wxDateTime::May, 2014, 18, 0, 0);
    // The second entry runs before the first: it sets the turbo limit to 8 and the history quality
    // to 3, then the first overwrites only the limit with 6. Running from the top would leave 8.
    d->siteDefaultCorrections();
    EXPECT_EQ(d->speedTurbo, 6);
    EXPECT_EQ(d->historyQuality, 3);
    EXPECT_EQ(u8(d->resultFlags), "") << "only the entries with site defaults run here";
    // With an add-on allowed and no time given for it, the time is set one hour after the start:
    // 18:00 becomes 19:00.
    EXPECT_EQ(d->addonTime, wxDateTime(30, wxDateTime::May, 2014, 19, 0, 0));
}

TEST_F(TourneySiteSettings, DefaultTablesAgainstTheEntrants)
{
    struct Row
    {
        int setting;
        int entrants;
        int seats;
        int tables;
        const char* warning;
    };
    // The default is used when its seats can hold the entrants. Two tables of 9 hold 18, so 30
    // entrants give 0 tables and the MTT warning, while 18 just fit. With no seats known, two
    // tables hold nobody and even 5 entrants are too many. A setting of 0 is taken as it is.
    const Row rows[] = {
        {2, 30, 9, 0, "Table count uncertain MTT."},
        {2, 18, 9, 2, "Table count uncertain - default value used."},
        {0, 30, 9, 0, "Table count uncertain - default value used."},
        {2, 5, 0, 0, "Table count uncertain MTT."},
    };
    // One detector serves all the rows. Its tables member is not reset in between, so the third
    // row also shows that setDefaultTables overwrites the 2 left by the second.
    auto d = detectorFor(wxString(), wxString(), "Stars");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.setting) + " tables, " + std::to_string(row.entrants) + " entrants");
        Options::setInteger("TournamentDetect", "DefaultTables", row.setting);
        // Cleared for each row because the comparison below expects exactly one warning, with its
        // tab in front and line end behind.
        d->warnings.clear();
        d->entrants = row.entrants;
        d->tableSeats = row.seats;
        d->setDefaultTables();
        EXPECT_EQ(d->tables, row.tables);
        EXPECT_EQ(u8(d->warnings), std::string("\t") + row.warning + "\n");
    }
}
