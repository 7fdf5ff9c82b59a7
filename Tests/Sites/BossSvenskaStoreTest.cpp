// The GTECH G2 client's SQLite store and its "var hand" script text, as the Boss Media
// feeder reads them: each JSON hand record cut into the Svenska line form, the store
// opened read-only and read again only when it has changed, a store that cannot be opened
// or is busy tried again later.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sqlite3.h>
#include <string>
#include <sys/time.h>
#include <vector>

#include <wx/filefn.h>

#include "Sites/Boss/BossHandHistoryFeeder.h"
#include "Support/TestSupport.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
// Yields UTF-8 bytes, so the expectations can compare feeder output with plain literals and print
// it when they fail.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Two seats, a deal with a nested card array, a showdown whose result carries the rake.
const char* const kRecord =
    R"({"id":"1","handId":"t-1","player":[{"name":"Ann","seat":"1"},{"name":"Bob","seat":"2","dealer":"Y"}],)"
    R"("action":[{"type":"HAND_BLINDS","player":"Ann","value":"0.50"},)"
    R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}]},{"type":"ACTION_FOLD","player":"Ann"}],)"
    R"("showDown":{"pot":"1.50","result":[{"player":"Bob","win":"1.50","rake":"0.05"}],"mainpot":"1.50"},)"
    R"("jackpot":null,"date":"13"})";

// Cuts one record through the static parser, with no store or feeder object, so the line form can
// be checked apart from any SQLite handling.
std::string block(const std::string& record)
{
    return utf8(BossHandHistoryFeeder::parseSvenska(wxString::FromUTF8(record)));
}

// The poker client's side of the store.
class ClientStore
{
public:
    // A constructor has no return value for ASSERT_ macros to use, so a failed open is recorded
    // with ADD_FAILURE and the test runs on.
    explicit ClientStore(const wxString& path)
    {
        if (sqlite3_open_v2(path.utf8_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << utf8(path);
    }
    // SQLite refuses to close a connection that has unfinalized statements, which is why add()
    // finalizes its own. Closing also gives up the locks, so the tests end a client's scope before
    // the feeder has to read.
    ~ClientStore() { sqlite3_close(m_db); }
    // The object owns its handle; a copy would close the same connection twice.
    ClientStore(const ClientStore&) = delete;
    ClientStore& operator=(const ClientStore&) = delete;

    void exec(const std::string& sql)
    {
        // SQLite allocates the message on failure and leaves it null on success. It has to go back
        // through sqlite3_free, which accepts null.
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // The record is bound as a parameter, so the quotes in the JSON need no escaping in the SQL
    // text.
    void add(const std::string& record)
    {
        sqlite3_stmt* stmt = nullptr;
        // Leaves add() when the statement cannot be prepared, for instance when the table is
        // missing; stmt is then null and there is nothing to finalize.
        ASSERT_EQ(sqlite3_prepare_v2(m_db, "INSERT INTO hands_data (xml_data) VALUES (?)", -1, &stmt, nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does not
        // depend on how long the string lives.
        sqlite3_bind_text(stmt, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* m_db = nullptr;
};

// A record of its own hand id, the rest as kRecord.
std::string recordOf(const std::string& id)
{
    std::string record = kRecord;
    // Replaces the first "t-1", the value of handId; 3 is the length of that text, and the new id
    // may have any length.
    record.replace(record.find("t-1"), 3, id);
    return record;
}

// The client is a local, so the connection is closed and its lock released by the time this
// returns; the feeder then finds a finished file.
void createStore(const wxString& path, const std::vector<std::string>& records)
{
    ClientStore client(path);
    client.exec("CREATE TABLE hands_data (id INTEGER PRIMARY KEY, xml_data TEXT)");
    for (const std::string& r : records)
        client.add(r);
}

// Moves the file's modification time by whole seconds, so that a change is seen whatever
// the file system's time resolution.
void touch(const wxString& path, int secondsAhead)
{
    // utimes takes the access time first and the modification time second; both get the same value
    // here.
    struct timeval times[2];
    gettimeofday(&times[0], nullptr);
    // Counted from the present moment and not from the file's old time, so call it after the last
    // write: a later write would set the time back to now.
    times[0].tv_sec += secondsAhead;
    times[1] = times[0];
    ASSERT_EQ(utimes(path.fn_str(), times), 0);
}

// Every line the feeder delivers now, without the empty lines the text feeder adds at the
// end of a file.
std::string drain(BossHandHistoryFeeder& feeder)
{
    std::string text;
    wxString line;
    while (feeder.getNextLine(line))
        text += utf8(line) + "\n";
    // Takes off one line end at a time while two stand at the end: "a\n\n\n" becomes "a\n". Empty
    // lines between hands stay.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
        text.pop_back();
    // The loop above stops at a single line end, so text made of empty lines alone is still "\n"
    // here and has to count as nothing.
    if (text == "\n")
        text.clear();
    return text;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}
}

// The record is cut at each "},". What follows the last cut goes behind the site on the first
// line, and what precedes the first cut makes the second. Seats lose their braces, while events
// keep the opening one. The nested card array stays whole on its deal line, and the rake 0.05 of
// the result is repeated at the end of the showdown line.
TEST(BossSvenskaStore, ARecordBecomesOneBlockOfLines)
{
    EXPECT_EQ(block(kRecord),
              R"("site":"GTechG2","jackpot":null,"date":"13"})" "\n"
              R"({"id":"1","handId":"t-1","player":[{"name":"Ann","seat":"1")" "\n"
              R"("name":"Ann","seat":"1")" "\n"
              R"("name":"Bob","seat":"2","dealer":"Y")" "\n"
              R"({"type":"HAND_BLINDS","player":"Ann","value":"0.50")" "\n"
              R"({"type":"HAND_DEAL","player":"Ann","card":[{"link":"12"},{"link":"25"}])" "\n"
              R"({"type":"ACTION_FOLD","player":"Ann")" "\n"
              "HAND_SHOWDOWN\n"
              R"({"player":"Bob","win":"1.50","rake":"0.05")" "\n"
              R"("showDown":{"pot":"1.50","result":[mainpot":"1.50","rake":"0.05"}])" "\n"
              "\n");
}

TEST(BossSvenskaStore, RecordVariants)
{
    struct Case
    {
        const char* what;
        std::string record;
        // Most wanted texts include the line ends around them. The opening line also holds the
        // first seat, so "name":"A" without the leading line end would be found even if the seat
        // had no line of its own.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"an empty seat object ends the seats",
         R"({"id":"1","player":[{"name":"A"},{},{"name":"C"}],"action":[],"x":1},"y":2})",
         {"\n\"name\":\"A\"\n"},
         {"\n\"name\":\"C\"\n"}},
        {"no piece separator: the whole record on the site and the opening line",
         R"({"id":"9","handId":"h"})",
         {"\"site\":\"GTechG2\",{\"id\":\"9\",\"handId\":\"h\"}\n{\"id\":\"9\",\"handId\":\"h\"}\nHAND_SHOWDOWN\n\n"},
         {}},
        {"a showdown that has its own rake gets no second one",
         R"({"id":"1","action":[],"showDown":{"pot":"2","rake":"0.10","result":[{"player":"A","win":"2","rake":"0.05"}],"mainpot":"2"},"z":1})",
         {"\"showDown\":{\"pot\":\"2\",\"rake\":\"0.10\",\"result\":[mainpot\":\"2\"\n"},
         {"\"rake\":\"0.05\"}]\n"}},
        {"a null jackpot takes the object that follows it",
         R"({"id":"1","jackpot":null,"later":{"name":"Ann","amount":"5.00"},"end":1})",
         {"HAND_SHOWDOWN\n\"jackpot\":{\"name\":\"Ann\",\"amount\":\"5.00\"\n"},
         {}},
        {"a result array longer than the events still gives every result",
         R"({"id":"1","action":[{"t":"ACTION_FOLD"}],"showDown":{"result":[{"player":"A","win":"1.00","card":[{"link":"1"},{"link":"2"}]},{"player":"B","win":"0.0","card":[{"link":"3"},{"link":"4"}]}],"mainpot":"1"},"q":1})",
         {"\n{\"t\":\"ACTION_FOLD\"\nHAND_SHOWDOWN\n{\"player\":\"A\",\"win\":\"1.00\",\"card\":[{\"link\":\"1\"},{\"link\":\"2\"}]\n"
          "{\"player\":\"B\",\"win\":\"0.0\",\"card\":[{\"link\":\"3\"},{\"link\":\"4\"}]\n"},
         {}},
        {"a record without any of the keys keeps the fixed lines only",
         R"({"id":"1"},{"other":2})",
         {"\"site\":\"GTechG2\",{\"other\":2}\n{\"id\":\"1\"\nHAND_SHOWDOWN\n\n"},
         {"showDown"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string text = block(c.record);
        for (const std::string& p : c.present)
            EXPECT_THAT(text, HasSubstr(p));
        for (const std::string& a : c.absent)
            EXPECT_THAT(text, Not(HasSubstr(a)));
        // The size is unsigned: with fewer than two characters, size() - 2 would wrap round and
        // substr would throw.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << "each block ends with one empty line";
        EXPECT_NE(text.substr(text.size() - 3, 1), "\n");
    }
    EXPECT_EQ(block(""), "") << "an empty record gives no block";
}

// A store is read whole when it has changed, never written, and left alone while unchanged.
TEST(BossSvenskaStore, AStoreIsReadAgainOnlyAfterAChange)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("hands.db");
    createStore(path, {recordOf("a-1"), recordOf("a-2")});
    // The bytes of the whole file, compared again after the read to show that the feeder changed
    // nothing.
    const std::string before = TestSupport::readFile(path);

    BossHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, true, error)) << utf8(error);
    EXPECT_EQ(feeder.feedMode(), BossHandHistoryFeeder::svenskaStore);
    EXPECT_EQ(feeder.storeFileName(), path);
    // Each block holds one HAND_SHOWDOWN line, so counting these lines counts the hands.
    const std::string first = drain(feeder);
    EXPECT_EQ(count(first, "HAND_SHOWDOWN\n"), 2u);
    EXPECT_THAT(first, HasSubstr("\"handId\":\"a-1\""));
    EXPECT_THAT(first, HasSubstr("\"handId\":\"a-2\""));
    EXPECT_EQ(TestSupport::readFile(path), before) << "the store is only read";
    // SQLite keeps a rollback journal under this name while it writes; a leftover would betray a
    // write transaction.
    EXPECT_FALSE(wxFileExists(path + "-journal"));

    const wxDateTime readAt = feeder.storeFileTime();
    EXPECT_TRUE(feeder.isComplete()) << "an unchanged store has nothing more";
    EXPECT_EQ(feeder.readMoreSvenska(), "") << "an unchanged store is not queried";
    EXPECT_EQ(feeder.storeFileTime(), readAt);

    {
        ClientStore client(path);
        client.add(recordOf("a-3"));
    }
    // The insert may fall within the same clock tick as the first read, so the time is moved
    // clearly past the one the feeder noted. The client must be closed first.
    touch(path, 5);
    EXPECT_FALSE(feeder.isComplete()) << "a changed store still has hands";
    const std::string again = utf8(feeder.readMoreSvenska());
    EXPECT_EQ(count(again, "HAND_SHOWDOWN\n"), 3u) << "every row is fed again";
    EXPECT_THAT(again, HasSubstr("\"handId\":\"a-3\""));
    EXPECT_GT(feeder.storeFileTime(), readAt);
    EXPECT_EQ(feeder.readMoreSvenska(), "");
}

// A file that is no store yet, or one the client holds locked, gives nothing now and is
// read at a later call; a missing store is never created.
TEST(BossSvenskaStore, AStoreThatCannotBeOpenedIsTriedAgain)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("live.db");
    // 2048 bytes without an SQLite header: loadFile still succeeds, and the feeder simply has no
    // lines to give.
    ASSERT_TRUE(TestSupport::writeFile(path, std::string(2048, 'x')));
    BossHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error)) << utf8(error);
    EXPECT_EQ(drain(feeder), "");
    // Because the noted time is still zero, the file counts as unread and the later calls try it
    // again.
    EXPECT_EQ(feeder.storeFileTime(), wxDateTime(static_cast<time_t>(0))) << "the time stays as it was";

    ASSERT_TRUE(wxRemoveFile(path));
    EXPECT_EQ(feeder.readMoreSvenska(), "");
    EXPECT_FALSE(wxFileExists(path)) << "a missing store is not created";

    createStore(path, {recordOf("b-1")});
    {
        ClientStore client(path);
        client.exec("BEGIN EXCLUSIVE");
        // The row is never committed. After the rollback the store holds b-1 alone, so the count
        // of one below also shows that nothing of the open transaction was read.
        client.exec("INSERT INTO hands_data (xml_data) VALUES ('x')");
        EXPECT_EQ(feeder.readMoreSvenska(), "") << "a busy store is left for the next read";
        EXPECT_EQ(feeder.storeFileTime(), wxDateTime(static_cast<time_t>(0)));
        client.exec("ROLLBACK");
    }
    const std::string text = utf8(feeder.readMoreSvenska());
    EXPECT_EQ(count(text, "HAND_SHOWDOWN\n"), 1u);
    EXPECT_THAT(text, HasSubstr("\"handId\":\"b-1\""));
}

// Unlike a file that is no store or is locked, this one opens properly and merely lacks
// hands_data. It gives no lines, yet its time is noted.
TEST(BossSvenskaStore, AStoreWithoutTheHandTableGivesNoRows)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("other.db");
    {
        ClientStore client(path);
        client.exec("CREATE TABLE settings (k TEXT)");
    }
    BossHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error)) << utf8(error);
    EXPECT_EQ(drain(feeder), "");
    EXPECT_GT(feeder.storeFileTime(), wxDateTime(static_cast<time_t>(0))) << "read, so not read again unchanged";
}

// A script text is one record; what is appended afterwards is plain text.
TEST(BossSvenskaStore, AScriptTextIsOneRecordThenPlainText)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("hand.js");
    ASSERT_TRUE(TestSupport::writeFile(path, std::string("var hand = ") + kRecord + ";\n"));
    BossHandHistoryFeeder feeder;
    wxString error;
    ASSERT_TRUE(feeder.loadFile(path, false, error)) << utf8(error);
    const std::string first = drain(feeder);
    EXPECT_EQ(feeder.feedMode(), BossHandHistoryFeeder::plainText);
    EXPECT_EQ(count(first, "HAND_SHOWDOWN\n"), 1u);
    EXPECT_THAT(first, HasSubstr("\"site\":\"GTechG2\",\"jackpot\":null,\"date\":\"13\"};\n"));
    EXPECT_THAT(first, HasSubstr("\nvar hand = {\"id\":\"1\""));
    // drain() has cut the empty lines at the end, so the search normally finds nothing and returns
    // npos, which is greater than any position. An empty line inside the hand would be found
    // earlier and fail.
    EXPECT_GT(first.find("\n\n"), first.find("HAND_SHOWDOWN")) << "the script's line end splits no hand";

    // Appending leaves the bytes already read in place, so the next drain has to return the new
    // line alone, without giving the record a second time.
    FILE* fp = fopen(path.fn_str(), "ab");
    ASSERT_NE(fp, nullptr);
    fputs("appended line\n", fp);
    fclose(fp);
    EXPECT_EQ(drain(feeder), "appended line\n");
}
