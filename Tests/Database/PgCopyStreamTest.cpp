// COPY data converted and sent piece by piece: rows longer than a piece, characters of
// every UTF-8 length across the piece ends, and a code point UTF-8 cannot carry, through
// both the synchronous and the asynchronous form.

#include <string>

#include <gtest/gtest.h>

#include "Database/PostgresConnection.h"
#include "Support/PgFixture.h"

namespace
{
class PgCopyStream : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("DROP TABLE IF EXISTS streamed");
        exec("CREATE TABLE streamed (id integer PRIMARY KEY, body text)");
        wxString error;
        ASSERT_TRUE(m_db.connect(databaseName(), host(), port(), user(), password(), error)) << error;
    }
    PostgresConnection m_db;
};

TEST_F(PgCopyStream, EveryCharacterArrivesAsWrittenWhateverThePieceEnds)
{
    // One, two, three and four UTF-8 bytes, repeated past several pieces, with one row of
    // 100,000 characters and many short ones.
    const wxString unit = wxString::FromUTF8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1");
    wxString longBody;
    for (int i = 0; i < 25000; ++i)
        longBody += unit;
    for (bool async : {false, true})
    {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        exec("TRUNCATE streamed");
        wxString data = "1\t" + longBody + "\n";
        for (int row = 2; row <= 3000; ++row)
            data += wxString::Format("%d\t", row) + unit + wxString::Format("%d\n", row);
        wxString error;
        if (async)
        {
            m_db.executeCopyNoResults("COPY streamed FROM STDIN", data);
            bool done = false;
            while (!done)
                ASSERT_TRUE(m_db.checkResults(done, error, true)) << error.utf8_string();
        }
        else
            ASSERT_TRUE(m_db.executeCopy("COPY streamed FROM STDIN", data, error, nullptr)) << error.utf8_string();
        EXPECT_EQ(scalar("SELECT count(*) FROM streamed"), "3000");
        EXPECT_EQ(scalar("SELECT length(body) FROM streamed WHERE id = 1"), "100000");
        EXPECT_EQ(scalar("SELECT body = repeat(E'a\\u00e9\\u20ac\\U0001F0A1', 25000) FROM streamed WHERE id = 1"),
                  "t");
        EXPECT_EQ(scalar("SELECT body FROM streamed WHERE id = 2999"), std::string(unit.utf8_str()) + "2999");
    }
}

TEST_F(PgCopyStream, ALoneSurrogateIsStoredAsTheReplacementCharacter)
{
    // Text that UTF-8 cannot carry is not the whole data lost: the row goes in, marked.
    wxString data = "1\tbefore";
    data += wxUniChar(0xD800);
    data += "after\n2\tnext\n";
    wxString error;
    ASSERT_TRUE(m_db.executeCopy("COPY streamed FROM STDIN", data, error, nullptr)) << error.utf8_string();
    EXPECT_EQ(scalar("SELECT body FROM streamed WHERE id = 1"), "before\xEF\xBF\xBD" "after");
    EXPECT_EQ(scalar("SELECT body FROM streamed WHERE id = 2"), "next");
}
} // namespace
