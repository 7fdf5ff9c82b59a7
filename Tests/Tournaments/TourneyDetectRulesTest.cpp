// The rule language of the profiles, the pre-filter and the profile test, and the two
// small readers other tools use (getToken, speedLongToShort).
#include <gtest/gtest.h>

#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
// The term tried on every variable it begins with, as the profile test tries it: "true",
// "false", "none" (no variable tested) or the error text.
std::string evaluate(TourneyDetect& d, const wxString& term)
{
    Array<TourneyDetect::bool_ref> results;
    const wxString stripped = wxString(term).Trim(true).Trim(false);
    for (int v = 0; v < d.tests.getCount(); ++v)
    {
        if (!stripped.StartsWith(d.tests[v].name))
            continue;
        const wxString error = d.testRule(term, results, d.tests[v], -1);
        if (!error.empty())
            return u8(error);
    }
    if (results.isEmpty())
        return "none";
    EXPECT_EQ(results.getCount(), 1) << u8(term);
    return results[0] ? "true" : "false";
}
} // namespace

class TourneyRuleLanguage : public DetectorFixture
{
};

TEST_F(TourneyRuleLanguage, TermsAgainstTheVariables)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->entrants = 9;
    d->buyin = 20;
    d->fee = 2;
    d->buyin_fee = 22;
    d->bounty_fee = 0;
    d->hh_text = "PokerStars Hand #1: Tournament #2, $3+$0.30 USD Hold'em No Limit Turbo";
    d->flags = "SNG Turbo";
    d->date = wxDateTime(30, wxDateTime::May, 2014, 18, 0, 0);
    TourneyDetect::sm_locale = "en-US";

    struct Row
    {
        const char* term;
        double buyin; // the buy-in for the row (20 unless the row is about it)
        const char* outcome;
    };
    const Row rows[] = {
        {"entrants='9'", 20, "true"},
        {"entrants='9.7'", 20, "true"}, // V truncated for ints
        {"entrants='<9.5'", 20, "false"},
        {"entrants='<=9'", 20, "true"},
        {"entrants='>=10'", 20, "false"},
        {"fee='10%'", 20, "true"},
        {"fee='<=5%'", 20, "false"},
        {"buyin='>=10 AND <=20'", 10, "true"},
        {"buyin='>=10 AND <=20'", 20, "true"},
        {"buyin='>=10 AND <=20'", 20.5, "false"},
        {"buyin='<5 OR >50 AND >60'", 3, "false"}, // left to right: (true OR false) AND false
        {"buyin='>5 <3'", 10, "false"},            // only the later comparison counts
        {"buyin='20'", 20.0009, "true"},
        {"buyin='20'", 20.002, "false"},
        {"buyin='=10'", 10, "Unknown Right Expression:=10 in =10"},
        {"buyin=''", 0, "false"},
        {"buyin_fee='22'", 20, "true"}, // tried with buyin first, which finds nothing
        {"buyin ='20'", 20, "none"},    // a blank before the equals sign tests nothing
        {"bounty_fee='5%'", 20, "false"}, // a percent without a companion
        {"hh_text=''", 20, "true"},
        {"hh_text='*Turbo*'", 20, "true"},
        {"hh_text='Turbo*'", 20, "false"},
        {"hh_text='PokerStars*'", 20, "true"},
        {"hh_text='Hand #?: Tour'", 20, "false"}, // neither occurs nor matches the whole text
        {"hh_text='*Hand #?: Tour*'", 20, "true"},
        {"hh_text='* #?, $3*'", 20, "true"}, // a "*" gives way when a later piece fails: " #1:" comes first
        {"flags='SNG'", 20, "true"},
        {"flags='sng'", 20, "false"},
        {"locale='en_US'", 20, "true"},
        {"locale='de_CH'", 20, "false"},
        {"date='<2014-05-31'", 20, "true"},
        {"date='=2014-05-30'", 20, "false"},
        {"date='>2014-05-30'", 20, "true"},
        {"date='<2014-05-30'", 20, "false"},
        {"date='<2014-xx-31'", 20, "false"},     // a malformed date compares false
        {"date='~2014-05-31'", 20, "false"},     // another first character leaves the start value
        {"date='<2014-05-31 AND ~x'", 20, "true"},
        {"weight='5'", 20, "none"},
        {"vn_version='>=41800'", 20, "true"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.term) + " with buyin " + std::to_string(row.buyin));
        d->buyin = row.buyin;
        EXPECT_EQ(evaluate(*d, row.term), row.outcome);
    }

    // An unset date makes every date comparison false.
    d->date = wxDateTime();
    EXPECT_EQ(evaluate(*d, "date='<2014-05-31'"), "false");
}

TEST_F(TourneyRuleLanguage, RightHandValues)
{
    auto d = detectorFor(wxString(), wxString(), "Stars");
    d->buyin = 20;
    EXPECT_EQ(u8(TourneyDetect::getVarFromRightExpr(">=1,500", d->tests[0])), "1500.000");
    EXPECT_EQ(u8(TourneyDetect::getVarFromRightExpr("<x", d->tests[0])), "");
    EXPECT_EQ(u8(TourneyDetect::getVarFromRightExpr("10%", d->tests[1])), "2.000");
    EXPECT_EQ(u8(TourneyDetect::getVarFromRightExpr(".5", d->tests[0])), "0.500");
}

TEST_F(TourneyRuleLanguage, TheBuyinFeeWithoutBountyFeeAndWholeKeyNames)
{
    // The fee read from a line where the bounty part comes first: the fee, not the bounty.
    const wxString line = "NAME=\"KO\" BOUNTY_FEE=\"5.00\" FEE=\"1.00\" BUYIN=\"5.00\" RULES=\"bounty_fee='5';fee='1'\">1,2";
    struct Row
    {
        const char* key;
        const char* expected;
    };
    const Row rows[] = {
        {"FEE", "1.00"},
        {"BOUNTY_FEE", "5.00"},
        {"BUYIN", "5.00"},
        {"NAME", "KO"},
        {"fee", "1"},
        {"bounty_fee", "5"},
        {"SEATS", "default"},
        {"REBUY_COST", "default"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(u8(TourneyDetect::getToken(line, row.key, "default")), row.expected);
    }
    // Lines whose keys are unique read as before; an empty value gives the default.
    EXPECT_EQ(u8(TourneyDetect::getToken("FEE=\"2\" BUYIN=\"20\"", "FEE", "x")), "2");
    EXPECT_EQ(u8(TourneyDetect::getToken("FEE=\"\" BUYIN=\"20\"", "FEE", "x")), "x");
    EXPECT_EQ(u8(TourneyDetect::getToken("REBUY_COST_CHIPS=\"1500\" REBUY_COST=\"10\"", "REBUY_COST", "x")), "10");
}

TEST_F(TourneyRuleLanguage, SpeedNamesToCodes)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Normal", "N"}, {"Semi-Turbo", "E"}, {"Turbo", "T"}, {"Super-Turbo", "S"},
        {"Hyper-Turbo", "H"}, {"Ultra-Turbo", "U"}, {"turbo", "N"}, {"", "N"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(u8(TourneyDetect::speedLongToShort(row.first)), row.second) << row.first;
}

// ---- The profile test -------------------------------------------------------------------

class TourneyProfileTest : public DetectorFixture
{
protected:
    std::unique_ptr<TourneyDetect> ready(const wxString& rules)
    {
        auto d = detectorFor(rules, wxString(), "Stars");
        d->hh_text = "PokerStars Hand #1: Tournament Hyper-Turbo";
        return d;
    }
};

TEST_F(TourneyProfileTest, SeatsAreRoundedUpAndThePreFilterKeepsOutWhatCannotMatch)
{
    const char* rules = R"(<site name="Generic">
<t NAME="seven" TABLES="1" SEATS="7" RULES="seats='7'">7</t>
<t NAME="eight" TABLES="1" SEATS="8" RULES="seats='8';entrants='8'">8</t>
<t NAME="other text" RULES="hh_text='*Omaha*';seats='8'">O</t>
<t NAME="no rules" SEATS="8">N</t>
</site>)";
    auto d = ready(rules);
    d->seats = 7;
    d->entrants = 8;
    d->entrantsSeen = 8;
    d->starting_chips = 1500;
    d->final_table_chips = 12000;
    ASSERT_EQ(u8(d->xmlTest(0xFFFFFFFFu, wxString())), "");
    EXPECT_EQ(d->seats, 8);
    ASSERT_EQ(d->candidates.getCount(), 2);
    EXPECT_EQ(u8(TourneyDetect::getToken(d->candidates[0].line, "NAME", "")), "eight");
    EXPECT_DOUBLE_EQ(d->candidates[0].score, 100);
    EXPECT_EQ(d->candidates[0].testCount, 2);
    EXPECT_EQ(d->candidates[0].profileSeats, 8);
    EXPECT_EQ(d->candidates[0].profileTables, 1);
    EXPECT_TRUE(d->candidates[0].chipsMatch);
    EXPECT_EQ(u8(TourneyDetect::getToken(d->candidates[1].line, "NAME", "")), "no rules");
    EXPECT_EQ(d->candidates[1].score, 0);
    EXPECT_EQ(d->candidates[1].testCount, 0);

    // 0 and 1 stay (they occur in "10"); a list without 10 turns 10 into 11.
    for (int start : {0, 1})
    {
        d->seats = start;
        d->xmlTest(0xFFFFFFFFu, wxString());
        EXPECT_EQ(d->seats, start);
    }
    d->validSeats = "2,6,9";
    d->seats = 10;
    d->xmlTest(0xFFFFFFFFu, wxString());
    EXPECT_EQ(d->seats, 11);
}

TEST_F(TourneyProfileTest, MasksErrorsAndMissingInput)
{
    const char* rules = R"(<site name="Generic">
<t NAME="a" RULES="buyin='10';hh_text='*Hyper*'">A</t>
<t NAME="b" RULES="buyin='=10'">B</t>
<t NAME="c" RULES="buyin='10'">C</t>
</site>)";
    auto d = ready(rules);
    d->buyin = 10;
    // Only hh_text enabled: the first profile tests one term, the others none.
    ASSERT_EQ(u8(d->xmlTest(1u << 10, wxString())), "");
    EXPECT_EQ(d->candidates[0].testCount, 1);
    EXPECT_DOUBLE_EQ(d->candidates[0].score, 100);
    EXPECT_EQ(d->candidates[1].testCount, 0);
    EXPECT_EQ(d->candidates[2].score, 0);

    // An unknown comparison stops the test: later profiles keep their initial values.
    EXPECT_EQ(u8(d->xmlTest(0xFFFFFFFFu, wxString())), "Unknown Right Expression:=10 in =10");
    EXPECT_DOUBLE_EQ(d->candidates[0].score, 100);
    EXPECT_EQ(d->candidates[2].testCount, 0);

    d->hh_text.clear();
    EXPECT_EQ(u8(d->xmlTest(0xFFFFFFFFu, wxString())), "Hand data is required for detection.");
    TourneyDetect::sm_tdXML.clear();
    d->hh_text = "x";
    EXPECT_EQ(u8(d->xmlTest(0xFFFFFFFFu, wxString())),
              u8("Missing or invalid: " + Options::getConfigDirectory() + "/TournamentDetect.cfg"));
}
