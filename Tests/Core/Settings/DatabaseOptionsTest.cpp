// The database list and the server account in group Database of the main settings file.
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

// Exercises the numbered database list and the separate default server account through the static
// getters and setters, with each test working in its own temporary user directory. Entries are
// addressed from zero in the calls but from one in the stored keys, and the list ends at the first
// number without a name. Lists come either from addEntry, which goes through the setters, or from
// writeCfg, which plants file contents directly, such as gaps and plain passwords. Results are
// then checked twice: through the getters, and in the file itself through cfgBytes or
// databaseLines.
class DatabaseOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { Options::setUserDirectory(m_dir.path()); }
    // The user directory is process-wide state, so it is replaced here, while m_dir still exists;
    // the fixture's members are destroyed only after TearDown.
    void TearDown() override { Options::setUserDirectory(wxString()); }

    wxString cfgPath() const { return Options::getDefaultConfigFile(); }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with whatever
    // the file then holds.
    void writeCfg(const std::string& bytes) const { ASSERT_TRUE(TestSupport::writeFile(cfgPath(), bytes)); }
    std::string cfgBytes() const { return TestSupport::readFile(cfgPath()); }

    // The "key=value" lines of group Database, in file order.
    std::vector<std::string> databaseLines() const
    {
        std::vector<std::string> lines;
        for (const wxString& line : Options::getKeys("Database", cfgPath()))
            lines.push_back(line.utf8_string());
        return lines;
    }

    // Adds an entry the way the database dialogs do: at indexMax, name first.
    static void addEntry(const wxString& name, const wxString& database, int port, const wxString& password,
                         bool isDefault = false)
    {
        // The index is taken once, before the name is stored, because naming the entry makes the
        // list one longer and a second call would return i + 1. The call also clears a stray name:
        // with DB1 to DB3 present it returns 3, the new entry becomes DB4, and an old DB5.Name
        // would otherwise join the list.
        const int i = DatabaseOptions::indexMax();
        DatabaseOptions::name(i, name);
        DatabaseOptions::isDefault(i, isDefault);
        DatabaseOptions::type(i, "postgres");
        DatabaseOptions::postgresDatabase(i, database);
        DatabaseOptions::postgresServer(i, "db.lan");
        DatabaseOptions::postgresPort(i, port);
        DatabaseOptions::postgresUser(i, "user_" + name);
        DatabaseOptions::postgresPassword(i, password);
    }

    TestSupport::TempDir m_dir;
};

TEST_F(DatabaseOptionsTest, AbsentSettingsReadAsTheirDefaults)
{
    EXPECT_EQ(DatabaseOptions::defaultPostgresServer(), "localhost");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), 5432);
    EXPECT_EQ(DatabaseOptions::defaultPostgresUser(), "");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "");
    EXPECT_EQ(DatabaseOptions::indexMax(), 0);
    EXPECT_EQ(DatabaseOptions::name(7), "");
    // An entry's port falls back to 0, while the server account's falls back to 5432;
    // PortsOfEntriesAndOfTheServerAccount relies on this difference.
    EXPECT_EQ(DatabaseOptions::postgresPort(7), 0);
    EXPECT_FALSE(DatabaseOptions::isDefault(7));
    EXPECT_EQ(DatabaseOptions::defaultDatabase(), "");

    Array<wxString> names;
    Array<wxString> databases;
    DatabaseOptions::vn2PostgresDatabases(names, databases);
    EXPECT_EQ(names.getCount(), 0);
    EXPECT_EQ(databases.getCount(), 0);
}

TEST_F(DatabaseOptionsTest, EntriesAreNumberedFromOneInTheKeys)
{
    addEntry("Cash", "vn_cash", 5433, "", true);
    // Index 0 is stored as DB1, and the keys stand in the order in which addEntry calls its
    // setters. The empty password leaves no line at all.
    EXPECT_EQ(cfgBytes(), "[Database]\n"
                          "DB1.Name=Cash\n"
                          "DB1.Default=Y\n"
                          "DB1.Type=postgres\n"
                          "DB1.Postgres.Database=vn_cash\n"
                          "DB1.Postgres.Server=db.lan\n"
                          "DB1.Postgres.Port=5433\n"
                          "DB1.Postgres.User=user_Cash\n");
    EXPECT_EQ(DatabaseOptions::indexMax(), 1);
    EXPECT_TRUE(DatabaseOptions::isDefault(0));
    EXPECT_EQ(DatabaseOptions::postgresPort(0), 5433);
    EXPECT_EQ(DatabaseOptions::postgresUser(0), "user_Cash");
}

TEST_F(DatabaseOptionsTest, IndexMaxDeletesOnlyTheStrayNameJustPastTheEnd)
{
    writeCfg("[Database]\nDB1.Name=A\nDB2.Name=B\nDB3.Name=C\nDB5.Name=Stray\nDB5.Type=postgres\n");
    EXPECT_EQ(DatabaseOptions::indexMax(), 3);
    EXPECT_EQ(databaseLines(),
              (std::vector<std::string>{"DB1.Name=A", "DB2.Name=B", "DB3.Name=C", "DB5.Type=postgres"}));

    // One further away stays: only the number that adding an entry would expose is cleared.
    writeCfg("[Database]\nDB1.Name=A\nDB2.Name=B\nDB3.Name=C\nDB6.Name=Far\n");
    EXPECT_EQ(DatabaseOptions::indexMax(), 3);
    // Index 5 is key DB6. With three entries the next one added is DB4, which would connect DB5 to
    // the list but still leave a gap before DB6.
    EXPECT_EQ(DatabaseOptions::name(5), "Far");

    // Without a stray key the file is not rewritten at all.
    writeCfg("; kept comment\n[Database]\nDB1.Name=A\n");
    EXPECT_EQ(DatabaseOptions::indexMax(), 1);
    EXPECT_EQ(cfgBytes(), "; kept comment\n[Database]\nDB1.Name=A\n");
}

TEST_F(DatabaseOptionsTest, RemovingAnEntryRenumbersTheRest)
{
    addEntry("A", "vn_a", 5433, "pa", true);
    addEntry("B", "vn_b", 5434, "pb");
    // Port 0 is stored as an absent key, so C has one key fewer than B. A renumbering that copied
    // only the keys present would leave B's 5434 in DB2 and give it to C.
    addEntry("C", "vn_c", 0, "pc");
    // Leftovers of earlier, longer lists within the ten numbers after the end go too.
    Options::setString("Database", "DB12.Postgres.User", "old");

    // DB12 is within ten numbers of the end whether counted from the old three entries (DB4 to
    // DB13) or from the remaining two (DB3 to DB12).
    DatabaseOptions::removeDatabase(1);

    EXPECT_EQ(DatabaseOptions::indexMax(), 2);
    EXPECT_EQ(DatabaseOptions::name(0), "A");
    EXPECT_TRUE(DatabaseOptions::isDefault(0));
    EXPECT_EQ(DatabaseOptions::postgresDatabase(0), "vn_a");
    EXPECT_EQ(DatabaseOptions::postgresPort(0), 5433);
    EXPECT_EQ(DatabaseOptions::postgresPassword(0), "pa");

    EXPECT_EQ(DatabaseOptions::name(1), "C");
    EXPECT_FALSE(DatabaseOptions::isDefault(1));
    EXPECT_EQ(DatabaseOptions::type(1), "postgres");
    EXPECT_EQ(DatabaseOptions::postgresDatabase(1), "vn_c");
    EXPECT_EQ(DatabaseOptions::postgresServer(1), "db.lan");
    EXPECT_EQ(DatabaseOptions::postgresPort(1), 0);
    EXPECT_EQ(DatabaseOptions::postgresUser(1), "user_C");
    EXPECT_EQ(DatabaseOptions::postgresPassword(1), "pc");

    for (const std::string& line : databaseLines())
    {
        // Calling rfind with position 0 tests only the start of the line. The dot belongs to the
        // prefix: without it a leftover DB12 key would pass as DB1.
        EXPECT_TRUE(line.rfind("DB1.", 0) == 0 || line.rfind("DB2.", 0) == 0) << line;
        // B's values are gone from entry 2, including those C does not have.
        EXPECT_EQ(line.find("5434"), std::string::npos) << line;
    }
}

TEST_F(DatabaseOptionsTest, RemovingTheOnlyEntryLeavesNoEntryKey)
{
    addEntry("Only", "vn_only", 5433, "secret", true);
    // The server account shares group Database with the entries, so clearing the entry keys must
    // spare the keys that begin with "Default.".
    DatabaseOptions::defaultPostgresServer("pg.lan");
    DatabaseOptions::removeDatabase(0);
    EXPECT_EQ(DatabaseOptions::indexMax(), 0);
    EXPECT_EQ(databaseLines(), (std::vector<std::string>{"Default.Postgres.Server=pg.lan"}));
}

TEST_F(DatabaseOptionsTest, RemovingAnIndexThatNamesNoEntryLosesNothing)
{
    addEntry("A", "vn_a", 5433, "pa");
    addEntry("B", "vn_b", 5434, "pb");
    const std::string before = cfgBytes();
    // With two entries, -1 lies before the list, 2 is the first index past its end, and 25 is
    // beyond the ten numbers that a removal cleans up.
    for (int index : {-1, 2, 25})
    {
        DatabaseOptions::removeDatabase(index);
        EXPECT_EQ(cfgBytes(), before) << index;
    }
}

TEST_F(DatabaseOptionsTest, OtherThreadsNeverSeeAHalfRenumberedList)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        addEntry(name, wxString("vn_") + name, 5433, "p");

    std::atomic<bool> done{false};
    std::set<std::string> seen;
    std::thread reader([&] {
        while (!done.load())
        {
            {
            // A snapshot of the list, as any reader holding the settings lock gets it.
            Options::SettingsLock lock;
            // The walk takes several calls to name, so the lock has to cover all of them.
            // Otherwise a removal could shift the entries between two calls, and the joined names
            // would show a list that never existed.
            std::string names;
            for (int i = 0;; ++i)
            {
                const wxString n = DatabaseOptions::name(i);
                if (n.empty())
                    break;
                names += n.utf8_string();
            }
            seen.insert(names);
            }
            // The inner block has ended by now, so the lock is free between two snapshots and the
            // removals get their turn.
            std::this_thread::yield();
        }
    });
    DatabaseOptions::removeDatabase(1);
    // Indexes refer to the list as it stands at the call: ABCDE becomes ACDE after removing index
    // 1, then CDE after removing index 0.
    DatabaseOptions::removeDatabase(0);
    done.store(true);
    // The set is filled by the reader without a lock of its own, so it may be examined only after
    // the join.
    reader.join();

    // Timing decides which states the reader catches, so the loop asks that each snapshot be one
    // of the three whole lists, not that all three turn up.
    for (const std::string& names : seen)
        EXPECT_TRUE(names == "ABCDE" || names == "ACDE" || names == "CDE") << names;
    EXPECT_EQ(DatabaseOptions::indexMax(), 3);
}

TEST_F(DatabaseOptionsTest, TheDefaultDatabaseIsTheFirstMarkedElseTheFirst)
{
    addEntry("A", "vn_a", 0, "");
    addEntry("B", "vn_b", 0, "");
    EXPECT_EQ(DatabaseOptions::defaultDatabase(), "A");

    DatabaseOptions::isDefault(1, true);
    EXPECT_EQ(DatabaseOptions::defaultDatabase(), "B");

    // A mark does not clear the others: the first marked wins.
    DatabaseOptions::isDefault(0, true);
    EXPECT_EQ(DatabaseOptions::defaultDatabase(), "A");

    // False is stored by deleting the key.
    DatabaseOptions::isDefault(0, false);
    DatabaseOptions::isDefault(1, false);
    // No server account is written in this test, so "Default" could come only from a mark on an
    // entry.
    for (const std::string& line : databaseLines())
        EXPECT_EQ(line.find("Default"), std::string::npos) << line;

    // A mark past the end of the list does not count.
    Options::setString("Database", "DB4.Name", "Hidden");
    Options::setString("Database", "DB4.Default", "Y");
    // DB3 has no name, so the list ends after two entries. DB4 lies behind that gap, no mark
    // counts, and the first entry is chosen again.
    EXPECT_EQ(DatabaseOptions::defaultDatabase(), "A");
}

TEST_F(DatabaseOptionsTest, SearchesCompareExactlyAndStopAtTheFirstEmptyValue)
{
    addEntry("Cash", "vn_cash", 0, "");
    addEntry("Tour", "", 0, "");
    addEntry("Spin", "vn_spin", 0, "");

    EXPECT_EQ(DatabaseOptions::indexFromName("Cash"), 0);
    EXPECT_EQ(DatabaseOptions::indexFromName("Spin"), 2);
    EXPECT_EQ(DatabaseOptions::indexFromName("cash"), -1);
    EXPECT_EQ(DatabaseOptions::indexFromName("Cash "), -1);
    // An absent name also reads as empty, so a search for the empty string must report nothing
    // found instead of matching the end of the list.
    EXPECT_EQ(DatabaseOptions::indexFromName(""), -1);
    EXPECT_TRUE(DatabaseOptions::databaseExists("Tour"));
    EXPECT_FALSE(DatabaseOptions::databaseExists("TOUR"));

    EXPECT_EQ(DatabaseOptions::indexFromPostgresName("vn_cash"), 0);
    // Entry 1 has no database name, so the search ends before it reaches entry 2.
    EXPECT_EQ(DatabaseOptions::indexFromPostgresName("vn_spin"), -1);
}

TEST_F(DatabaseOptionsTest, PortsOfEntriesAndOfTheServerAccount)
{
    addEntry("A", "vn_a", 5433, "");
    // Zero is what an entry without the key reads as, so storing it deletes the key and reading it
    // back still gives 0.
    DatabaseOptions::postgresPort(0, 0);
    EXPECT_EQ(DatabaseOptions::postgresPort(0), 0);
    for (const std::string& line : databaseLines())
        EXPECT_EQ(line.find("Port"), std::string::npos) << line;

    // Here 0 has to be written out: with the key deleted, the account would read as 5432 again.
    DatabaseOptions::defaultPostgresPort(0);
    EXPECT_NE(cfgBytes().find("Default.Postgres.Port=0\n"), std::string::npos);
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), 0);

    // Text that is no number reads as the default of each.
    Options::setString("Database", "DB1.Postgres.Port", "fivethousand");
    Options::setString("Database", "Default.Postgres.Port", "n/a");
    EXPECT_EQ(DatabaseOptions::postgresPort(0), 0);
    EXPECT_EQ(DatabaseOptions::defaultPostgresPort(), 5432);
}

TEST_F(DatabaseOptionsTest, PasswordsAreStoredScrambled)
{
    addEntry("A", "vn_a", 0, "");
    DatabaseOptions::postgresPassword(0, "hunter2");
    // The accented letter takes two bytes in UTF-8, so this also checks that text beyond ASCII
    // survives scrambling and reading back.
    DatabaseOptions::defaultPostgresPassword(wxString::FromUTF8("s3cr\xC3\xa9t"));

    const std::string bytes = cfgBytes();
    EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
    EXPECT_EQ(bytes.find("s3cr"), std::string::npos);
    // Options::getString returns the stored text without unscrambling it. The comparison works
    // only while encryptSetting gives the same result for the same text at each call.
    EXPECT_EQ(Options::getString("Database", "DB1.Postgres.Password", wxString()),
              Options::encryptSetting("hunter2"));
    EXPECT_TRUE(Options::getString("Database", "Default.Postgres.Password", wxString()).StartsWith("^E:"));
    EXPECT_EQ(DatabaseOptions::postgresPassword(0), "hunter2");
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), wxString::FromUTF8("s3cr\xC3\xa9t"));

    // An empty password deletes the key.
    DatabaseOptions::postgresPassword(0, "");
    DatabaseOptions::defaultPostgresPassword("");
    EXPECT_EQ(cfgBytes().find("Password"), std::string::npos);
}

TEST_F(DatabaseOptionsTest, PlainPasswordsOfEarlierVersionsReadUnchanged)
{
    writeCfg("[Database]\nDefault.Postgres.Password=plain1\nDB1.Name=A\nDB1.Postgres.Password=plain2\n"
             "DB2.Name=B\nDB2.Postgres.Password=plain3\n");
    // None of the stored values begins with "^E:", the mark seen on scrambled ones, so they come
    // back exactly as written.
    EXPECT_EQ(DatabaseOptions::defaultPostgresPassword(), "plain1");
    EXPECT_EQ(DatabaseOptions::postgresPassword(0), "plain2");

    // The next write of the entry (here the renumbering) stores it scrambled.
    DatabaseOptions::removeDatabase(0);
    EXPECT_EQ(DatabaseOptions::postgresPassword(0), "plain3");
    EXPECT_EQ(cfgBytes().find("plain3"), std::string::npos);
}
