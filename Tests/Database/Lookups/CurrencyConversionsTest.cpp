// The stateless money helpers: reading money texts and chip counts, writing amounts with
// a symbol, and the fixed dollar factors in C++ and in SQL.
#include <string>

#include <gtest/gtest.h>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
// What the core number reader gives for a text: the helpers' results carry its small
// nudge away from zero, so they are compared with it exactly.
double reader(const char* text)
{
    return wxGetAsDouble(text, 0.0);
}

struct Signs
{
    wxString cny, eur, gbp, inr, sek, tug;
};

Signs currentSigns()
{
    return {CurrencyManager::sm_cny, CurrencyManager::sm_eur, CurrencyManager::sm_gbp,
            CurrencyManager::sm_inr, CurrencyManager::sm_sek, CurrencyManager::sm_tug};
}

void setSigns(const Signs& s)
{
    CurrencyManager::sm_cny = s.cny;
    CurrencyManager::sm_eur = s.eur;
    CurrencyManager::sm_gbp = s.gbp;
    CurrencyManager::sm_inr = s.inr;
    CurrencyManager::sm_sek = s.sek;
    CurrencyManager::sm_tug = s.tug;
}
}

// The signs as the manager's start-up fills them.
class CurrencyConversionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = currentSigns();
        setSigns({wxString::FromUTF8("¥"), wxString::FromUTF8("€"), wxString::FromUTF8("£"),
                  wxString::FromUTF8("₹"), "kr", wxString::FromUTF8("₮")});
    }
    void TearDown() override { setSigns(m_saved); }

    Signs m_saved;
};

TEST_F(CurrencyConversionsTest, ReadsMoneyTexts)
{
    struct Case
    {
        const char* text;
        const char* number; // as the core reader reads it; "0" for none
    };
    const Case cases[] = {
        {"$1,234.56", "1234.56"},
        {"1,234.56 USD", "1234.56"},
        {"1,234.56 usd", "1234.56"},
        {"€5", "5"},
        {"5€", "5"},
        {"5 €", "5"},
        {"£2.50", "2.5"},
        {"₹100", "100"},
        {"¥8", "8"},
        {"₮3", "3"},
        {"kr 100", "100"},
        {"Kr100", "100"},
        {"USD 12", "12"},
        {"eur7", "7"},
        {"GBP 1,000", "1000"},
        {"C$7.5", "7.5"},
        {"sc 4", "4"},
        {"TL20", "20"},
        {"P50", "50"},
        {"1'000", "1000"},
        {"1.234,56", "1.23456"}, // the comma is always a thousands mark
        {"12", "12"},
        {"$-5", "-5"},
        {"-$5", "0"}, // a sign before the mark is no number
        {"100 FPP", "0"},
        {"25 ftp", "0"},
        {"abc", "0"},
        {"$", "0"},
        {"", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertCurrencyToDollars(wxString::FromUTF8(c.text)), reader(c.number)) << c.text;
}

// Before the manager's start-up the signs are empty: an empty sign must match nothing,
// or every amount would lose its last digit.
TEST_F(CurrencyConversionsTest, EmptySignsMatchNothing)
{
    setSigns(Signs{});
    EXPECT_EQ(convertCurrencyToDollars("12"), reader("12"));
    EXPECT_EQ(convertCurrencyToDollars("$12"), reader("12"));
    EXPECT_EQ(convertCurrencyToDollars("x12"), 0.0);
    EXPECT_EQ(convertCurrencyToDollars(wxString::FromUTF8("€5")), 0.0);
}

TEST_F(CurrencyConversionsTest, ReadsChipCounts)
{
    struct Case
    {
        const char* text;
        const char* number;
    };
    const Case cases[] = {
        {" 1,500", "1500"},   {"T$ 12.50", "12.5"}, {"1 500", "0"}, {"1500 ", "0"},
        {"(3,000)", "3000"},  {"(3,000 chips)", "0"}, // the space before "chips" stays
        {"abc", "0"},         {"", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseChips(c.text), reader(c.number)) << c.text;
}

TEST_F(CurrencyConversionsTest, WritesAmountsWithTheSymbol)
{
    EXPECT_EQ(CurrencyManager::getCurrencyString(1234.5, 2, "$", true), "$1234.50");
    EXPECT_EQ(CurrencyManager::getCurrencyString(5, 0, "kr", false), "5kr");
    EXPECT_EQ(CurrencyManager::getCurrencyString(-3, 2, "$", true), "$-3.00");
    EXPECT_EQ(CurrencyManager::getCurrencyString(2.675, 2, "", true), "2.67"); // the double is below 2.675
    EXPECT_EQ(CurrencyManager::getCurrencyString(0.125, 2, wxString::FromUTF8("€"), false),
              wxString::FromUTF8("0.12€")); // exact ties round to even, as printf does
    EXPECT_EQ(CurrencyManager::getCurrencyString(1e20, 1, "", true), "100000000000000000000.0");
    EXPECT_EQ(CurrencyManager::getCurrencyString(-0.004, 2, "$", true), "$-0.00");
}

TEST_F(CurrencyConversionsTest, ConvertsToDollarsByFixedFactors)
{
    struct Case
    {
        const char* code;
        double amount;
        double dollars;
    };
    const Case cases[] = {
        {"SEK", 100, 100 * 0.08}, {"INR", 80, 80 * 0.0125}, {"CNY", 50, 50 * 0.14}, {"COP", 10000, 10000 * 0.000225},
        {"XSC", 5, 0},            {"PLY", 5, 0},            {"", 5, 0},             {"EUR", 5, 5},
        {"sek", 5, 5}, // codes are exact
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyManager::convertToUsd(c.code, c.amount), c.dollars) << c.code;
    EXPECT_DOUBLE_EQ(CurrencyManager::convertToUsd("SEK", 100), 8.0);
    EXPECT_DOUBLE_EQ(CurrencyManager::convertToUsd("COP", 10000), 2.25);
}

TEST_F(CurrencyConversionsTest, BuildsTheSqlCaseOfTheSameFactors)
{
    EXPECT_EQ(CurrencyManager::convertBlindToUsdSql("c", "a"),
              "(CASE WHEN c='SEK' THEN (a * 0.08) ELSE (CASE WHEN c='INR' THEN (a * 0.0125) ELSE (CASE WHEN c='CNY' "
              "THEN (a * 0.14) ELSE (CASE WHEN c='COP' THEN (a * 0.000225) ELSE (CASE WHEN c='XSC' THEN 0.0 ELSE "
              "(CASE WHEN c='PLY' THEN 0.0 ELSE a END) END) END) END) END) END)");
    // Every placeholder is filled, the expressions go in as they are.
    const wxString sql = CurrencyManager::convertBlindToUsdSql("tt.currency", "(x.amt_bb / 2)");
    EXPECT_EQ(sql.Freq('{'), 0);
    EXPECT_NE(sql.find("WHEN tt.currency='PLY' THEN 0.0 ELSE (x.amt_bb / 2) END"), wxString::npos);
    // The currency is filled first, the amount after it, wherever "{amount}" then stands.
    EXPECT_EQ(CurrencyManager::convertBlindToUsdSql("f('{amount}')", "a"),
              CurrencyManager::convertBlindToUsdSql("f('a')", "a"));
    EXPECT_EQ(CurrencyManager::convertBlindToUsdSql("", "").Freq('{'), 0);
}
