// Statistic and report exchange files: exports with their dependencies, imports with
// their renamings, old sections and table names, the questions asked on clashes, and the
// copy of a report between the Cash and Tournament sections.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include "Core/CoreHooks.h"
#include "Core/Serialize.h"
#include "Database/LogCapture.h"
#include "Database/Stats/StatFileGenerator.h"
#include "Database/Stats/StatManager.h"
#include "Support/TestSupport.h"

namespace
{
namespace Gen = StatFileGenerator;
using Section = StatManager::st_section;

// Converts to UTF-8 in a std::string, which googletest can compare and print in failure messages.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// One comparison of the joined text checks names, number and order together.
std::string joined(const Array<wxString>& names)
{
    std::string out;
    for (const wxString& name : names)
        out += (out.empty() ? "" : ",") + u(name);
    return out;
}

// Lets a test write a list of names in place, which keeps the report definitions below readable.
Array<wxString> list(std::initializer_list<const char*> names)
{
    Array<wxString> out;
    for (const char* name : names)
        out.add(name);
    return out;
}

// The smallest set the tests need. "Tournament Sessions" is left out on purpose: the conversion
// test relies on Cash Sessions having no counterpart. An import or conversion into a section that
// is not here has nowhere to go.
Array<Section> sections()
{
    Array<Section> set;
    for (const char* name : {"Cash Player", "Cash Sessions", "Tournament Player"})
    {
        Section section;
        section.m_name = section.m_name2 = name;
        set.add(section);
    }
    return set;
}

// Answers every message box as told (OK when the list has run out) and records them.
class ScriptedBoxes
{
public:
    // Members are initialised in the order of their declaration, so boxes, the answers and the
    // index exist before the hook that uses them is installed. The hook captures this, so the
    // object must stay where it was built for as long as it is installed.
    explicit ScriptedBoxes(std::vector<int> answers = {})
        : m_answers(std::move(answers))
        , m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            // Recorded before answering, so boxes also shows questions for which the script had no
            // answer.
            boxes.push_back(request);
            if (m_next < m_answers.size())
                return m_answers[m_next++];
            return static_cast<int>(wxOK);
        }))
    {
    }
    // Puts the earlier dialog back, which must happen before the captured object is gone. Objects
    // of this class therefore have to be nested, the newest ending first.
    ~ScriptedBoxes() { CoreHooks::setMessageDialog(m_previous); }

    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    // Answers are used up from the front; m_next is the first one not given yet.
    std::vector<int> m_answers;
    size_t m_next = 0;
    CoreHooks::MessageDialogFn m_previous;
};

// Copies the stream's content. Callers close the scope of the wxSerialize first, so the writer is
// finished before the bytes are taken.
std::string bytesOf(wxMemoryOutputStream& out)
{
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Two managers with the same sections and built-in records. m_source also has customised ones to
// export and m_target receives them, so what differs in the target afterwards came from the file.
class StatExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (StatManager* stats : {&m_source, &m_target})
        {
            stats->installSets(sections(), sections(), sections());
            // Present on both sides and flagged built-in, so an import finds cnt_hands and Hands
            // already there and has no need to add them.
            stats->addColumn("Cash Player", "cnt_hands", "count(*)", false, "", "", 3, StatManager::FLAG_BUILTIN);
            stats->addStat("Cash Player", "Hands", "", "", "Hands", "cnt_hands", "", "", 40, 0,
                           StatManager::FLAG_BUILTIN);
        }
        // The dependency chain the tests follow: Top uses Rate, Won and cnt_hands; Rate uses the
        // variable won_per_bb and again Won; won_per_bb uses amt_won and amt_bb. Won and amt_won
        // are thus reached by more than one path and must still travel once. The last argument 0
        // makes these records customised.
        m_source.addColumn("Cash Player", "amt_won", "sum(cash_hand_player_statistics.amt_won)", false, "", "", 5, 0);
        m_source.addColumn("Cash Player", "amt_bb", "sum(cash_limit.amt_bb)", false, "", "", 5, 0);
        m_source.addVariable("Cash Player", "won_per_bb", "amt_won / amt_bb", "", "", 0);
        m_source.addStat("Cash Player", "Won", "", "", "Won", "amt_won", "", "", 40, 0, 0);
        m_source.addStat("Cash Player", "Rate", "", "", "Rate", "won_per_bb * #Won#", "", "", 40, 0, 0);
        m_source.addStat("Cash Player", "Top", "", "", "Top", "#Rate# + #Won# + cnt_hands", "", "", 40, 0, 0);
        StatManager::st_color rule;
        // The condition names the statistic it belongs to, so collecting dependencies from colour
        // rules would meet Top again while Top itself is being exported.
        rule.m_condition = "#Top# > 1";
        rule.m_tracker = true;
        rule.m_color = wxColour(200, 10, 10);
        Array<StatManager::st_color> rules;
        rules.add(rule);
        m_source.setStatColors("Cash Player", "Top", rules);
    }

    // Returns the exported file as bytes, or an empty string with the reason in error. The inner
    // scope ends the serializer before the bytes are copied out.
    std::string exportStat(const char* name, wxString& error)
    {
        wxMemoryOutputStream out;
        {
            wxSerialize stream(out, 1029, wxString());
            if (!m_source.exportStat("Cash Player", name, stream, error))
                return std::string();
        }
        return bytesOf(out);
    }

    // The input stream reads the caller's bytes in place without copying them, which is fine
    // because it ends with this call.
    bool importStat(StatManager& into, const std::string& bytes, wxString& error, wxString& section,
                    wxString& names, int flags = 0)
    {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        return into.importStat(in, error, section, names, flags);
    }

    // Writes the customised columns of a section as "name=expression;" in stored order. Built-in
    // ones are not in the custom set, so the text serves as a snapshot to compare before and after
    // an import.
    static std::string customColumns(const StatManager& stats, const wxString& section)
    {
        std::string out;
        for (const Section& found : stats.getCustomSet())
            if (found.m_name == section)
                for (const StatManager::st_column& column : found.m_columns)
                    out += u(column.m_name) + "=" + u(column.m_expr) + ";";
        return out;
    }

    // Declared before the managers, so it is already capturing while they are built and is still
    // there while they are destroyed.
    LogCapture m_log;
    StatManager m_source{"Source"};
    StatManager m_target{"Target"};
};
} // namespace

TEST_F(StatExchange, AStatisticTravelsWithEveryDependencyAndKeepsItsColours)
{
    wxString error;
    const std::string bytes = exportStat("Top", error);
    ASSERT_FALSE(bytes.empty()) << u(error);

    wxString section;
    wxString names;
    ASSERT_TRUE(importStat(m_target, bytes, error, section, names)) << u(error);
    EXPECT_EQ(u(section), "Cash Player");
    // The requested statistic comes first, then the ones it brought along, one per line. Won is
    // needed by both Top and Rate but is listed once.
    EXPECT_EQ(u(names), "Top\nRate\nWon\n");
    EXPECT_EQ(u(m_target.getStatValue("Cash Player", "Rate")), "won_per_bb * #Won#");
    EXPECT_EQ(u(m_target.getVariableExpr("Cash Player", "won_per_bb")), "amt_won / amt_bb");
    // The built-in column is there already and stays built-in.
    EXPECT_EQ(customColumns(m_target, "Cash Player"),
              "amt_bb=sum(cash_limit.amt_bb);amt_won=sum(cash_hand_player_statistics.amt_won);");
    // SetUp added records to this manager as well, yet the clash test below expects false after
    // such additions alone; the flag comes from the import.
    EXPECT_TRUE(m_target.isChanged());
    const Array<StatManager::st_color> colours = m_target.getStatColors("Cash Player", "Top");
    // Asserted because the next lines read the first rule.
    ASSERT_EQ(colours.getCount(), 1);
    EXPECT_EQ(u(colours[0].m_condition), "#Top# > 1");
    EXPECT_EQ(colours[0].m_color, wxColour(200, 10, 10));

    // The same statistic again is refused and adds nothing.
    wxString again;
    // Refusal applies to the statistic asked for. A dependency with a name already in use is
    // handled differently: it is reused or numbered, as the following test shows.
    EXPECT_FALSE(importStat(m_target, bytes, error, section, again));
    EXPECT_EQ(u(error), "A stat named Top already exists in Cash Player.\n\nYou must delete this stat before importing.");

    // A single statistic's name comes back alone.
    StatManager fresh("Fresh");
    // A new manager is needed, since m_target already holds Won from the first import and would
    // refuse it.
    fresh.installSets(sections(), sections(), sections());
    const std::string won = exportStat("Won", error);
    ASSERT_TRUE(importStat(fresh, won, error, section, names)) << u(error);
    // With a single name there is no trailing newline, unlike the list above.
    EXPECT_EQ(u(names), "Won");
}

TEST_F(StatExchange, DependenciesThatDifferTakeTheNextFreeNumber)
{
    // Same name and same expression as in the file, so this column is no clash and is used as it
    // is. No dialog is scripted in this test because none is expected.
    m_target.addColumn("Cash Player", "amt_won", "sum(cash_hand_player_statistics.amt_won)", false, "", "", 5, 0);
    // Won and Won 2 both exist with values other than the imported amt_won, so neither can stand
    // in for it and the import moves on to Won 3.
    m_target.addStat("Cash Player", "Won", "", "", "Won", "1", "", "", 40, 0, 0);
    m_target.addStat("Cash Player", "Won 2", "", "", "Won", "2", "", "", 40, 0, 0);
    wxString error;
    wxString section;
    wxString names;
    ASSERT_TRUE(importStat(m_target, exportStat("Top", error), error, section, names)) << u(error);
    EXPECT_EQ(u(names), "Top\nRate\nWon 3\n");
    EXPECT_EQ(u(m_target.getStatValue("Cash Player", "Won 3")), "amt_won");
    // The statistic that had the name first keeps its value.
    EXPECT_EQ(u(m_target.getStatValue("Cash Player", "Won")), "1");
}

TEST_F(StatExchange, ClashesAskAndAFailedOrCancelledImportAddsNothing)
{
    wxString error;
    const std::string bytes = exportStat("Top", error);
    struct Case
    {
        const char* name;
        // Puts the conflicting record into the target before the import.
        std::function<void(StatManager&)> prepare;
        // The replies in order; an empty list means the box is answered with OK, which is all an
        // error box offers.
        std::vector<int> answers;
        bool ok;
        const char* error;
        const char* caption;
        // The exact buttons and icon, which tell a question with a way out from a plain error.
        int style;
    };
    // The first case spells the column AMT_WON, so a clash must be found without regard to case. A
    // differing column or variable is a question the user can answer. A variable with the name of
    // an imported column cannot be settled by keeping either one, so that case ends in an error
    // with only an OK button.
    const Case cases[] = {
        {"a different customised column: OK keeps it",
         [](StatManager& s) { s.addColumn("Cash Player", "AMT_WON", "sum(1)", false, "", "", 5, 0); },
         {wxOK}, true, "", "Import Warning", wxOK | wxCANCEL | wxICON_QUESTION},
        {"a different customised column: Cancel",
         [](StatManager& s) { s.addColumn("Cash Player", "amt_won", "sum(1)", false, "", "", 5, 0); },
         {wxCANCEL}, false, "Import cancelled.", "Import Warning", wxOK | wxCANCEL | wxICON_QUESTION},
        {"a different variable: Cancel",
         [](StatManager& s) { s.addVariable("Cash Player", "won_per_bb", "1", "", "", 0); }, {wxCANCEL}, false,
         "Import cancelled.", "Import Warning", wxOK | wxCANCEL | wxICON_QUESTION},
        {"a variable named like a column",
         [](StatManager& s) { s.addVariable("Cash Player", "amt_bb", "1", "", "", 0); }, {}, false, "Import failed.",
         "Import Error", wxOK | wxICON_ERROR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew per case, so that one case's conflicting record does not raise a second box
        // in the next.
        StatManager target("Clash");
        target.installSets(sections(), sections(), sections());
        c.prepare(target);
        // Taken after prepare, so the conflicting column itself belongs to the expected state.
        const std::string before = customColumns(target, "Cash Player");
        // Lives for one iteration; its destructor puts the previous dialog back before the next
        // case installs its own.
        ScriptedBoxes boxes(c.answers);
        wxString section;
        wxString names;
        wxString failure;
        EXPECT_EQ(importStat(target, bytes, failure, section, names), c.ok);
        EXPECT_EQ(u(failure), c.error);
        // One clash asks one question. The assertion also protects the accesses to boxes[0] that
        // follow.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(u(boxes.boxes[0].caption), c.caption);
        EXPECT_EQ(boxes.boxes[0].style, c.style);
        EXPECT_EQ(u(boxes.boxes[0].okCaption), "&OK");
        if (c.ok)
        {
            // The message has to show the expression already in place, so the user can see what OK
            // keeps.
            EXPECT_NE(u(boxes.boxes[0].message).find("Current:sum(1)"), std::string::npos);
            // OK means the existing column wins: the imported statistics are added and from then
            // on use sum(1).
            EXPECT_EQ(u(target.getColumnExpr("Cash Player", "amt_won")), "sum(1)");
            EXPECT_EQ(u(target.getStatValue("Cash Player", "Top")), "#Rate# + #Won# + cnt_hands");
            continue;
        }
        // Columns met before the question are not left behind either.
        EXPECT_EQ(customColumns(target, "Cash Player"), before);
        EXPECT_EQ(target.getStat("Cash Player", "Won"), nullptr);
        // prepare added a record without setting the flag, so a true value here would mean that
        // the cancelled import had marked the catalogue for saving.
        EXPECT_FALSE(target.isChanged());
    }
}

TEST_F(StatExchange, OldSectionsNewerFilesAndDamagedFilesOfStatistics)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        const char* error;
        const char* section;
    };
    // Builds a file with one column and one statistic using it. Section, version and SQL are the
    // parts that vary, so a case differs from a good file in those alone.
    auto file = [](const char* section, int version, const char* sql) {
        Gen::Content c;
        c.exchange = true;
        c.sections = {section};
        c.columns = {{section, "old_col", sql}};
        c.stats = {{section, "Old Stat", "", "Old", "old_col"}};
        return Gen::statExchange(version, wxString(), c);
    };
    // 1029 is the newest version accepted and 1030 the first refused. The two zero bytes need an
    // explicit length, as the literal would otherwise end at the first. For separators, quoting
    // decides: in E'a\';' the backslash escapes the quote and the ';' is text; in a plain 'a\' the
    // backslash is an ordinary character, the text ends there, and the later ';' splits the
    // statement. A "--" comment runs to the end of its line, so the apostrophe in "it's" opens no
    // text.
    const Case cases[] = {
        {"a previous major version's player section", file("Holdem Cash Player Statistics", 1010, "sum(holdem_hand_player_detail.x)"),
         true, "", "Cash Player"},
        {"a previous major version's session section", file("Holdem Cash Sessions", 1010, "1"), false,
         "Stats from the section 'Holdem Cash Sessions' cannot be imported into this version of Velvane", ""},
        {"today's version", file("Cash Player", 1029, "sum(cash_hand_player_statistics.x)"), true, "", "Cash Player"},
        {"a newer version", file("Cash Player", 1030, "1"), false,
         "This statistic was exported from a newer version of Velvane. It cannot be imported.", ""},
        {"not a container", std::string("\x00\x00", 2), false, "This is not a valid statistic file.", ""},
        {"a second statement", file("Cash Player", 1029, "1; DROP TABLE cash_cache"), false,
         "The column old_col holds more than one SQL statement and cannot be imported.", ""},
        {"a separator inside a quoted text", file("Cash Player", 1029, "sum(case when x = E'a\\';' then 1 end)"),
         true, "", "Cash Player"},
        {"a quote inside a comment hides no separator", file("Cash Player", 1029, "sum(x) -- it's\n; DROP TABLE x"),
         false, "The column old_col holds more than one SQL statement and cannot be imported.", ""},
        {"a backslash ends a plain text", file("Cash Player", 1029, "sum(case when x = 'a\\' then 1 end); DROP TABLE x"),
         false, "The column old_col holds more than one SQL statement and cannot be imported.", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StatManager target("Old");
        target.installSets(sections(), sections(), sections());
        wxString error;
        wxString section;
        wxString names;
        EXPECT_EQ(importStat(target, c.bytes, error, section, names), c.ok);
        EXPECT_EQ(u(error), c.error);
        // The section is reported for an accepted file, under today's name even if the file has
        // the old one, and stays empty for a refused file.
        EXPECT_EQ(u(section), c.section);
        // Checked in Cash Player in all cases, as that is where the accepted files end up.
        EXPECT_EQ(target.getStat("Cash Player", "Old Stat") != nullptr, c.ok);
    }
    // The old file's SQL is converted to today's tables.
    StatManager target("Old");
    target.installSets(sections(), sections(), sections());
    wxString error;
    wxString section;
    wxString names;
    // Uses the first case by position, so the old player file has to stay at the head of the list.
    ASSERT_TRUE(importStat(target, cases[0].bytes, error, section, names));
    // Only the table name changes, from holdem_hand_player_detail to cash_hand_player_statistics;
    // the column after the dot stays as it was.
    EXPECT_EQ(u(target.getColumnExpr("Cash Player", "old_col")), "sum(cash_hand_player_statistics.x)");
}

// A damaged body claims more records than it holds, or stops inside a block: the file is
// refused whole with a message, before any room is made for the records it claims.
TEST_F(StatExchange, DamagedBodiesAreRefusedWithAMessage)
{
    // The largest 32-bit int, so multiplying it by a record size or reserving room for it would be
    // the first thing to go wrong.
    constexpr int kHuge = 0x7FFFFFFF;
    // The blocks in their order (sections, columns, variables, categories, statistics):
    // empty ones up to `damaged`, whose count is `count`; with a statistic, its record
    // holds that count in place of its categories' or its colour rules'.
    auto body = [](int damaged, int count, int inStat) {
        wxMemoryOutputStream out;
        {
            wxSerialize stream(out, 1029, wxString());
            // An empty block is an object holding the count 0. The reader takes these without
            // complaint and arrives at the block under test: damaged = 2 passes over sections and
            // columns and stops at the variables.
            for (int block = 0; block < damaged; ++block)
            {
                stream.EnterObject();
                stream << 0;
                stream.LeaveObject();
            }
            // This block is entered and not left, and nothing follows the count, so the body also
            // ends inside an open block.
            stream.EnterObject();
            if (inStat == 0)
            {
                stream << count;
            }
            else
            {
                // A count of one statistic that is true, so the reader goes on into the record and
                // meets the wrong count there.
                stream << 1;
                stream.EnterObject();
                // The fields have to match in order and type what the reader expects ahead of the
                // categories. A field added to the statistic's record must be added here too, or
                // the wrong count would be read from another place.
                stream << wxString("Cash Player") << wxString("Bad") << wxString() << wxString("Bad")
                       << wxString("cnt_hands") << wxString() << wxString() << 40 << 0 << false;
                stream << wxString() << false << false << false;
                // With inStat 2 the categories are given as none, which moves the wrong count on
                // to the colour rules.
                if (inStat == 2)
                    stream << 0;
                stream << count;
            }
        }
        return bytesOf(out);
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Huge, merely large and negative counts are all refused: 1 << 24 is 16777216, and even 1000
    // is more than the few bytes left can hold. The limit therefore follows from what remains in
    // the body and is not a fixed maximum.
    const Case cases[] = {
        {"a ten-byte body claiming every column", body(1, kHuge, 0), "Invalid record count in statistic file: 2147483647"},
        {"the sections' count", body(0, kHuge, 0), "Invalid record count in statistic file: 2147483647"},
        {"the variables' count", body(2, 1 << 24, 0), "Invalid record count in statistic file: 16777216"},
        {"the categories' count", body(3, kHuge, 0), "Invalid record count in statistic file: 2147483647"},
        {"the statistics' count", body(4, 1000, 0), "Invalid record count in statistic file: 1000"},
        {"a negative count", body(1, -5, 0), "Invalid record count in statistic file: -5"},
        {"a statistic's categories", body(4, kHuge, 1), "Invalid record count in statistic file: 2147483647"},
        {"a statistic's colour rules", body(4, kHuge, 2), "Invalid record count in statistic file: 2147483647"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxString error;
        wxString section;
        wxString names;
        // All cases share m_target. That works because a refused file leaves nothing behind, which
        // the complete import at the end confirms.
        EXPECT_FALSE(importStat(m_target, c.bytes, error, section, names));
        EXPECT_EQ("This is not a valid statistic file: " + std::string(c.message), u(error));
    }
    EXPECT_LT(body(1, kHuge, 0).size(), 40u) << "the damaged bodies stay small";

    // A whole export cut short anywhere inside its body.
    wxString error;
    const std::string whole = exportStat("Top", error);
    ASSERT_FALSE(whole.empty()) << u(error);
    // A stream with no records gives the length of the header, so the cuts below start where the
    // body does and test the body's reading, not the header's.
    wxMemoryOutputStream headerOnly;
    {
        wxSerialize stream(headerOnly, 1029, wxString());
    }
    const size_t start = headerOnly.GetSize();
    // The step of 7 samples cut positions across the body, so they fall in counts, texts and block
    // boundaries. The full length is never used, since the loop stops below it.
    for (size_t length = start; length < whole.size(); length += 7)
    {
        SCOPED_TRACE(length);
        wxString section;
        wxString names;
        // The string is shared by all rounds; clearing it keeps an earlier message from satisfying
        // the check.
        error.clear();
        EXPECT_FALSE(importStat(m_target, whole.substr(0, length), error, section, names));
        // Only the beginning is compared, because the rest depends on where the cut happened to
        // fall.
        EXPECT_TRUE(u(error).rfind("This is not a valid statistic file", 0) == 0) << u(error);
        EXPECT_EQ(nullptr, m_target.getStat("Cash Player", "Top"));
    }
    wxString section;
    wxString names;
    // The complete file still goes into the same manager. Had a cut file left Top behind, this
    // import would be refused as a duplicate.
    EXPECT_TRUE(importStat(m_target, whole, error, section, names)) << u(error);
}

TEST_F(StatExchange, MovingBetweenCashAndTournamentRewritesSectionsAndTables)
{
    struct Case
    {
        const char* name;
        const char* section;
        const char* sql;
        // Flag 4 moves to the tournament section and 8 to the cash section, while 2 without either
        // leaves the section alone. 4 on a file that is already a tournament one changes nothing.
        int flags;
        const char* targetSection;
        const char* expr;
    };
    // A move swaps the section and the table names together: cash_hand_player_statistics with
    // tourney_hand_player_statistics, and cash_limit with tourney_blinds. Column names after the
    // dot are kept, as amt_bb in the first case shows.
    const Case cases[] = {
        {"cash to tournament", "Cash Player", "sum(cash_hand_player_statistics.x) + max(cash_limit.amt_bb)", 4 | 2,
         "Tournament Player", "sum(tourney_hand_player_statistics.x) + max(tourney_blinds.amt_bb)"},
        {"already tournament", "Tournament Player", "sum(tourney_hand_player_statistics.x)", 4,
         "Tournament Player", "sum(tourney_hand_player_statistics.x)"},
        {"tournament to cash", "Tournament Player", "sum(tourney_hand_player_statistics.x) + max(tourney_blinds.y)", 8,
         "Cash Player", "sum(cash_hand_player_statistics.x) + max(cash_limit.y)"},
        {"no move", "Cash Player", "sum(cash_hand_player_statistics.x)", 2, "Cash Player",
         "sum(cash_hand_player_statistics.x)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Gen::Content content;
        content.exchange = true;
        content.sections = {c.section};
        content.columns = {{c.section, "moved_col", c.sql}};
        content.stats = {{c.section, "Moved", "", "M", "moved_col"}};
        StatManager target("Move");
        target.installSets(sections(), sections(), sections());
        wxString error;
        wxString section;
        wxString names;
        ASSERT_TRUE(importStat(target, Gen::statExchange(1029, wxString(), content), error, section, names, c.flags))
            << u(error);
        EXPECT_EQ(u(section), c.targetSection);
        // Looked up in the target section, so a record converted but stored under its old section
        // would fail here.
        EXPECT_EQ(u(target.getColumnExpr(c.targetSection, "moved_col")), c.expr);
        EXPECT_NE(target.getStat(c.targetSection, "Moved"), nullptr);
    }
}

TEST_F(StatExchange, ExportsOfMissingStatisticsAndUnwritableFilesFail)
{
    TestSupport::TempDir dir;
    wxString error;
    EXPECT_FALSE(m_source.exportStat("Cash Player", "Nothing", dir.file("nothing.vn4stat"), error));
    EXPECT_EQ(u(error), "Stat does not exist: Cash Player - Nothing");
    // The statistic exists this time, so the missing folder is the one reason left to fail, and
    // the message must name the path.
    EXPECT_FALSE(m_source.exportStat("Cash Player", "Top", dir.file("no-folder/x.vn4stat"), error));
    EXPECT_NE(u(error).find("no-folder/x.vn4stat"), std::string::npos) << u(error);
    // Both the report and the folder are missing. The message names the file, so the failure to
    // open it is the one reported.
    EXPECT_FALSE(m_source.exportReport("Cash Player", "Nothing", dir.file("no-folder/x.vn4rpt"), error));
    EXPECT_NE(u(error).find("no-folder/x.vn4rpt"), std::string::npos) << u(error);

    // A file that can be made is read back by the file form of the import.
    ASSERT_TRUE(m_source.exportStat("Cash Player", "Top", dir.file("top.vn4stat"), error)) << u(error);
    wxString section;
    wxString names;
    EXPECT_TRUE(m_target.importStat(dir.file("top.vn4stat"), error, section, names, 0)) << u(error);
    // A file that cannot be opened gives the same message as one with the wrong content.
    EXPECT_FALSE(m_target.importStat(dir.file("missing.vn4stat"), error, section, names, 0));
    EXPECT_EQ(u(error), "This is not a valid statistic file.");
}

// ---- reports --------------------------------------------------------------------------------

namespace
{
// Fills in the arguments the tests do not vary, so a call shows just the statistics and, where
// needed, filters, order and overrides.
void addReport(StatManager& stats, const char* section, const char* name, const Array<wxString>& list,
               const Array<wxString>& filters = Array<wxString>(),
               const Array<StatManager::st_orderby>& orderBy = Array<StatManager::st_orderby>(),
               const Array<StatManager::st_override>& overrides = Array<StatManager::st_override>())
{
    stats.addReport(section, name, "description", list, filters, true, orderBy, overrides, true, "", false, false, 0,
                    0);
}
} // namespace

TEST_F(StatExchange, AReportTravelsWithTheColumnsOfItsStatisticsOnce)
{
    // The four statistics share columns: Won, Rate and Top all lead to amt_won, and Hands and Top
    // both use cnt_hands. Written per statistic, the file would repeat them.
    addReport(m_source, "Cash Player", "Winners", list({"Won", "Rate", "Hands", "Top"}));
    wxMemoryOutputStream out;
    wxString error;
    ASSERT_TRUE(m_source.exportReport("Cash Player", "Winners", out, error)) << u(error);
    const std::string bytes = bytesOf(out);

    // The blocks as written: one section, each column once.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // The third argument is the marker of a report file. Statistic files are written with another
    // one, which is how the import tells the two kinds apart.
    wxSerialize reader(in, 1029, "VN3.Report.Export");
    ASSERT_TRUE(reader.IsOk());
    Array<Section> read;
    // The blocks follow each other in the stream, so the sections must be read first; the columns
    // are then put into them.
    StatManager::serializeSections(reader, read);
    StatManager::serializeColumns(reader, read, false);
    ASSERT_EQ(read.getCount(), 1);
    // The fixture gave the section a second name equal to the first, so an empty one here shows
    // that it is not carried in the file.
    EXPECT_EQ(u(read[0].m_name2), "");
    std::string columns;
    for (const StatManager::st_column& column : read[0].m_columns)
        columns += u(column.m_name) + ";";
    // Built-in cnt_hands is written along with the customised columns, so the file describes its
    // statistics completely.
    EXPECT_EQ(columns, "amt_bb;amt_won;cnt_hands;");

    // Imported where it came from: nothing new but the report, under a free name.
    wxString section;
    wxString report;
    // A new stream over the same bytes, since the reader above has already moved through the first
    // one.
    wxMemoryInputStream again(bytes.data(), bytes.size());
    const std::string before = customColumns(m_source, "Cash Player");
    ASSERT_TRUE(m_source.importReport(again, error, section, report)) << u(error);
    EXPECT_EQ(u(section), "Cash Player");
    // The name Winners is taken in the source itself, so the report gets the next free number and
    // is not refused as a statistic would be.
    EXPECT_EQ(u(report), "Winners 2");
    EXPECT_EQ(customColumns(m_source, "Cash Player"), before);
    EXPECT_EQ(joined(m_source.getReportStats("Cash Player", "Winners 2", false, false)), "Won,Rate,Hands,Top");
    // All four statistics matched those already there, so no numbered copies appear.
    EXPECT_EQ(joined(m_source.getStats("Cash Player", true)), "Hands,Won,Rate,Top");

    // Elsewhere, a statistic whose name is taken arrives numbered and the report follows.
    m_target.addStat("Cash Player", "Won", "", "", "Won", "1", "", "", 40, 0, 0);
    wxMemoryInputStream elsewhere(bytes.data(), bytes.size());
    ASSERT_TRUE(m_target.importReport(elsewhere, error, section, report)) << u(error);
    EXPECT_EQ(u(report), "Winners");
    // The report's list is rewritten to the new name; with "Won" left in place it would show the
    // target's unrelated statistic.
    EXPECT_EQ(joined(m_target.getReportStats("Cash Player", "Winners", false, false)), "Won 2,Rate,Hands,Top");
    // The imported colour rules show at once.
    const Array<StatManager::st_color> colours = m_target.getStatColors("Cash Player", "Top");
    ASSERT_EQ(colours.getCount(), 1);
    EXPECT_EQ(u(colours[0].m_condition), "#Top# > 1");
    EXPECT_EQ(u(m_target.getStatValue("Cash Player", "Won 2")), "amt_won");
    EXPECT_EQ(u(m_target.getVariableExpr("Cash Player", "won_per_bb")), "amt_won / amt_bb");
    EXPECT_FALSE(m_target.getReportProtected("Cash Player", "Winners"));
}

TEST_F(StatExchange, ReportFilesOfOtherVersionsAndSections)
{
    // Like the builder for statistic files, with the report itself optional. An empty filter text
    // means no filter at all, not one empty filter.
    auto file = [](const char* section, int version, bool withReport, const char* filter = "") {
        Gen::Content c;
        c.exchange = true;
        c.sections = {section};
        c.columns = {{section, "old_col", "sum(holdem_hand_player_statistics.x)"}};
        c.stats = {{section, "Old Stat", "", "Old", "old_col"}};
        if (withReport)
            c.reports = {{section, "Old Report", "", true, true, "", {"Old Stat"},
                          *filter ? std::vector<wxString>{filter} : std::vector<wxString>()}};
        return Gen::reportExchange(version, c);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        const char* error;
        // The name expected afterwards; "unchanged" is the value put in beforehand, so it shows
        // that the import did not touch the output.
        const char* report;
    };
    // A file without a report is still a success: its statistics are imported and just the report
    // name stays untouched. Filters are SQL as well, so they pass the same single-statement check
    // as column expressions, and one bad filter refuses the statistics with it.
    const Case cases[] = {
        {"the previous major version's player section", file("Holdem Cash Player Statistics", 1010, true), true, "",
         "Old Report"},
        {"the previous major version's session section", file("Holdem Cash Session", 1010, true), false,
         "Stats from the section 'Holdem Cash Session' cannot be imported into this version of Velvane", "unchanged"},
        {"no report in the file", file("Cash Player", 1029, false), true, "", "unchanged"},
        {"a newer version", file("Cash Player", 1030, true), false,
         "This report was exported from a newer version of Velvane. It cannot be imported.", "unchanged"},
        {"a statistic exchange file", [] {
             Gen::Content c;
             c.sections = {"Cash Player"};
             return Gen::statExchange(1029, wxString(), c);
         }(), false, "This is not a valid report file.", "unchanged"},
        {"a filter with a second statement", file("Cash Player", 1029, true, "#Old Stat# > 0; DELETE FROM x"), false,
         "A filter of the report Old Report holds more than one SQL statement and cannot be imported.", "unchanged"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StatManager target("Reports");
        target.installSets(sections(), sections(), sections());
        wxString error;
        wxString section;
        // Set to a marker rather than left empty, so that clearing the name would be noticed too.
        wxString report = "unchanged";
        wxMemoryInputStream in(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(target.importReport(in, error, section, report), c.ok);
        EXPECT_EQ(u(error), c.error);
        EXPECT_EQ(u(report), c.report);
        if (!c.ok)
        {
            // The refusal must cover the statistics, which stand before the report in the file.
            EXPECT_EQ(target.getStat("Cash Player", "Old Stat"), nullptr);
            continue;
        }
        EXPECT_EQ(u(section), "Cash Player");
        // Another old table name than in the statistic test, holdem_hand_player_statistics, and it
        // leads to the same table of today.
        EXPECT_EQ(u(target.getColumnExpr("Cash Player", "old_col")), "sum(cash_hand_player_statistics.x)");
        EXPECT_EQ(u(target.getStatValue("Cash Player", "Old Stat")), "old_col");
    }
}

TEST_F(StatExchange, ConvertingAReportRenamesForTournamentsAndPrunesWhatIsMissing)
{
    // Amount Won and Stake have tournament names, Chips Won and Blinds. Cash Only and Cash Too
    // have neither a renaming nor a statistic of that name on the tournament side, so they have to
    // be dropped.
    m_source.addStat("Cash Player", "Amount Won", "", "", "", "amt_won", "", "", 0, 0, 0);
    m_source.addStat("Cash Player", "Stake", "", "", "", "1", "", "", 0, 0, 0);
    m_source.addStat("Cash Player", "Cash Only", "", "", "", "1", "", "", 0, 0, 0);
    m_source.addStat("Cash Player", "Cash Too", "", "", "", "1", "", "", 0, 0, 0);
    // What is defined here decides what survives a conversion to tournaments. Hands is included
    // for the conversion back, where both sections have it.
    for (const char* name : {"Chips Won", "Blinds", "_BlindsID", "Hands"})
        m_source.addStat("Tournament Player", name, "", "", "", "1", "", "", 0, 0, 0);
    Array<StatManager::st_orderby> orderBy;
    // One order that can be renamed and one whose statistic will be missing, so both outcomes show
    // in the same report.
    orderBy.add(StatManager::st_orderby{"Stake", "asc"});
    orderBy.add(StatManager::st_orderby{"Cash Only", "desc"});
    Array<StatManager::st_override> overrides;
    // Names between '#' are to be renamed, while the title text "Won" outside them must stay as
    // written.
    overrides.add(StatManager::st_override{"stat", "#Amount Won#:title=Won;#Stake#"});
    // _LimitID is not defined as a statistic in the source section and still converts, since what
    // counts is that _BlindsID exists in the destination.
    addReport(m_source, "Cash Player", "Results", list({"_LimitID", "Amount Won", "Cash Only", "Stake", "Cash Too"}),
              Array<wxString>(), orderBy, overrides);

    Array<wxString> dropped;
    wxString error;
    ASSERT_TRUE(m_source.convertReport("Cash Player", "Results", dropped, error, false)) << u(error);
    EXPECT_EQ(joined(m_source.getReportStats("Tournament Player", "Results", false, false)),
              "_BlindsID,Chips Won,Blinds");
    // The later statistic comes first. Cash Only is missing both from the columns and from the
    // order, yet is reported once.
    EXPECT_EQ(joined(dropped), "Cash Too,Cash Only");
    const Array<StatManager::st_orderby> order = m_source.getReportOrderBy("Tournament Player", "Results");
    // The order by Cash Only is gone, and the assertion makes reading the remaining entry valid.
    ASSERT_EQ(order.getCount(), 1);
    EXPECT_EQ(u(order[0].m_stat), "Blinds");
    const Array<StatManager::st_override> kept = m_source.getReportOverride("Tournament Player", "Results");
    ASSERT_EQ(kept.getCount(), 1);
    EXPECT_EQ(u(kept[0].m_value), "#Chips Won#:title=Won;#Blinds#");

    // Back to Cash nothing is renamed; the tournament names the Cash section lacks go.
    addReport(m_source, "Tournament Player", "Back", list({"Chips Won", "Hands"}));
    // Emptied so that the names from the first conversion do not mix with those of the second.
    dropped = Array<wxString>();
    ASSERT_TRUE(m_source.convertReport("Tournament Player", "Back", dropped, error, false)) << u(error);
    EXPECT_EQ(joined(m_source.getReportStats("Cash Player", "Back", false, false)), "Hands");
    // The Cash section does have Amount Won, but the renaming works towards tournaments only, so
    // Chips Won is dropped and not turned back.
    EXPECT_EQ(joined(dropped), "Chips Won");

    struct Failure
    {
        const char* section;
        const char* report;
        const char* error;
    };
    // The second case depends on the conversion above having created Results in Tournament Player.
    // Run on its own it would succeed.
    const Failure failures[] = {
        {"Cash Player", "Nothing", "Report does not exist: [Cash Player] Nothing"},
        {"Cash Player", "Results", "The destination report already exists.  Unable to convert."},
        // "Cash Sessions" has no tournament counterpart.
        {"Cash Sessions", "Sessions", "The section 'Tournament Sessions' does not exist.  Unable to convert."},
    };
    // The report has to exist, so that the missing destination section is the one reason left for
    // the third failure.
    addReport(m_source, "Cash Sessions", "Sessions", list({"Hands"}));
    for (const Failure& f : failures)
    {
        SCOPED_TRACE(f.error);
        wxString failure;
        EXPECT_FALSE(m_source.convertReport(f.section, f.report, dropped, failure, false));
        EXPECT_EQ(u(failure), f.error);
    }
    // The same names that came back in dropped are logged, with separate messages for the columns
    // and for the order.
    EXPECT_TRUE(m_log.has("StatManager", "convertReport: Invalid stat: Cash Too"));
    EXPECT_TRUE(m_log.has("StatManager", "convertReport: Invalid order by stat: Cash Only"));
}
