// The currency manager of the running program: its start-up with the definitions of
// "Currencies.cfg" (or the built-ins), the currency signs it fills, the rules of its rate
// store and the rate file "RateInfo.dat" kept from one run to the next.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wfstream.h>

#include "Core/Serialize.h"
#include "Core/StringFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/LogCapture.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Support/TestSupport.h"

namespace
{
// Takes the program-wide currency manager through whole life cycles: init() reads the definition
// and rate files from the configuration folder, the test asks for or adds rates, and shutdown()
// writes the rates back. The manager and its signs are static and outlive a test, so the fixture's
// TearDown resets them for the next one. A test that needs a file writes it before init(), which
// is when it is read. Outcomes are seen in return values, in the files on disk and in the captured
// log.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// Returns the static instance by reference, so rates and definitions set through it stay until a
// shutdown and a new start replace them.
CurrencyManager& manager()
{
    return CurrencyManager::m_inst;
}

// Takes the date with the year first and reorders it for wxDateTime, which wants day, month, year.
// The default of noon keeps a date well clear of midnight when a test cares about the day alone.
wxDateTime day(int year, wxDateTime::Month month, int dayOfMonth, int hour = 12, int minute = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dayOfMonth), month, year,
                      static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
}

// The value is what one unit of `from` is worth in `to`: with EUR to USD at 1.1, one euro gives
// 1.1 dollars. The reverse pair needs a rate of its own.
CurrencyManager::rate_info rate(const wxDateTime& date, const char* from, const char* to, double value)
{
    CurrencyManager::rate_info info;
    info.date = date;
    info.from = from;
    info.to = to;
    info.rate = value;
    return info;
}

// The comma goes in front of each entry but the first, so an empty list gives "" and the order of
// the list shows in the text.
std::string joined(const Array<wxString>& list)
{
    std::string out;
    for (int i = 0; i < list.getCount(); ++i)
        out += (i ? "," : "") + utf8(list[i]);
    return out;
}
} // namespace

// Each test has a configuration folder of its own and starts the manager in it, as the
// splash worker does; afterwards the manager is started once more without files, so the
// next test finds the built-ins and no rates.
class CurrencyManagerTest : public ::testing::Test
{
protected:
    // Capturing starts before init() so that messages of the start-up are recorded. The manager is
    // not started here, which leaves the test time to put its files in place.
    void SetUp() override { m_log = std::make_unique<LogCapture>(); }

    // The order matters: shutdown() can write RateInfo.dat, so the files are deleted after it, and
    // the fresh start comes after the deletion so that it finds neither definitions nor rates.
    void TearDown() override
    {
        manager().shutdown();
        for (const char* name : {"Currencies.cfg", "RateInfo.dat"})
            if (wxFileExists(configFile(name)))
                wxRemoveFile(configFile(name));
        manager().init();
        manager().shutdown();
        // Released last, so the messages of the extra start and stop still go to this test's
        // capture.
        m_log.reset();
    }

    static wxString configFile(const char* name) { return Options::getConfigDirectory() + "/" + name; }

    // A failed ASSERT leaves this helper but not the test that called it: the test is marked as
    // failed and runs on.
    static void writeConfig(const char* name, const std::string& bytes)
    {
        ASSERT_TRUE(TestSupport::writeFile(configFile(name), bytes));
    }

    // Counts lines, not occurrences, by a case-sensitive substring search. The lines are held in a
    // local so that both iterators belong to the same vector.
    int count(const std::string& text) const
    {
        const std::vector<std::string> lines = m_log->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    bool logged(const std::string& text) const { return count(text) > 0; }

    std::unique_ptr<LogCapture> m_log;
};

// An earlier test's start may have filled the static signs, so the euro and pound signs are
// emptied by hand to get back to the state before a first start.
TEST_F(CurrencyManagerTest, StartUpFillsTheSignsSoEuroTextsRead)
{
    // Before the start nothing is filled in: a euro amount reads as 0.
    CurrencyManager::sm_eur.clear();
    CurrencyManager::sm_gbp.clear();
    EXPECT_EQ(convertCurrencyToDollars(wxString::FromUTF8("€5")), 0.0);
    // Written by earlier versions and never read again.
    writeConfig("Rates.dat", "old rates");

    manager().init();
    EXPECT_FALSE(wxFileExists(configFile("Rates.dat")));
    EXPECT_EQ(utf8(CurrencyManager::sm_cny), "¥");
    EXPECT_EQ(utf8(CurrencyManager::sm_eur), "€");
    EXPECT_EQ(utf8(CurrencyManager::sm_gbp), "£");
    EXPECT_EQ(utf8(CurrencyManager::sm_inr), "₹");
    EXPECT_EQ(utf8(CurrencyManager::sm_sek), "kr");
    EXPECT_EQ(utf8(CurrencyManager::sm_tug), "₮");
    // The sign is dropped and the number comes back unconverted: with no rates stored, €5 gives 5.
    // The expected value goes through wxGetAsDouble, so exact equality is fair.
    EXPECT_EQ(convertCurrencyToDollars(wxString::FromUTF8("€5")), wxGetAsDouble("5", 0.0));
    // The thousands comma is dropped along with the sign, leaving 1234.50.
    EXPECT_EQ(convertCurrencyToDollars(wxString::FromUTF8("£1,234.50")), wxGetAsDouble("1234.50", 0.0));
    EXPECT_EQ(utf8(manager().getGlobalCurrency()), "USD");
    EXPECT_EQ(utf8(manager().getGlobalCurrencySymbol()), "$");
}

TEST_F(CurrencyManagerTest, DefinitionsComeFromTheFileOrTheBuiltIns)
{
    // Each row is one start-up with its own file text. Entries are numbered from Currency1, and
    // reading stops at the first missing number: with Currency2 absent, GBP at Currency3 is not
    // loaded and its symbol is "".
    const struct
    {
        const char* what;
        const char* file; // null: no file at all
        // The codes in the order of the definitions. PLY and XSC have symbols without being listed
        // here, and PLY stays off the list even in the row whose file defines it.
        const char* list;
        std::vector<std::pair<const char*, const char*>> symbols; // code, expected getSymbol
    } cases[] = {
        {"no file", nullptr, "USD,EUR,GBP,INR,CNY", {{"USD", "$"}, {"EUR", "€"}, {"PLY", "P"}, {"XSC", "SC"}}},
        {"an empty file", "", "USD,EUR,GBP,INR,CNY", {{"GBP", "£"}}},
        {"a gap ends the list",
         "[Currencies]\nCurrency1.currency=EUR\nCurrency1.symbol=€\nCurrency3.currency=GBP\nCurrency3.symbol=£\n",
         "EUR",
         {{"EUR", "€"}, {"GBP", ""}, {"USD", ""}, {"PLY", "P"}}},
        {"SEK only",
         "[Currencies]\nCurrency1.currency=SEK\nCurrency1.symbol=kr\nCurrency1.grouping=3\n"
         "Currency1.sign_precedes=0\n",
         "SEK",
         {{"SEK", "kr"}, {"USD", ""}, {"XSC", "SC"}}},
        {"a file defining PLY wins over the appended one",
         "[Currencies]\nCurrency1.currency=USD\nCurrency1.symbol=$\nCurrency2.currency=PLY\nCurrency2.symbol=Pts\n",
         "USD",
         {{"PLY", "Pts"}}},
        {"an empty symbol gives the code",
         "[Currencies]\nCurrency1.currency=CHF\nCurrency1.grouping=x\n", "CHF", {{"CHF", "CHF"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the file of the row before, so that a row without a file really starts without
        // one, wherever it stands in the table.
        if (wxFileExists(configFile("Currencies.cfg")))
            wxRemoveFile(configFile("Currencies.cfg"));
        // Tests the pointer, not the text: "" still writes an empty file, which is a different
        // case from no file although both lead to the built-ins.
        if (c.file)
            writeConfig("Currencies.cfg", c.file);
        manager().init();
        EXPECT_EQ(joined(manager().getCurrencyList()), c.list);
        for (const auto& [code, symbol] : c.symbols)
            EXPECT_EQ(utf8(CurrencyManager::getSymbol(code)), symbol) << code;
        // The fixed mappings do not depend on the definitions.
        EXPECT_EQ(utf8(CurrencyManager::getCurrencyFromSymbol("$")), "USD");
        EXPECT_EQ(utf8(CurrencyManager::getCurrencyFromSymbol("kr")), "SEK");
        manager().shutdown();
    }
}

// Copies the definitions of the source tree into the test's own folder, so the manager works on
// the copy.
TEST_F(CurrencyManagerTest, ShippedDefinitionsLoad)
{
    const std::string shipped = TestSupport::readFile(VN_SOURCE_DIR "/Data/Config/Currencies.cfg");
    // An empty text would start the built-ins instead, and the list check below would then fail
    // for a misleading reason.
    ASSERT_FALSE(shipped.empty());
    writeConfig("Currencies.cfg", shipped);
    manager().init();
    EXPECT_EQ(joined(manager().getCurrencyList()), "USD,EUR,GBP,INR,CNY,CAD,SEK");
    EXPECT_EQ(utf8(CurrencyManager::getSymbol("EUR")), "€");
    EXPECT_EQ(utf8(CurrencyManager::getSymbol("INR")), "₹");
    EXPECT_EQ(utf8(CurrencyManager::getCurrencyFromLimit(wxString::FromUTF8("¥1/¥2"))), "CNY");
    // "C$" has to be recognised before the plain "$" inside it, which stands for USD.
    EXPECT_EQ(utf8(CurrencyManager::getCurrencyFromLimit("C$0.10/C$0.25")), "CAD");
    EXPECT_EQ(utf8(CurrencyManager::getSymbol("PLY")), "P");
}

// ZZZ is not defined, and "usd" differs from the defined code in case alone. Taking either would
// show in the exact comparison with "USD".
TEST_F(CurrencyManagerTest, UnknownGlobalCurrencyChangesNothing)
{
    manager().init();
    manager().setGlobalCurrency("ZZZ");
    manager().setGlobalCurrency("usd");
    EXPECT_EQ(utf8(manager().getGlobalCurrency()), "USD");
    EXPECT_EQ(utf8(manager().getGlobalCurrencySymbol()), "$");
}

// Two rates are stored, both for Monday, so a Tuesday row can be answered by the fixed rules
// alone. The pair 0.9 and 1.1 are not inverses (1 / 0.9 is about 1.11), which would expose a
// lookup that turns a rate round instead of reading its own entry.
TEST_F(CurrencyManagerTest, RateRules)
{
    manager().init();
    const wxDateTime monday = day(2024, wxDateTime::Jan, 29, 10);
    EXPECT_TRUE(manager().rateAdd(rate(monday, "USD", "EUR", 0.9)));
    EXPECT_TRUE(manager().rateAdd(rate(monday, "EUR", "USD", 1.1)));

    // Midnight, one minute after the 23:59 of the same-day row: the two rows together pin the
    // border between days.
    const wxDateTime tuesday = day(2024, wxDateTime::Jan, 30, 0, 0);
    const struct
    {
        const char* what;
        wxDateTime date;
        const char* from;
        const char* to;
        // A missing rate is -1, and the fixed StarsCoin factor is multiplied in regardless: XSC to
        // EUR without USD to EUR gives 0.01 * -1 = -0.01. Callers therefore cannot recognise a
        // missing rate by comparing with -1.
        double rate;
        // Kept apart from the rate because 0 is a valid answer: play money exists as a rate and is
        // worth nothing.
        bool exists;
    } cases[] = {
        {"same currency, nothing stored", tuesday, "GBP", "GBP", 1.0, true},
        {"play money to itself", tuesday, "PLY", "PLY", 1.0, true},
        {"two empty codes", tuesday, "", "", 1.0, true},
        {"play money is worth nothing", tuesday, "PLY", "USD", 0.0, true},
        {"nothing is worth play money", tuesday, "EUR", "PLY", 0.0, true},
        {"stored rate", monday, "USD", "EUR", 0.9, true},
        {"the other direction is its own rate", monday, "EUR", "USD", 1.1, true},
        {"any time of the same day", day(2024, wxDateTime::Jan, 29, 23, 59), "USD", "EUR", 0.9, true},
        {"no fallback to the day before", tuesday, "USD", "EUR", -1.0, false},
        {"StarsCoin to dollars on any day", tuesday, "XSC", "USD", 0.01, true},
        {"dollars to StarsCoin", tuesday, "USD", "XSC", 100.0, true},
        {"StarsCoin to euros through the dollar", monday, "XSC", "EUR", 0.9 * 0.01, true},
        {"euros to StarsCoin through the dollar", monday, "EUR", "XSC", 1.1 * 100.0, true},
        {"StarsCoin without the dollar leg", tuesday, "XSC", "EUR", -0.01, false},
        {"an empty target", monday, "USD", "", 0.0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Compares within a few units in the last place, since products such as 0.9 * 0.01 may be
        // rounded differently depending on how they are computed.
        EXPECT_DOUBLE_EQ(manager().getRate(c.date, c.from, c.to), c.rate);
        EXPECT_EQ(manager().rateExists(c.date, c.from, c.to), c.exists);
    }
    // The empty target counts as existing with rate 0, yet getRate still logs it; the gap after
    // "To:" is the empty code.
    EXPECT_TRUE(logged("[CurrencyManager] (Error) getRate: From: USD, To: , Date: 2024-01-29"));
    EXPECT_TRUE(logged("[CurrencyManager] (Error) getRate: From: USD, To: EUR, Date: 2024-01-30"));

    // Against the global currency.
    EXPECT_TRUE(manager().hasRate(monday, "EUR"));
    // The short form goes from the given currency to the global one, USD here, so it finds 1.1 and
    // not the 0.9 of the other direction.
    EXPECT_DOUBLE_EQ(manager().getRate(monday, "EUR"), 1.1);
    EXPECT_FALSE(manager().hasRate(tuesday, "EUR"));
    // No rate is stored for Tuesday, but the global currency against itself needs none.
    EXPECT_TRUE(manager().hasRate(tuesday, "USD"));
}

// The result of rateAdd tells whether an entry was added. False covers two cases: a rate of the
// same day and pair was overwritten, or the rate was refused because both currencies are the same.
TEST_F(CurrencyManagerTest, RateAddKeepsOnePerDayAndPair)
{
    manager().init();
    const wxDateTime morning = day(2024, wxDateTime::Mar, 5, 8);
    EXPECT_TRUE(manager().rateAdd(rate(morning, "USD", "GBP", 0.8)));
    EXPECT_FALSE(manager().rateAdd(rate(day(2024, wxDateTime::Mar, 5, 20), "USD", "GBP", 0.75)));
    // The later rate of the day took over the existing slot 0: the value is now 0.75 and no second
    // entry was made.
    EXPECT_EQ(manager().rateIndex(morning, "USD", "GBP"), 0);
    EXPECT_DOUBLE_EQ(manager().getRate(morning, "USD", "GBP"), 0.75);
    EXPECT_TRUE(manager().rateAdd(rate(day(2024, wxDateTime::Mar, 6), "USD", "GBP", 0.7)));
    EXPECT_EQ(manager().rateIndex(day(2024, wxDateTime::Mar, 6), "USD", "GBP"), 1);

    // Refused and not stored, hence the index of -1 below; a currency against itself is 1 by rule.
    EXPECT_FALSE(manager().rateAdd(rate(morning, "EUR", "EUR", 2.0)));
    EXPECT_EQ(manager().rateIndex(morning, "EUR", "EUR"), -1);
}

TEST_F(CurrencyManagerTest, RateFileRoundTripsByteForByte)
{
    manager().init();
    // Makes sure that the file read further down was written by this test's shutdown.
    ASSERT_FALSE(wxFileExists(configFile("RateInfo.dat")));
    manager().rateAdd(rate(day(2024, wxDateTime::Jan, 31), "USD", "EUR", 0.92));
    manager().rateAdd(rate(day(2024, wxDateTime::Jan, 31), "USD", "GBP", 0.79));
    manager().rateAdd(rate(day(2024, wxDateTime::Feb, 1), "EUR", "USD", 1.087));
    manager().shutdown();
    const std::string first = TestSupport::readFile(configFile("RateInfo.dat"));
    ASSERT_FALSE(first.empty());
    // Saving goes through a file beside the real one, and a successful save must not leave it
    // behind.
    EXPECT_FALSE(wxFileExists(configFile("RateInfo.dat.tmp")));

    manager().init();
    // Asked at 3:00 and 22:00 while the rates were stored at noon: matching by day still holds
    // after a reload.
    EXPECT_DOUBLE_EQ(manager().getRate(day(2024, wxDateTime::Jan, 31, 3), "USD", "GBP"), 0.79);
    EXPECT_DOUBLE_EQ(manager().getRate(day(2024, wxDateTime::Feb, 1, 22), "EUR", "USD"), 1.087);
    // The rate added third is still at index 2, so the file keeps the order of adding.
    EXPECT_EQ(manager().rateIndex(day(2024, wxDateTime::Feb, 1), "EUR", "USD"), 2);
    manager().shutdown();
    EXPECT_EQ(TestSupport::readFile(configFile("RateInfo.dat")), first);

    // A second shutdown saves nothing.
    ASSERT_TRUE(wxRemoveFile(configFile("RateInfo.dat")));
    manager().shutdown();
    EXPECT_FALSE(wxFileExists(configFile("RateInfo.dat")));
}

// The file is complete and holds a good rate, but carries 4000 where the damaged-file test below
// writes 4001. It is skipped for its version, not for its content, so no exception is logged.
TEST_F(CurrencyManagerTest, OlderRateFileLoadsNothingAndStays)
{
    {
        // The inner block closes the serializer and then the stream, so the bytes are on disk
        // before they are read back.
        wxFileOutputStream file(configFile("RateInfo.dat"));
        wxSerialize out(file, 4000, "VN4.RateInfo");
        out.WriteDateTime(day(2024, wxDateTime::Jan, 31));
        out.WriteInt(1);
        out.WriteDateTime(day(2024, wxDateTime::Jan, 31));
        out.WriteString("USD");
        out.WriteString("EUR");
        out.WriteDouble(0.92);
    }
    const std::string older = TestSupport::readFile(configFile("RateInfo.dat"));
    manager().init();
    EXPECT_EQ(manager().rateIndex(day(2024, wxDateTime::Jan, 31), "USD", "EUR"), -1);
    // Checked while the manager still runs, so it speaks for init() alone and not for what a later
    // shutdown writes.
    EXPECT_EQ(TestSupport::readFile(configFile("RateInfo.dat")), older);
    EXPECT_FALSE(logged("Exception Reading Rates"));
}

TEST_F(CurrencyManagerTest, DamagedRateFileIsLoggedAndDeleted)
{
    const struct
    {
        const char* what;
        // Empty bytes mean that the loop builds the file itself with wxSerialize.
        std::string bytes;
    } cases[] = {
        {"not a rate file", "this is not a rate file at all"},
        {"an item of the wrong kind", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty())
        {
            wxFileOutputStream file(configFile("RateInfo.dat"));
            wxSerialize out(file, 4001, "VN4.RateInfo");
            out.WriteDateTime(day(2024, wxDateTime::Jan, 31));
            // Announces two rates. The first is whole, and the second begins with a string where a
            // date belongs, so reading fails after one good rate.
            out.WriteInt(2);
            out.WriteDateTime(day(2024, wxDateTime::Jan, 31));
            out.WriteString("USD");
            out.WriteString("EUR");
            out.WriteDouble(0.92);
            out.WriteString("not a date");
        }
        else
            writeConfig("RateInfo.dat", c.bytes);
        // The capture spans the whole test, so messages of earlier rows are still in it and just
        // the increase is checked.
        const int before = count("[CurrencyManager] Exception Reading Rates");
        manager().init();
        EXPECT_EQ(count("[CurrencyManager] Exception Reading Rates"), before + 1);
        EXPECT_FALSE(wxFileExists(configFile("RateInfo.dat")));
        // The good rate read before the damage is dropped as well, unlike with a file that is
        // merely cut short.
        EXPECT_EQ(manager().rateIndex(day(2024, wxDateTime::Jan, 31), "USD", "EUR"), -1);
        manager().shutdown();
        // Clears whatever the shutdown may have written, so the next row starts without a rate
        // file. The result is ignored because there may be none.
        wxRemoveFile(configFile("RateInfo.dat"));
        ASSERT_FALSE(wxFileExists(configFile("RateInfo.dat.tmp")));
    }
}

TEST_F(CurrencyManagerTest, RateFileCutShortKeepsTheRatesBeforeTheCut)
{
    manager().init();
    manager().rateAdd(rate(day(2024, wxDateTime::Jan, 31), "USD", "EUR", 0.92));
    manager().rateAdd(rate(day(2024, wxDateTime::Feb, 1), "USD", "EUR", 0.93));
    manager().shutdown();
    std::string bytes = TestSupport::readFile(configFile("RateInfo.dat"));
    // Guards the subtraction below: size() is unsigned and would wrap round for fewer than 4
    // bytes.
    ASSERT_GT(bytes.size(), 8u);
    bytes.resize(bytes.size() - 4); // into the last rate's value
    writeConfig("RateInfo.dat", bytes);

    manager().init();
    EXPECT_DOUBLE_EQ(manager().getRate(day(2024, wxDateTime::Jan, 31), "USD", "EUR"), 0.92);
    // The rate that lost part of its value is dropped whole, while the one before it stays and the
    // file is not deleted.
    EXPECT_EQ(manager().rateIndex(day(2024, wxDateTime::Feb, 1), "USD", "EUR"), -1);
    EXPECT_TRUE(wxFileExists(configFile("RateInfo.dat")));
}

TEST_F(CurrencyManagerTest, FailedSaveKeepsTheLastGoodFile)
{
    manager().init();
    manager().rateAdd(rate(day(2024, wxDateTime::Jan, 31), "USD", "EUR", 0.92));
    // Saves without a shutdown, so the manager keeps running with its rates in memory.
    manager().saveRateInfo();
    const std::string good = TestSupport::readFile(configFile("RateInfo.dat"));
    ASSERT_FALSE(good.empty());

    // The file beside it cannot be written: a folder stands in its place.
    ASSERT_TRUE(wxMkdir(configFile("RateInfo.dat.tmp")));
    manager().rateAdd(rate(day(2024, wxDateTime::Feb, 1), "USD", "EUR", 0.93));
    manager().saveRateInfo();
    EXPECT_EQ(TestSupport::readFile(configFile("RateInfo.dat")), good);
    EXPECT_TRUE(logged("[CurrencyManager] (Error) Unable to save the exchange rates"));
    // The folder has to go before the next save can create its file there.
    ASSERT_TRUE(wxRmdir(configFile("RateInfo.dat.tmp")));

    // A reload of a first run's file (no update yet) still reads.
    manager().saveRateInfo();
    manager().shutdown();
    manager().init();
    // This rate was added while saving failed. It stayed in memory and reached the file with the
    // next save that worked.
    EXPECT_DOUBLE_EQ(manager().getRate(day(2024, wxDateTime::Feb, 1), "USD", "EUR"), 0.93);
}
