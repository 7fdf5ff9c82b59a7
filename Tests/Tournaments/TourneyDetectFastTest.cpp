// Quick detection: the answers, the cache and its key, and the variables a request sets.
#include <gtest/gtest.h>

#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Tournaments/TourneyDetectServices.h"
#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
// One section with one profile. The prizes become the body of the t element, directly after its
// closing bracket, which is why the tests look for lines ending in ">50%,30%,20%". The hh_text
// pattern accepts only texts containing "Hold".
wxString rules(const wxString& prizes)
{
    return "<site name=\"Generic\"><t NAME=\"sng\" TABLES=\"1\" SEATS=\"9\" FLAGS=\"SNG\" RULES=\"hh_text='*Hold*'\">" +
           prizes + "</t></site>";
}

// The defaults make a request that the profile above accepts; tests copy it and change only the
// fields they are about.
struct Request
{
    wxString number = "T1";
    int id = 1;
    double buyin = 10;
    double fee = 1;
    double bounty = 0;
    bool rebuy = false;
    wxString text = "PokerStars Hand #1: Tournament #1, Hold'em No Limit";
    wxString file = "a.txt";
    wxDateTime date = wxDateTime(5, wxDateTime::Mar, 2024, 10, 0, 0);
    wxString site = "Generic";
    int seats = 9;
    double chips = 1500;
};

// The literals 100, "N" and 1 are fixed for all requests here, so the keys built by hand with
// fastCacheKey() must repeat them. A result of 0 also covers "nothing found"; only a filled key
// tells that a profile matched.
int ask(const Request& r, TourneyDetect::td_fast_results_t& out)
{
    return TourneyDetect::executeFast(out, r.number, r.id, 100, r.buyin, r.fee, r.bounty, r.rebuy, "N", r.seats, 1,
                                      r.chips, r.text, r.file, r.date, r.site);
}
} // namespace

// The cache and the rule texts are static and outlive a test, so both are set up afresh for each
// one.
class TourneyDetectFast : public DetectorFixture
{
protected:
    void SetUp() override
    {
        DetectorFixture::SetUp();
        // Cached answers survive a change of rules, so clearing is needed to keep an earlier
        // test's answers out.
        TourneyDetect::executeFastCacheClear();
        TourneyDetect::setRuleTexts(rules("50%,30%,20%"), wxString());
    }
    void TearDown() override
    {
        TourneyDetect::executeFastCacheClear();
        DetectorFixture::TearDown();
    }
    static size_t cached()
    {
        // The mutex is not recursive: calling this while already holding the lock would deadlock.
        std::lock_guard<std::mutex> lock(TourneyDetect::sm_fastExecuteCache_cs);
        return TourneyDetect::sm_fastExecuteCache.size();
    }
};

TEST_F(TourneyDetectFast, AnswersAreCachedByEveryInputTheRulesTest)
{
    Request r;
    TourneyDetect::td_fast_results_t first;
    ASSERT_EQ(ask(r, first), 0);
    ASSERT_FALSE(first.key.empty());
    EXPECT_TRUE(first.line.EndsWith(">50%,30%,20%")) << u8(first.line);
    EXPECT_NEAR(first.buyin, 10, 1e-9);
    EXPECT_FALSE(first.description.empty());

    // The rules change; a request with the same inputs still gets the cached answer, and
    // so does one that differs only in tournament number and id.
    TourneyDetect::setRuleTexts(rules("60%,40%"), wxString());
    // Getting the old 50%,30%,20% line back although the rules now say 60%,40% shows that the
    // answer came from the cache.
    Request same = r;
    same.number = "T2";
    same.id = 2;
    TourneyDetect::td_fast_results_t hit;
    ASSERT_EQ(ask(same, hit), 0);
    EXPECT_EQ(u8(hit.line), u8(first.line));

    // Bounty, date, site section, the hand text after its 200th character and the file
    // name after its 80th are tested by the rules: each makes a request of its own.
    Request bounty = r;
    bounty.bounty = 5;
    Request date = r;
    date.date = wxDateTime(6, wxDateTime::Mar, 2024, 10, 0, 0);
    Request site = r;
    // The rules have no section of this name, yet the request is expected to be answered from the
    // Generic one, under its own key.
    site.site = "PokerStars-Audit";
    Request longText = r;
    // The text has 51 characters, so with 200 spaces the tails begin at character 252 and the two
    // long texts agree in their first 200.
    longText.text = r.text + wxString(' ', 200) + "tail one";
    Request longText2 = r;
    longText2.text = r.text + wxString(' ', 200) + "tail two";
    Request longFile = r;
    // The two long file names differ only in their 91st character.
    longFile.file = wxString('f', 90) + "1";
    Request longFile2 = r;
    longFile2.file = wxString('f', 90) + "2";
    // The new 60%,40% line shows that each of these was detected afresh instead of being taken
    // from the cache.
    for (const Request* other : {&bounty, &date, &site, &longText, &longFile})
    {
        TourneyDetect::td_fast_results_t answer;
        ASSERT_EQ(ask(*other, answer), 0);
        EXPECT_TRUE(answer.line.EndsWith(">60%,40%")) << u8(answer.key.Left(60));
    }
    TourneyDetect::td_fast_results_t a, b;
    ask(longText2, a);
    EXPECT_NE(u8(a.key), u8(TourneyDetect::fastCacheKey(100, 10, 1, 0, false, "N", 9, 1, 1500, longText.text, r.file,
                                                        r.date, "Generic")));
    ask(longFile2, b);
    EXPECT_NE(u8(b.key), u8(TourneyDetect::fastCacheKey(100, 10, 1, 0, false, "N", 9, 1, 1500, r.text, longFile.file,
                                                        r.date, "Generic")));
    // A hand text no profile accepts: nothing found, the record untouched.
    Request omaha = r;
    // Without "Hold" in the text the hh_text pattern fails.
    omaha.text = "PokerStars Hand #1: Tournament #1, Omaha Pot Limit";
    TourneyDetect::td_fast_results_t untouched;
    untouched.description = "kept";
    ASSERT_EQ(ask(omaha, untouched), 0);
    EXPECT_TRUE(untouched.key.empty());
    EXPECT_EQ(u8(untouched.description), "kept");

    // The key's readable head: 200 characters of hand text and 80 of file name.
    const wxString key = TourneyDetect::fastCacheKey(100, 10, 1, 0, true, "N", 9, 1, 1500, "abc", "f.txt", r.date, "");
    EXPECT_TRUE(key.StartsWith("100|10.00+1.00|1|N|9|1|1500.00|" + wxString(' ', 197) + "abc|" + wxString(' ', 75) +
                               "f.txt|"))
        << u8(key.Left(40));

    // Clearing the equity caches clears this one.
    EXPECT_GT(cached(), 0u);
    // Installing the services comes first, as the equity cache is expected to reach this one
    // through them.
    TourneyDetectServices::install();
    QE_FunctionEquityICM::clearICMCache();
    EXPECT_EQ(cached(), 0u);
}

TEST_F(TourneyDetectFast, MissesFailuresAndTheVariablesOfARequest)
{
    Request r;
    r.rebuy = true;
    TourneyDetect::td_fast_results_t out;
    out.description = "kept";
    Request invalid = r;
    // An id of 0 is refused with -2 and leaves the record as it was, unlike an empty hand text,
    // which returns 0 with an empty key.
    invalid.id = 0;
    EXPECT_EQ(ask(invalid, out), -2);
    EXPECT_EQ(u8(out.description), "kept");
    Request empty = r;
    empty.text.clear();
    EXPECT_EQ(ask(empty, out), 0);
    EXPECT_TRUE(out.key.empty());
    EXPECT_EQ(cached(), 0u) << "nothing found, nothing cached";

    ASSERT_EQ(ask(r, out), 0);
    const TourneyDetect& d = *TourneyDetect::sm_fastExecuteTD;
    // The 1500 chips are shared over 9 seats: 1500 / 9 = 166.67, cut to 166.
    EXPECT_EQ(d.starting_chips, 166);
    EXPECT_EQ(d.entrants, 9);
    // Rebuy and add-on cost the buy-in of 10 without the fee of 1.
    EXPECT_NEAR(d.rebuyAmount, 10, 1e-9);
    EXPECT_NEAR(d.addonAmount, 10, 1e-9);
    Request plain = r;
    // The rebuy flag is part of the key, so this request is detected anew and must reset the
    // amount the previous one left behind.
    plain.rebuy = false;
    ASSERT_EQ(ask(plain, out), 0);
    EXPECT_NEAR(TourneyDetect::sm_fastExecuteTD->rebuyAmount, 0, 1e-9);
}

TEST_F(TourneyDetectFast, TheCacheKeepsFiftyOneAnswersDroppingTheSmallestKey)
{
    Request r;
    for (int i = 0; i < 52; ++i)
    {
        Request each = r;
        // Buy-ins run from 10 to 61. With two digits throughout, the text order of the keys is
        // also their numeric order, so the first request has the smallest key.
        each.buyin = 10 + i;
        TourneyDetect::td_fast_results_t out;
        ASSERT_EQ(ask(each, out), 0);
        ASSERT_FALSE(out.key.empty());
    }
    EXPECT_EQ(cached(), 51u);
    // Taken only after cached() has returned, since that locks the same mutex.
    std::lock_guard<std::mutex> lock(TourneyDetect::sm_fastExecuteCache_cs);
    // "100|10.00" is the smallest key of the first 51; "100|61.00" came last.
    for (const auto& [key, answer] : TourneyDetect::sm_fastExecuteCache)
        EXPECT_FALSE(key.StartsWith("100|10.00+")) << u8(key.Left(20));
}

TEST_F(TourneyDetectFast, ClearingTheImportCachesOutsideAnImport)
{
    Request r;
    TourneyDetect::td_fast_results_t out;
    // Fills the cache first, so that the zero at the end comes from the clearing.
    ASSERT_EQ(ask(r, out), 0);
    TourneyDetectServices::install();
    TourneyDetect::clearTourneyImportCaches();
    EXPECT_EQ(cached(), 0u);
}
