/*
 * Supplies one open connection for each test, together with helpers that insert players and hands
 * by plain SQL and turn stored values into comparable text. The suite step starts the writer
 * fixture and then the toolkit; each SetUp runs the base, registers the rich-text handler and
 * takes the connection. TearDown goes the other way. A derived fixture calls this SetUp first and
 * goes on only if it neither skipped nor failed.
 */
#pragma once

// The tracker database "Main" of the test server, loaded from the shipped schema, with a
// few hands and players written directly, for the notes and tags tests. The toolkit is
// started too: notes are rich-text documents.
#include <string>

#include "Database/ConnectionManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Support/GuiFixture.h"

class PgNotesFixture : public ImportWriterFixture
{
public:
    // googletest calls just the most derived version of this static function, so both fixtures
    // have to be started by name.
    static void SetUpTestSuite()
    {
        ImportWriterFixture::SetUpTestSuite();
        GuiFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::registerXmlHandler();
        wxString error;
        m_connection = manager().getConnectionWait("Main", error, "PgNotes", true);
        ASSERT_TRUE(m_connection) << utf8(error);
    }
    void TearDown() override
    {
        // The connection is let go before the base takes down what it was obtained from.
        m_connection.release();
        ImportWriterFixture::TearDown();
    }

    SmartPointer<Connection>& connection() { return m_connection; }

    // The caller picks the id, and the tests rely on it to predict the next one. The search column
    // holds the name in lower case, as the lookups ignore case.
    void addPlayer(int id, int site, const std::string& name)
    {
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search) VALUES (" + std::to_string(id) +
             ", " + std::to_string(site) + ", " + literal(name) + ", lower(" + literal(name) + "))");
    }
    void addHand(int id, int site, const std::string& handNo, bool tournament)
    {
        // Cash and tournament hands live in separate tables, so one id and number can be added
        // once as each kind.
        if (tournament)
            exec("INSERT INTO tourney_hand_summary (id_hand, id_gametype, id_site, id_tourney, id_blinds, id_table, "
                 "hand_no, date_played, date_imported, amt_pot, id_win_hand, id_win_hand_lo, id_winner, "
                 "id_winner_lo, button) VALUES (" +
                 std::to_string(id) + ", 1, " + std::to_string(site) + ", 1, 1, 1, " + literal(handNo) +
                 ", now(), now(), 0, 0, 0, 0, 0, 1)");
        else
            exec("INSERT INTO cash_hand_summary (id_hand, id_gametype, id_site, id_limit, id_table, hand_no, "
                 "date_played, date_imported, button) VALUES (" +
                 std::to_string(id) + ", 1, " + std::to_string(site) + ", 1, 1, " + literal(handNo) +
                 ", now(), now(), 1)");
    }
    // A text as an SQL literal.
    static std::string literal(const std::string& text)
    {
        // In an E string the backslash is an escape character whatever the server's settings, so
        // quote and backslash each get one in front: a'b\c becomes E'a\'b\\c'.
        std::string out = "E'";
        for (char c : text)
        {
            if (c == '\'' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "'";
    }
    static std::string text(const wxString& s) { return utf8(s); }
    // A stored note as the plain text the user reads.
    static std::string plain(const wxString& note)
    {
        // The lists of automatic and API notes are empty, so the result holds the stored note
        // alone.
        return utf8(Notes::notesToText(note, Array<AutoNote>(), Array<ApiNote>()));
    }

private:
    SmartPointer<Connection> m_connection;
};
