// The Enet record-file feeder: ".phh" record lines with their ".dhh" header converted into
// the Enet hand text and read by the parser of the site the program registers; the ".dhh"
// header's repair, play money and tournament name; record dates; lines held back until
// their line break; files cut shorter; ".db" files; the missing ".dhh"; and the moving of
// processed record files.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/ffile.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/ProcessedFileArchive.h"
#include "Sites/Enet/EnetHandHistory.h"
#include "Sites/Enet/EnetHandHistoryFeeder.h"
#include "Support/LoggedUserFolder.h"
#include "Support/ParseEventRecorder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
// The euro sign in UTF-8, spelled as bytes so that it does not depend on the encoding in which the
// source is saved. As a constant it can also be followed by digits, which a hexadecimal escape
// would otherwise swallow.
const std::string kEuro = "\xE2\x82\xAC";

// The ".dhh" bytes: four unused bytes, then the header as UTF-16 big-endian.
std::string dhh(const std::string& header, const std::string& raw = std::string())
{
    // The length is given explicitly because these are zero bytes, which a plain string literal
    // would end at.
    std::string bytes(4, '\0');
    const wxString text = wxString::FromUTF8(header);
    for (wxUniChar c : text)
    {
        // Each character becomes two bytes, high one first: "N" gives 00 4E and the euro sign,
        // U+20AC, gives 20 AC. This fits characters up to U+FFFF, which is all that the headers
        // here use.
        const unsigned value = c.GetValue();
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    // The raw bytes follow the header unchanged, so a test can append bytes that do not line up
    // with the two-byte characters.
    return bytes + raw;
}

// The expected hand text shows the coding: 14 and 4 make As, 13 and 2 Kd, 2 and 1 2c, 10 and 3 Th.
std::string card(int rank, int suit)
{
    return std::to_string(rank) + "~" + std::to_string(suit) + "~0";
}

// One hand as a record line: six seats, Bob and Cid post, Ann raises, Cid calls, Ann bets
// the flop and takes it.
std::string recordLine(const std::string& hand = "1001", const std::string& date = "41945.5",
                       const std::string& cid = "Cid~X")
{
    // The default name "Cid~X" contains the character that separates the fields. A plain split
    // would cut the name in two and shift the fields after it, so the feeder has to put the name
    // together again.
    const std::string cidName = cid;
    // Fields are separated by "~", and each group begins with its record code. Slots count from 0,
    // so "~2~0" is seat 1. The amounts agree with each other: Bob's 0.25 and 1.50 each from Ann
    // and Cid make the pot of 3.25; less 0.15 rake, Ann gets 3.10, which is 1.60 more than she put
    // in. Keep this balance when changing a figure. Other tests search the line for exact pieces,
    // so their spelling matters too.
    return "19~0~0~" + date + "~" + hand + "~0~0~0~0.25~0~0.5~0~Rome (Hold'em)~1098~6" +
           "~2~0~x~Ann~x~50~0~0" + "~2~1~x~Bob~x~40~0~0" + "~2~2~x~" + cidName + "~x~30~0~0" +
           "~6~1~16384~x~0.25" + "~6~2~8192~x~0.5" + "~7~1~x~x" + "~3~x~0~2~" + card(14, 4) + "~" + card(13, 2) +
           "~6~0~32~x~1.5" + "~6~1~64~x~0" + "~6~2~16~x~1" + "~7~2~x~x~4~3~" + card(2, 1) + "~" + card(7, 2) + "~" +
           card(10, 3) + "~6~2~4~x~0" + "~6~0~8~x~2" + "~6~2~64~x~0" + "~15~0~x~2" + "~9~x~3.25~x~0.15" + "~10~3~" +
           card(2, 1) + "~" + card(7, 2) + "~" + card(10, 3) + "~11~0~0~x~x~x~x~3.1~x~1.6~x~0~0~x~0~x" +
           "~11~1~0~x~x~x~x~0~x~-0.25~x~0~0~x~0~x" + "~11~2~0~x~x~x~x~0~x~-1.5~x~0~0~x~0~x" + "~13~x\r\n";
}

// The exact text for recordLine() with a euro header. The .5 in 41945.5 is noon local time, and
// 17:00 UTC follows where the local zone is five hours behind UTC on that day. The blank lines at
// the end belong to the text and separate one hand from the next.
const std::string kHandText = "Enet Network Game #1001: No Limit Holdem (" + kEuro + "0.25/" + kEuro +
                              "0.50) [2014/11/02 17:00:00 UTC]\r\n"
                              "Table: Rome\r\n"
                              "Seats: 6\r\n"
                              "Seat 1: Ann (" + kEuro + "50)\r\n"
                              "Seat 2: Bob (" + kEuro + "40)\r\n"
                              "Seat 3: Cid~X (" + kEuro + "30)\r\n"
                              "Button is seat 1\r\n"
                              "Bob: posts small blind " + kEuro + "0.25\r\n"
                              "Cid~X: posts big blind " + kEuro + "0.50\r\n"
                              "*** HOLE CARDS ***\r\n"
                              "Ann: dealt [As Kd]\r\n"
                              "Ann: raises " + kEuro + "1.50\r\n"
                              "Bob: folds\r\n"
                              "Cid~X: calls " + kEuro + "1\r\n"
                              "*** FLOP *** [2c 7d Th]\r\n"
                              "Cid~X: checks\r\n"
                              "Ann: bets " + kEuro + "2\r\n"
                              "Cid~X: folds\r\n"
                              "Ann: pulls back uncalled bet " + kEuro + "2\r\n"
                              "*** SUMMARY ***\r\n"
                              "Pot: " + kEuro + "3.25 | Rake: " + kEuro + "0.15 |\r\n"
                              "Board: [2c 7d Th]\r\n"
                              "Seat 1: Ann won " + kEuro + "3.10 (+" + kEuro + "1.60)\r\n"
                              "Seat 2: Bob lost -" + kEuro + "0.25\r\n"
                              "Seat 3: Cid~X lost -" + kEuro + "1.50\r\n"
                              "\r\n\r\n";

// The query is a function without arguments, so the answer it gives has to live outside the
// fixture. Tests switch it to choose between a running and a stopped automatic import.
bool g_running = false;
bool running()
{
    return g_running;
}

// Gives each test a table folder and a home folder of its own, and replaces the automatic-import
// query with one the test controls. The feeder behaves differently while import runs, so this
// answer is part of every test's set-up even where it stays false.
class EnetFeeder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrencyManager::m_inst.init();
        // The earlier query is kept, because it is shared by all tests and has to be put back
        // afterwards.
        m_previousQuery = HandHistory::setAutoImportQuery(&running);
        // The variable outlives the fixture, so a test that left it true would otherwise change
        // the next one.
        g_running = false;
        Options::setUserDirectory(m_home.path());
    }
    void TearDown() override
    {
        HandHistory::setAutoImportQuery(m_previousQuery);
        Options::setUserDirectory(wxString());
    }

    // Writes the table's two files; returns the ".phh" path.
    wxString write(const std::string& name, const std::string& records, const std::string& header)
    {
        // The two files belong together through their base name, which the feeder uses to find the
        // header of a record file.
        const wxString phh = m_dir.file(wxString::FromUTF8(name + ".phh"));
        EXPECT_TRUE(TestSupport::writeFile(phh, records));
        EXPECT_TRUE(TestSupport::writeFile(m_dir.file(wxString::FromUTF8(name + ".dhh")), dhh(header)));
        return phh;
    }

    // Every line the feeder hands on.
    static std::string linesOf(EnetHandHistoryFeeder& feeder)
    {
        std::string text;
        wxString line;
        // Reads until the feeder has nothing more for now. That is not final: after the file
        // grows, a further call on the same feeder returns just the new lines.
        while (feeder.getNextLine(line))
            text += line.utf8_string() + "\n";
        return text;
    }

    TestSupport::TempDir m_dir;
    TestSupport::TempDir m_home;
    HandHistory::AutoImportQuery m_previousQuery = nullptr;
};
}

// Loading reads the header, and parseHistory then uses its limit and currency to convert a line.
// Comparing the whole text guards the order of the sections, the number formats and the line
// breaks at once.
TEST_F(EnetFeeder, ARecordLineBecomesTheHandText)
{
    EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
    const wxString phh = write("Rome", recordLine(), "No Limit Hold'em " + kEuro + "0.25/" + kEuro + "0.50");
    wxString error;
    ASSERT_TRUE(feeder.loadFile(phh, true, error)) << error;
    EXPECT_EQ(feeder.fileMode(), 0);
    // Of "No Limit Hold'em" and the stakes in the header, just the betting limit is kept.
    EXPECT_EQ(feeder.limitName(), "No Limit");
    EXPECT_EQ(feeder.currency().utf8_string(), kEuro);
    EXPECT_EQ(feeder.parseHistory(wxString::FromUTF8(recordLine())).utf8_string(), kHandText);
}

TEST_F(EnetFeeder, TheHandsParseThroughTheRegisteredSite)
{
    // Two hands in one file must give two beginnings and two ends, which shows that the text of
    // the first is properly closed before the second begins.
    const wxString phh = write("Rome", recordLine("1001") + recordLine("1002"), "No Limit " + kEuro);
    SiteInterface* site = SiteTestKit::registeredSite(EnetHandHistory::SITE_ID);
    ASSERT_TRUE(site);
    SmartPointer<HandHistory> parser = site->getHandHistory();
    // The recorder is attached before the file is fed, as events sent earlier would be missing
    // from its record.
    ParseEventRecorder recorder(*parser);
    wxString error;
    ASSERT_TRUE(SiteTestKit::feedThroughSite(*site, *parser, phh, error)) << error;
    const std::vector<wxString> begins = recorder.eventsNamed("onHandBegin");
    ASSERT_EQ(begins.size(), 2u) << recorder.text().utf8_string();
    EXPECT_EQ(begins[0].utf8_string(), "onHandBegin('1001', 2014-11-02 17:00:00, 0)");
    // The literal is split after the euro bytes because a hexadecimal escape takes in every hex
    // digit that follows; written in one piece, "\xAC0" would be read as one oversized character.
    // The limit carries the big blind, 0.50, and not the small one.
    EXPECT_THAT(recorder.text().utf8_string(), HasSubstr("onHandInfo('Holdem', 'Cash', 'Rome', '\xE2\x82\xAC" "0.50 NL (6 max)'"));
    // The name with the separator in it also gets through the parser whole, with seat 3 and the
    // stack of 30 in their right places.
    EXPECT_THAT(recorder.text().utf8_string(), HasSubstr("onPlayerInfo(3, 'Cid~X', 30, 0, false, '', 0)"));
    EXPECT_THAT(recorder.text().utf8_string(), HasSubstr("onWinner('Ann', 3.1, false, false, -1)"));
    EXPECT_EQ(recorder.eventsNamed("onHandEnd").size(), 2u);
    EXPECT_TRUE(recorder.eventsNamed("onError").empty()) << recorder.text().utf8_string();
}

// Each row pairs a file name with a header. The currency comes from whether the header holds a
// euro sign, and the tournament number from the file name, which then overrides the currency.
TEST_F(EnetFeeder, TheDhhHeaderGivesLimitCurrencyAndTournament)
{
    struct Row
    {
        const char* what;
        std::string name;
        std::string header;
        std::string raw;
        std::string currency;
        std::string tournament;
    };
    // In the third row the appended bytes, taken in pairs, read 00A0, 00AC and 2031. None is the
    // euro sign 20AC, so without the repair the table would count as play money, as in the second
    // row. The explicit length 6 is needed because the bytes begin with a zero. In the last row
    // "T123-4" gives 123: the digits after the "T", up to the dash.
    const Row rows[] = {
        {"a euro sign keeps the euro", "a", "Pot Limit " + kEuro, "", kEuro, ""},
        {"no euro sign is play money", "b", "Pot Limit 1/2", "", "P", ""},
        // 00 A0 00 AC 20: a euro sign one byte out of step behind a no-break space.
        {"the shifted euro is repaired before the check", "c", "Pot Limit", std::string("\x00\xA0\x00\xAC\x20\x31", 6),
         kEuro, ""},
        {"a tournament table carries no currency", "x T123-4", "No Limit " + kEuro, "", "", "123"},
    };
    for (const Row& row : rows)
    {
        const wxString phh = m_dir.file(wxString::FromUTF8(row.name + ".phh"));
        ASSERT_TRUE(TestSupport::writeFile(phh, recordLine()));
        ASSERT_TRUE(TestSupport::writeFile(m_dir.file(wxString::FromUTF8(row.name + ".dhh")), dhh(row.header, row.raw)));
        // A new feeder for each row, so that no currency or tournament number carries over from
        // the row before.
        EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
        wxString error;
        ASSERT_TRUE(feeder.loadFile(phh, true, error)) << row.what;
        EXPECT_EQ(feeder.currency().utf8_string(), row.currency) << row.what;
        EXPECT_EQ(feeder.tournamentText().utf8_string(), row.tournament) << row.what;
    }

    // Play money writes "P" amounts; a tournament writes bare chips and its number.
    EnetHandHistoryFeeder play(EnetHandHistoryFeeder::ENET);
    wxString error;
    // This opens the play-money files that the loop above has already written.
    ASSERT_TRUE(play.loadFile(m_dir.file("b.phh"), true, error));
    EXPECT_THAT(play.parseHistory(wxString::FromUTF8(recordLine())).utf8_string(), HasSubstr("(P0.25/P0.50)"));
    EnetHandHistoryFeeder chips(EnetHandHistoryFeeder::ENET);
    ASSERT_TRUE(chips.loadFile(m_dir.file("x T123-4.phh"), true, error));
    const std::string text = chips.parseHistory(wxString::FromUTF8(recordLine())).utf8_string();
    // The tournament line stands between the table and the seats, and the stack is a bare number
    // although the header of this table has a euro sign.
    EXPECT_THAT(text, HasSubstr("Table: Rome\r\nTournament: 123\r\nSeats: 6"));
    EXPECT_THAT(text, HasSubstr("Seat 1: Ann (50)"));
}

// No file is loaded here: parseHistory also works on a bare feeder. Three lines go in together,
// two of them spoiled in different ways, to show that a refused hand leaves its debug line and
// does not stop the hand after it.
TEST_F(EnetFeeder, UnknownRecordsGiveOnlyADebugLine)
{
    EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
    std::string unknownCode = recordLine("2001");
    // Puts a record with the unknown code 99 in front of the first street record; the rest of the
    // line stays valid.
    unknownCode.insert(unknownCode.find("~7~1~x~x"), "~99~x");
    std::string unknownStreet = recordLine("2002");
    // The 8 characters of "~7~1~x~x" are exchanged for the same record with street 6, so the code
    // is known and just the street is not.
    unknownStreet.replace(unknownStreet.find("~7~1~x~x"), 8, "~7~6~x~x");
    const std::string text =
        feeder.parseHistory(wxString::FromUTF8(unknownCode + unknownStreet + recordLine("2003"))).utf8_string();
    EXPECT_THAT(text, HasSubstr("DEBUG Got: cmd=99\r\n"));
    EXPECT_THAT(text, HasSubstr("DEBUG Got: which=6\r\n"));
    EXPECT_THAT(text, Not(HasSubstr("#2001")));
    EXPECT_THAT(text, Not(HasSubstr("#2002")));
    EXPECT_THAT(text, HasSubstr("Enet Network Game #2003:"));
    // The next line's hand starts with empty sections.
    EXPECT_EQ(text.find("Enet Network Game"), text.find("Enet Network Game #2003"));
}

// Record dates count days, with the time of day as the fraction, in the machine's local time,
// while the result is in UTC. The same 41945.5, noon, is therefore 17:00 in New York and 11:00 in
// Berlin.
TEST_F(EnetFeeder, RecordDatesUnderTwoZones)
{
    EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
    {
        TestSupport::ScopedTimeZone zone("America/New_York");
        EXPECT_EQ(feeder.recordDate(41945.5), "2014/11/02 17:00:00"); // standard time
        // A summer date uses the offset of its own season, not that of today: noon in New York is
        // then four hours behind UTC, giving 16:00. In Berlin .75 is 18:00, two hours ahead, which
        // is 16:00 as well.
        EXPECT_EQ(feeder.recordDate(41850.5), "2014/07/30 16:00:00"); // daylight saving time
    }
    {
        TestSupport::ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(feeder.recordDate(41945.5), "2014/11/02 11:00:00");
        EXPECT_EQ(feeder.recordDate(41850.75), "2014/07/30 16:00:00");
    }
}

TEST_F(EnetFeeder, HeldBackLinesCutFilesDbFilesAndTheMissingDhh)
{
    g_running = true;
    // The last record line waits for its line break.
    const std::string line = recordLine("3001");
    // The same line is written twice, the second time without its final two characters, the line
    // break. A line that is still being written looks just like this.
    const wxString phh = write("Held", line + line.substr(0, line.size() - 2), "No Limit " + kEuro);
    EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
    wxString error;
    ASSERT_TRUE(feeder.loadFile(phh, false, error)) << error;
    std::string text = linesOf(feeder);
    // Each hand text contains one "#", in front of its number, so counting them counts the hands.
    EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 1) << text;
    {
        // Binary append mode keeps "\r\n" as it is on every platform. The inner block closes the
        // file, so that the bytes are on disk before the feeder reads again.
        wxFFile append(phh, "ab");
        append.Write(wxString("\r\n"));
    }
    text += linesOf(feeder);
    // The text now holds the output of both reads. Two hands in all means that the held line was
    // delivered once and the first was not repeated.
    EXPECT_EQ(std::count(text.begin(), text.end(), '#'), 2) << text;

    // Cut shorter while open: the feeder goes on from the new end.
    ASSERT_TRUE(TestSupport::writeFile(phh, "19"));
    // The file is now two bytes long, far short of where the feeder had read to. It must not wait
    // for the old position to come back, but take the new end as its place.
    EXPECT_EQ(linesOf(feeder), "");
    {
        wxFFile append(phh, "ab");
        append.Write(wxString::FromUTF8(recordLine("3002")));
    }
    // The file now begins with "19" followed by the new record. Reading from the start would give
    // a line beginning "1919~", so finding the hand shows that reading went on behind the two old
    // bytes.
    EXPECT_THAT(linesOf(feeder), HasSubstr("#3002"));

    // A ".db" file loads and yields nothing.
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("t.db"), "Enet Network Game #1: x\n\n"));
    EnetHandHistoryFeeder db(EnetHandHistoryFeeder::ENET);
    ASSERT_TRUE(db.loadFile(m_dir.file("t.db"), true, error));
    // The file holds what looks like hand text, but its extension puts the feeder in mode 2, which
    // delivers none of it.
    EXPECT_EQ(db.fileMode(), 2);
    EXPECT_EQ(linesOf(db), "");

    // Without the ".dhh": refused while automatic import is stopped, waiting while it runs.
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("Lone.PHH"), line));
    g_running = false;
    EnetHandHistoryFeeder lone(EnetHandHistoryFeeder::ENET);
    // The extension is accepted in capitals, and the message names the header file with the same
    // base name and a small ".dhh".
    EXPECT_FALSE(lone.loadFile(m_dir.file("Lone.PHH"), true, error));
    EXPECT_EQ(error, "Missing Required DHH file: Lone.dhh");
    g_running = true;
    EnetHandHistoryFeeder waiting(EnetHandHistoryFeeder::ENET);
    EXPECT_TRUE(waiting.loadFile(m_dir.file("Lone.PHH"), false, error));
    // Loading succeeds, but no line may be converted yet, because the limit and currency are not
    // known. Once the header file appears, the same feeder delivers the hand without being loaded
    // again.
    EXPECT_EQ(linesOf(waiting), "");
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("Lone.dhh"), dhh("No Limit " + kEuro)));
    EXPECT_THAT(linesOf(waiting), HasSubstr("#3001"));
}

namespace
{
// A fixed clock makes the year and day folders of the archive the same on each run, so that their
// names can be written into the test.
wxDateTime fixedDay()
{
    return wxDateTime(7, wxDateTime::Mar, 2026, 12, 0, 0);
}

// A parser that takes every line (the feeder needs one to deliver them).
class Sink : public HandHistory
{
public:
    Sink() : HandHistory(EnetHandHistory::SITE_ID, "Enet Network", "Enet Network") {}
    // Accepting each line keeps a refusal by the parser from influencing whether the file is
    // moved.
    bool nextLine(wxString) override { return true; }
    bool supportsHistory(const wxString&, const wxString&) override { return true; }
};
}

// Adds an archive folder, a fixed clock and a log to the feeder tests, to check what happens to
// the source files after they have been read.
class EnetMoving : public EnetFeeder
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since readAndRelease depends on the query it installs.
        // TearDown undoes the steps in the opposite order.
        EnetFeeder::SetUp();
        m_logged = std::make_unique<TestSupport::LoggedUserFolder>();
        m_previousClock = ProcessedFileArchive::setClock(&fixedDay);
        ImportOptions::moveProcessedFiles(true);
        ImportOptions::moveProcessedFilesDirectory(m_archive.path());
        // With both groupings off, files land directly in the archive folder. Tests that want
        // subfolders switch them on themselves.
        ImportOptions::moveProcessedFilesBySite(false);
        ImportOptions::moveProcessedFilesByDate(false);
    }
    void TearDown() override
    {
        ProcessedFileArchive::setClock(m_previousClock);
        m_logged.reset();
        EnetFeeder::TearDown();
    }

    // Reads the table's record file to its end as automatic import (or the manual import)
    // does, then lets the feeder go.
    void readAndRelease(const wxString& phh, bool manual)
    {
        // The import query and the manual flag passed to loadFile must tell the same story:
        // automatic import runs exactly when the import is not manual.
        g_running = !manual;
        auto feeder = std::make_unique<EnetHandHistoryFeeder>(EnetHandHistoryFeeder::ENET);
        wxString error;
        // A failing ASSERT leaves just this helper; the calling test goes on and reports its own
        // failures too.
        ASSERT_TRUE(feeder->loadFile(phh, manual, error)) << error;
        Sink sink;
        // The loop does not ask whether the end has been reached, so the count has to be generous.
        // One hand is 25 lines of text plus blank ones, and 200 rounds cover it even at one line
        // each.
        for (int i = 0; i < 200; ++i)
            feeder->process(&sink);
        // Destroying the feeder here, while the parser still exists, means that the callers look
        // at the folders when no feeder holds the file any more.
        feeder.reset();
    }
    bool inArchive(const wxString& relative) const { return wxFileExists(m_archive.path() + "/" + relative); }
    bool inSource(const wxString& name) const { return wxFileExists(m_dir.file(name)); }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_logged;
    TestSupport::TempDir m_archive;
    ProcessedFileArchive::Clock m_previousClock = nullptr;
};

TEST_F(EnetMoving, BothFilesAndTheTextFileMoveUnderOneFreeNumber)
{
    // Just the header's name is taken in the archive, yet all three files must move on to number
    // 1. Were each numbered by itself, "a.phh" and "a_1.dhh" would no longer be a pair.
    ASSERT_TRUE(TestSupport::writeFile(m_archive.file("a.dhh"), "taken"));
    const wxString phh = write("a", recordLine(), "No Limit " + kEuro);
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("a.txt"), "notes"));
    readAndRelease(phh, false);
    EXPECT_TRUE(inArchive("a_1.phh"));
    EXPECT_TRUE(inArchive("a_1.dhh"));
    EXPECT_TRUE(inArchive("a_1.txt"));
    // The file that was there first keeps its content: a collision leads to a new name, not to
    // overwriting.
    EXPECT_EQ(TestSupport::readFile(m_archive.file("a.dhh")), "taken");
    EXPECT_FALSE(inSource("a.phh"));
    EXPECT_FALSE(inSource("a.dhh"));
    EXPECT_FALSE(inSource("a.txt"));
}

TEST_F(EnetMoving, BySiteAndDateWithoutACollision)
{
    ImportOptions::moveProcessedFilesBySite(true);
    ImportOptions::moveProcessedFilesByDate(true);
    const wxString phh = write("b", recordLine(), "No Limit " + kEuro);
    ASSERT_TRUE(TestSupport::writeFile(m_dir.file("b.txt"), "notes"));
    readAndRelease(phh, false);
    EXPECT_TRUE(inArchive("Enet Network/2026/03-07/b.phh"));
    EXPECT_TRUE(inArchive("Enet Network/2026/03-07/b.dhh"));
    // Without a collision the two record files keep their plain names, but the text file carries
    // the number even when it is 0.
    EXPECT_TRUE(inArchive("Enet Network/2026/03-07/b_0.txt"));
}

// Two cases in which the sources must stay: a manual import, which does not move files even though
// moving is switched on, and a copy that cannot be made.
TEST_F(EnetMoving, NeverAfterAManualImportAndAFailedCopyKeepsTheSource)
{
    const wxString manual = write("c", recordLine(), "No Limit " + kEuro);
    readAndRelease(manual, true);
    EXPECT_TRUE(inSource("c.phh"));
    EXPECT_TRUE(inSource("c.dhh"));
    EXPECT_FALSE(inArchive("c.phh"));

    // The archive root is a plain file: nothing can be copied under it.
    ASSERT_TRUE(TestSupport::writeFile(m_archive.file("blocker"), "x"));
    // The folder setting now points at an ordinary file, which makes creating anything below it
    // fail on each platform, without needing special access rights.
    ImportOptions::moveProcessedFilesDirectory(m_archive.file("blocker"));
    const wxString phh = write("d", recordLine(), "No Limit " + kEuro);
    readAndRelease(phh, false);
    // A source may be removed just after its copy exists. Both files are checked, as losing either
    // would make the other useless.
    EXPECT_TRUE(inSource("d.phh"));
    EXPECT_TRUE(inSource("d.dhh"));
    const std::vector<wxString> errors = m_logged->logged("HandHistoryFeederText (Error)");
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Unable to copy to new file."), errors.end());
}

TEST_F(EnetFeeder, ASlotBeyondTheTableRefusesTheHand)
{
    EnetHandHistoryFeeder feeder(EnetHandHistoryFeeder::ENET);
    std::string line = recordLine("4001");
    // The 12 characters of Cid's seat record up to his name are exchanged for the same record with
    // slot 12. Slots count from 0, so this is seat 13, beyond the table's range.
    line.replace(line.find("~2~2~x~Cid~X"), 12, "~2~12~x~Cid~X");
    const wxString text = feeder.parseHistory(wxString::FromUTF8(line));
    EXPECT_THAT(text.utf8_string(), HasSubstr("Seat 13: slot out of range (0)\r\n"));
    EnetHandHistory parser;
    ParseEventRecorder recorder(parser);
    // Passing '\0' as the escape character makes wxSplit treat backslashes as ordinary text.
    // Trimming on the right takes off the "\r" that splitting at "\n" leaves behind.
    for (const wxString& l : wxSplit(text, '\n', '\0'))
        parser.nextLine(wxString(l).Trim(true));
    // The refusal must reach the parser as exactly one error, and the check below makes sure that
    // seat 13 is not announced as a player on the way.
    EXPECT_EQ(recorder.eventsNamed("onError").size(), 1u) << recorder.text().utf8_string();
    EXPECT_EQ(recorder.text().Find("onPlayerInfo(13"), wxNOT_FOUND);
}
