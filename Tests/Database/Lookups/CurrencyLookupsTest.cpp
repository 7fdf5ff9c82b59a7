// The currency manager's lookups between codes, symbols and limit names over its
// built-in definitions.
#include <gtest/gtest.h>

#include "Database/Lookups/CurrencyManager.h"

namespace
{
// Checks the static lookups from code to symbol, from symbol to code, and from a limit name to
// either. The signs they compare with are static members shared by the whole process. GoogleTest
// builds a new fixture object for each test, so the constructor refills these four signs before
// every body, even after a test has cleared one.
class CurrencyLookupsTest : public ::testing::Test
{
protected:
    CurrencyLookupsTest()
    {
        CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
        CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
        CurrencyManager::sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
        CurrencyManager::sm_cny = wxString::FromUTF8("\xC2\xA5");
    }
};
}

TEST_F(CurrencyLookupsTest, CodesAndSymbols)
{
    EXPECT_EQ("USD", CurrencyManager::getCurrencyFromCurrency("USD"));
    EXPECT_EQ("XSC", CurrencyManager::getCurrencyFromCurrency("XSC"));
    EXPECT_EQ("", CurrencyManager::getCurrencyFromCurrency("usd"));
    // CAD is unknown to this lookup, although the symbol "C$" leads to it below.
    EXPECT_EQ("", CurrencyManager::getCurrencyFromCurrency("CAD"));

    EXPECT_EQ("$", CurrencyManager::getSymbol("USD"));
    EXPECT_EQ(wxString::FromUTF8("\xE2\x82\xAC"), CurrencyManager::getSymbol("EUR"));
    EXPECT_EQ("P", CurrencyManager::getSymbol("PLY"));
    EXPECT_EQ("SC", CurrencyManager::getSymbol("XSC"));
    // The two directions are not mirror images: "kr" gives SEK, but SEK gives no symbol.
    EXPECT_EQ("", CurrencyManager::getSymbol("SEK"));
    EXPECT_EQ("", CurrencyManager::getSymbol(""));

    EXPECT_EQ("USD", CurrencyManager::getCurrencyFromSymbol("$"));
    EXPECT_EQ("CAD", CurrencyManager::getCurrencyFromSymbol("C$"));
    EXPECT_EQ("SEK", CurrencyManager::getCurrencyFromSymbol("kr"));
    EXPECT_EQ("GBP", CurrencyManager::getCurrencyFromSymbol(wxString::FromUTF8("\xC2\xA3")));
    EXPECT_EQ("PLY", CurrencyManager::getCurrencyFromSymbol("P"));
    EXPECT_EQ("", CurrencyManager::getCurrencyFromSymbol("Q"));
    EXPECT_EQ("", CurrencyManager::getCurrencyFromSymbol(""));
}

TEST_F(CurrencyLookupsTest, LimitNames)
{
    EXPECT_EQ("$", CurrencyManager::getSymbolFromLimit("$0.25/$0.50"));
    EXPECT_EQ("", CurrencyManager::getSymbolFromLimit("10/20"));
    EXPECT_EQ("USD", CurrencyManager::getSymbolFromLimit(" USD 5/10"));
    // Without a digit to end the symbol, the whole text comes back, trimmed.
    EXPECT_EQ("NL", CurrencyManager::getSymbolFromLimit(" NL "));

    // The literal is split after each sign because a hex escape takes in every hex digit that
    // follows, so the "1" would become part of it.
    EXPECT_EQ("EUR", CurrencyManager::getCurrencyFromLimit(wxString::FromUTF8("\xE2\x82\xAC" "1/\xE2\x82\xAC" "2")));
    EXPECT_EQ("USD", CurrencyManager::getCurrencyFromLimit("USD 5/10"));
    // "C$" has to be matched as a whole; its "$" alone would give USD.
    EXPECT_EQ("CAD", CurrencyManager::getCurrencyFromLimit("C$0.10 NL"));
    EXPECT_EQ("", CurrencyManager::getCurrencyFromLimit("5/10"));
}

TEST_F(CurrencyLookupsTest, SignsNotYetFilledMatchNothing)
{
    // Before the manager's start-up fills the signs, an empty symbol must not be taken
    // for the euro's.
    CurrencyManager::sm_eur.clear();
    EXPECT_EQ("", CurrencyManager::getCurrencyFromSymbol(""));
    // With its sign empty, the euro is shown by its code instead.
    EXPECT_EQ("EUR", CurrencyManager::getSymbol("EUR"));
}
