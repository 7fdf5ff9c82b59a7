// The invalid-statistics list against the active database: listed columns checked again
// after a read, the file written with the current expressions or deleted, and the
// database's "validate_stats" request cleared only once the file holds the lists.
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Database/Stats/PgStatFixture.h"
#include "Support/TestSupport.h"

namespace
{
using Invalid = StatManager::st_invalid;

std::string b64(const char* utf8)
{
    // Expressions stand in the file as Base64, so the expected contents are built with the same
    // encoder.
    return PgStatSupport::utf8(vnxBase64Encode(Buffer(wxString::FromUTF8(utf8))));
}
} // namespace

class PgStatInvalid : public PgStatFixture
{
protected:
    void SetUp() override
    {
        PgStatFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The request starts as a row written straight to the table. Later requests go through
        // request(), so that the manager's cached setting and the table agree.
        exec("INSERT INTO settings VALUES ('validate_stats', 'Y')");
        m_stats.addStat("Cash Player", "Hands", "", "", "", "cnt_hands", "", "", 0, 0, StatManager::FLAG_BUILTIN);
    }
    wxString path() const { return Options::getUserDataDirectory() + "/InvalidStatistics.vn4"; }
    std::string validateStats()
    {
        // Reads the table by SQL, past the settings cache, so the tests see what has really
        // reached the database.
        return scalar("SELECT setting_value FROM settings WHERE setting_name = 'validate_stats'");
    }
    // As the cache validation asks for it, through the manager's settings cache.
    void request() { connections().setSetting("Main", "validate_stats", "Y"); }
};

TEST_F(PgStatInvalid, ListedColumnsAreCheckedAgainstTheirNewExpressions)
{
    // addColumn accepts an expression that the server would refuse; the fault comes out only when
    // the column is checked.
    m_stats.addColumn("Cash Player", "broken", "cash_hand_summary.no_such_field", false, "", "", 3,
                      StatManager::FLAG_BUILTIN);
    m_stats.addColumn("Cash Player", "same", "sum(cash_hand_summary.amt_pot)", false, "", "", 5,
                      StatManager::FLAG_BUILTIN);
    Array<Invalid> columns;
    // One entry for each outcome of the recheck. The first column now has a different expression
    // that is valid, the second a different one that still fails, and the third the very text that
    // was listed.
    columns.add(Invalid{"Cash Player", "cnt_hands", "count(cash_hand_summary.gone)"});
    columns.add(Invalid{"Cash Player", "broken", "cash_hand_summary.gone"});
    columns.add(Invalid{"Cash Player", "same", "sum(cash_hand_summary.amt_pot)"});
    m_stats.setInvalidLists(columns, Array<Invalid>());
    // This first write clears the change flag and the request. The flag found set after the
    // recheck was therefore set by the recheck, and the "N" found at the end comes from the second
    // write.
    m_stats.serializeInvalidStats();
    ASSERT_FALSE(m_stats.getInvalidChanged());
    EXPECT_EQ(validateStats(), "N");
    request();

    m_stats.recheckInvalidColumns(m_stats.getBaseSet());
    const Array<Invalid> after = m_stats.getInvalidColumns();
    ASSERT_EQ(after.getCount(), 3);
    // A column that passes keeps its place in the list with an empty expression, so the count
    // stays at three. A failed one keeps the old text. The third is valid SQL, yet its entry stays
    // because the expression has not changed.
    EXPECT_EQ(utf8(after[0].m_expr), "");
    EXPECT_EQ(utf8(after[1].m_expr), "cash_hand_summary.gone");
    EXPECT_EQ(utf8(after[2].m_expr), "sum(cash_hand_summary.amt_pot)");
    EXPECT_TRUE(m_stats.getInvalidChanged());
    EXPECT_TRUE(logged("[StatManager (ERROR)] Invalid column [Cash Player] cnt_hands has different expression.  "
                       "Validating expression"));
    EXPECT_TRUE(logged("[StatManager (ERROR)] New column expression validated (old: count(cash_hand_summary.gone) "
                       "// new: count(cash_hand_summary.id_hand))"));
    EXPECT_TRUE(logged("[StatManager (ERROR)] New column expression failed (old: cash_hand_summary.gone // new: "
                       "cash_hand_summary.no_such_field)"));
    EXPECT_TRUE(logged("[StatManager (ERROR)] Invalid column [Cash Player] same expression: "
                       "sum(cash_hand_summary.amt_pot)"));

    // The file holds the current expressions.
    m_stats.serializeInvalidStats();
    EXPECT_FALSE(m_stats.getInvalidChanged());
    EXPECT_EQ(validateStats(), "N");
    // The first line holds the counts of columns and statistics, then each entry has section, name
    // and encoded expression between tabs. The expressions come from the catalogue, not from the
    // list: the entry emptied by the recheck is written with its present expression, and "broken"
    // with no_such_field instead of the listed "gone".
    EXPECT_EQ(TestSupport::readFile(path()),
              "3, 0\nCash Player\tcnt_hands\t" + b64("count(cash_hand_summary.id_hand)") + "\nCash Player\tbroken\t" +
                  b64("cash_hand_summary.no_such_field") + "\nCash Player\tsame\t" +
                  b64("sum(cash_hand_summary.amt_pot)") + "\n");
    EXPECT_TRUE(logged("[StatManager (ERROR)] 3 total invalid columns, 0 total invalid stats found"));
}

TEST_F(PgStatInvalid, FileGoesOnlyWhenBothListsAreEmpty)
{
    Array<Invalid> stats;
    // The listed text differs from the catalogue's "cnt_hands" on purpose, to show which of the
    // two is written. "Gone" is not in the catalogue, so its expression field is left empty in the
    // file.
    stats.add(Invalid{"Cash Player", "Hands", "cnt_hands + 1"});
    stats.add(Invalid{"Cash Player", "Gone", "x"});
    // Statistic entries alone are written: they are what the next load checks again.
    m_stats.setInvalidLists(Array<Invalid>(), stats);
    m_stats.serializeInvalidStats();
    EXPECT_EQ(TestSupport::readFile(path()),
              "0, 2\nCash Player\tHands\t" + b64("cnt_hands") + "\nCash Player\tGone\t\n");
    EXPECT_EQ(validateStats(), "N");

    // A second manager has no lists of its own, so what it returns was read from the file.
    StatManager reader("Reader");
    reader.readInvalidStats();
    ASSERT_EQ(reader.getInvalidStats().getCount(), 2);
    EXPECT_EQ(utf8(reader.getInvalidStats()[0].m_expr), "cnt_hands");

    // The write above has already set the request to "N". Without a new "Y" the last check would
    // pass even if deleting the file left the request alone.
    request();
    m_stats.setInvalidLists(Array<Invalid>(), Array<Invalid>());
    m_stats.serializeInvalidStats();
    EXPECT_FALSE(wxFileExists(path()));
    EXPECT_FALSE(m_stats.getInvalidChanged());
    EXPECT_EQ(validateStats(), "N");
}

TEST_F(PgStatInvalid, FailedWriteKeepsTheChangeAndTheValidationRequest)
{
    ASSERT_TRUE(wxMkdir(path())); // nothing can be renamed over a folder
    Array<Invalid> columns;
    columns.add(Invalid{"Cash Player", "cnt_hands", "count(cash_hand_summary.gone)"});
    m_stats.setInvalidLists(columns, Array<Invalid>());
    m_stats.serializeInvalidStats();
    // The flag has to survive a failed write, since it records that the lists in memory are not
    // yet in the file.
    EXPECT_TRUE(m_stats.getInvalidChanged());
    // This is still the "Y" that SetUp inserted. If it were cleared here, the database would hold
    // no request and the disk no lists.
    EXPECT_EQ(validateStats(), "Y");
    EXPECT_TRUE(logged("[StatManager (ERROR)] Unable to write to file: " + utf8(path())));
    EXPECT_TRUE(wxDirExists(path()));

    // Once the file can be written, the same call finishes the job.
    ASSERT_TRUE(wxRmdir(path()));
    m_stats.serializeInvalidStats();
    EXPECT_FALSE(m_stats.getInvalidChanged());
    EXPECT_EQ(validateStats(), "N");
    EXPECT_TRUE(wxFileExists(path()));
}
