// The five definition files: exact round trips of today's layout, every older version
// the readers convert, the merge of the customised definitions with its renamings, the
// backups, and a save that fails without harming the previous files.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/mstream.h>

#include "Core/ApiAppManager.h"
#include "Core/CoreHooks.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Database/LogCapture.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatFileGenerator.h"
#include "Database/Stats/StatManager.h"
#include "Support/TestSupport.h"

namespace
{
namespace Gen = StatFileGenerator;
using Section = StatManager::st_section;

// Goes through UTF-8 so that comparisons, joins and failure messages work on plain byte strings.
// The temporary buffer lives until the end of the statement, which is long enough for the returned
// string to copy it.
std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

std::string readBytes(const wxString& path)
{
    return TestSupport::readFile(path);
}

// Runs the boxes that are handed to the GUI thread at once, on the calling thread, and
// records them, for the life of the object.
class ImmediateBoxes
{
public:
    // Installing the hook yields the one it replaces, which is kept for the destructor. The hook
    // captures this object, so an instance must stay where it was constructed.
    ImmediateBoxes()
        : m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            // Answers as if the user had pressed OK, so the code that asked can go on without a
            // window.
            return wxOK;
        }))
    {
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<ImmediateBoxes, GuiThreadExecutor*>(
            &GuiThreadExecutor::s_signal_exec, this, &ImmediateBoxes::run)));
    }
    // Both connections point at this object, so they are taken back here, before any member is
    // destroyed.
    ~ImmediateBoxes()
    {
        m_slots.disconnectAll();
        CoreHooks::setMessageDialog(m_previous);
    }
    // The slot takes over the executor: it runs it in place and then deletes it, so nobody may use
    // the pointer after the signal has been emitted.
    void run(GuiThreadExecutor* executor)
    {
        executor->execute();
        delete executor;
    }

    // Declared before m_previous, and therefore constructed first: the hook installed while
    // m_previous is initialised writes into this vector.
    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    CoreHooks::MessageDialogFn m_previous;
    SlotContainer m_slots;
};

// A catalogue whose program folder and user folder are the test's own.
class StatFiles : public ::testing::Test
{
protected:
    // The program folder is a global option, so the old value is remembered and put back in
    // TearDown(). That runs before the fixture's members are destroyed, while the temporary folder
    // still exists.
    void SetUp() override
    {
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
    }
    void TearDown() override { Options::setAppDirectory(m_previousApp); }

    wxString builtInPath() const { return Options::getDataDirectory() + "/Stats/StatDefinitions.vn4"; }
    wxString reportsPath() const { return Options::getDataDirectory() + "/Reports/Reports.vn4"; }
    wxString userPath(const char* name) const { return Options::getUserDataDirectory() + "/" + name; }

    // The built-in file of the two player sections with one column and one statistic each.
    void writeBuiltIn(Gen::Content content = Gen::Content())
    {
        // Only an empty section list is filled in; a caller that names its own sections keeps
        // them.
        if (content.sections.empty())
            content.sections = {"Cash Player", "Tournament Player"};
        // Appended after the caller's records and present in every file written here. Tests look
        // up "cnt_hands" and expect "count(*)" as the sign that the built-in file was read, even
        // when a user file was refused.
        content.columns.push_back({"Cash Player", "cnt_hands", "count(*)"});
        content.stats.push_back({"Cash Player", "Hands", "", "Hands", "cnt_hands"});
        ASSERT_TRUE(Gen::writeFile(builtInPath(), Gen::builtInStats(1029, content)));
    }

    // Returns the messages of one component in the order they were logged, without the prefix. The
    // closing bracket belongs to the prefix, so "StatManager" does not also match "StatManager
    // (ERROR)"; letter case counts as well, which keeps "(Error)" and "(ERROR)" apart.
    std::vector<std::string> logged(const std::string& component) const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_log.lines())
            if (line.rfind("[" + component + "] ", 0) == 0)
                out.push_back(line.substr(component.size() + 3));
        return out;
    }

    TestSupport::TempDir m_app;
    wxString m_previousApp;
    LogCapture m_log;
};

// One file of each kind at today's version, as the generator writes it.
Gen::Content fullContent()
{
    Gen::Content c;
    c.sections = {"Cash Player", "Tournament Player"};
    Gen::Column a{"Cash Player", "amt_won", "sum(cash_hand_player_statistics.amt_won)", false, "sum", "Won", 5, true};
    Gen::Column b{"Cash Player", "Group_Col", "cash_limit.id_limit", true, "", "", 3, false};
    Gen::Column t{"Tournament Player", "cnt_t", "count(*)", false, "", "", 4, true};
    // Records are grouped by section, in the order of c.sections. The catalogue keeps records
    // inside their sections, so a written block can only match the generated bytes if these are
    // grouped the same way.
    c.columns = {a, b, t};
    c.variables = {{"Cash Player", "bb_won", "amt_won / 2", "amt_won", "Per two"}, {"Cash Player", "a_var", "1", "", ""}};
    Gen::Stat s{"Cash Player", "Amount Won", "Money won", "Won", "amt_won", "format_number(this, 2)", "sum", 50, 2, true};
    // A character outside ASCII, so the round trip also covers text that does not fit in seven
    // bits.
    s.details = "Details \u00e9";
    s.essential = true;
    s.fixedType = true;
    s.showWhenApplicable = true;
    s.categories = {"Results", "My Currency"};
    // One rule with a condition and one without, with opposite flags. The top byte of a colour is
    // its alpha, so the second is green with alpha 0x80 and would show a lost alpha value.
    s.colours = {{"#Amount Won# < 0", true, false, 0xFFCC0000u}, {"", false, true, 0x8000FF00u}};
    Gen::Stat b2{"Cash Player", "bb Won", "", "bb", "bb_won"};
    Gen::Stat t2{"Tournament Player", "Hands T", "", "H", "cnt_t"};
    c.stats = {s, b2, t2};
    c.statOvers = {{"Cash Player", "Amount Won", "color", "\"x\":0:true:false\t"}};
    Gen::Report r{"Cash Player", "Overview", "All players", false, true, "simple", {"Amount Won", "bb Won"},
                  {"#Amount Won# > 0"}, {"Amount Won"}, {{"Amount Won", "desc"}}, {{"grouping", "none"}}};
    c.reports = {r};
    return c;
}

// Gives the blocks sections to put their records in. Of the five files only the built-in one
// carries a sections block, so for the others the sections must exist before anything is read.
Array<Section> sectionsOf(const Gen::Content& c)
{
    Array<Section> set;
    for (const wxString& name : c.sections)
    {
        Section section;
        section.m_name = section.m_name2 = name;
        set.add(section);
    }
    return set;
}
} // namespace

// Each case pairs the bytes of one file with a function that runs its blocks. Those bytes are read
// into sections, written out again and compared as a whole, so a field that is dropped, reordered
// or changed in either direction shows up.
TEST_F(StatFiles, EveryFileReadAndWrittenAgainGivesTheSameBytes)
{
    StatManager stats("RoundTrip");
    struct Case
    {
        const char* file;
        std::string bytes;
        // The same function reads and writes: the direction comes from the stream the wxSerialize
        // was made on. The calls must stand in the order of the blocks in the file, as nothing
        // else tells one block from the next.
        std::function<void(wxSerialize&, Array<Section>&)> blocks;
    };
    const Gen::Content c = fullContent();
    // Built-in statistics take their colours from overrides only.
    Gen::Content builtIn = c;
    // The generator would write the rules into the file, but the reader does not keep them for a
    // built-in statistic, so the second writing could not give the same bytes.
    for (Gen::Stat& stat : builtIn.stats)
        stat.colours.clear();
    Gen::Content external;
    external.stats = {{"Cash Player", "Api Stat", "", "A", "1"}};
    const Case cases[] = {
        {"StatDefinitions.vn4", Gen::builtInStats(1029, builtIn),
         [&](wxSerialize& s, Array<Section>& set) {
             StatManager::serializeSections(s, set);
             StatManager::serializeColumns(s, set, false);
             StatManager::serializeVariables(s, set, false);
             StatManager::serializeCategories(s, set);
             stats.serializeStats(s, set, false, false, false);
         }},
        {"StatDefinitionsCustomized.vn4", Gen::customStats(1029, c),
         [&](wxSerialize& s, Array<Section>& set) {
             // The customised file has neither a sections nor a categories block; it starts with
             // the columns and ends with the statistic overrides.
             StatManager::serializeColumns(s, set, true);
             StatManager::serializeVariables(s, set, true);
             stats.serializeStats(s, set, true, false, false);
             StatManager::serializeStatOvers(s, set);
         }},
        {"StatDefinitionsExternal.vn4", Gen::externalStats(1029, external),
         [&](wxSerialize& s, Array<Section>& set) {
             StatManager::serializeCategories(s, set);
             stats.serializeStats(s, set, false, false, false);
         }},
        {"Reports.vn4", Gen::reports(1029, c, false),
         [&](wxSerialize& s, Array<Section>& set) { StatManager::serializeReports(s, set, false); }},
        {"ReportsCustomized.vn4", Gen::reports(1029, c, true),
         [&](wxSerialize& s, Array<Section>& set) {
             StatManager::serializeReports(s, set, true);
             StatManager::serializeReportOvers(s, set);
         }},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.file);
        // A fresh set for each file, so no record of the previous case can get into the next
        // output.
        Array<Section> set = sectionsOf(c);
        wxMemoryInputStream in(row.bytes.data(), row.bytes.size());
        wxSerialize reader(in, 1029, wxString());
        row.blocks(reader, set);
        // Stops at a failed read, which would otherwise only appear as a confusing difference in
        // the bytes.
        ASSERT_TRUE(reader.IsOk());
        wxMemoryOutputStream out;
        {
            // The writer has its own scope, so it is gone before the buffer is copied and anything
            // it does at its end is already in the output.
            wxSerialize writer(out, 1029, wxString());
            row.blocks(writer, set);
            ASSERT_TRUE(writer.IsOk());
        }
        std::string again(out.GetSize(), '\0');
        out.CopyTo(again.data(), again.size());
        // The comparison includes the header in front of the first block, which comes from the
        // writer and not from the block functions.
        EXPECT_EQ(again, row.bytes);
    }
}

// The expected bytes are put together by hand here, without the generator. The round trip alone
// would not notice a mistake that the generator and the serializer have in common.
TEST_F(StatFiles, TheCustomisedFileFollowsTheBlockLayoutByteForByte)
{
    StatManager stats("Layout");
    Section section;
    section.m_name = section.m_name2 = "Cash Player";
    StatManager::st_column column;
    column.m_section = "Cash Player";
    column.m_name = "ab";
    column.m_expr = "1";
    // Stored as the integer 3 in the expected bytes, so the numeric value of this enumerator is
    // part of the file format and must not change.
    column.m_valueType = Query::VALTYPE_INT;
    column.m_cached = true;
    section.m_columns.add(column);
    // Differs from the first column in its name and the temporary flag only. The block must then
    // claim one record, not two: the count is written ahead of the records and has to leave
    // temporary ones out already.
    StatManager::st_column temporary = column;
    temporary.m_name = "never";
    temporary.m_temporary = true;
    section.m_columns.add(temporary);
    StatManager::st_stat stat;
    stat.m_section = "Cash Player";
    stat.m_name = "S";
    stat.m_value = "ab";
    stat.m_width = 7;
    stat.m_categories.add("Bets");
    StatManager::st_color rule;
    rule.m_condition = "c";
    rule.m_tracker = true;
    // Red, green, blue and alpha get four different values, so a swapped channel cannot go
    // unnoticed. The stored integer is 0x44112233: alpha on top, then red, green and blue.
    rule.m_color = wxColour(0x11, 0x22, 0x33, 0x44);
    stat.m_colors.add(rule);
    section.m_stats.add(stat);
    Array<Section> set;
    set.add(section);

    wxMemoryOutputStream out;
    {
        wxSerialize writer(out, 1029, wxString());
        StatManager::serializeColumns(writer, set, true);
        StatManager::serializeVariables(writer, set, true);
        stats.serializeStats(writer, set, true, false, false);
        StatManager::serializeStatOvers(writer, set);
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());

    // Most significant byte first: 1029 is 0x0405 and becomes 00 00 04 05.
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // The length counts characters, not bytes, and each character takes two bytes, high byte
    // first: "ab" becomes 's', 00 00 00 02, 00 'a', 00 'b'. The high byte is fixed at zero, so
    // this helper is good for ASCII text only.
    auto str = [&](const std::string& text) {
        std::string item = "s" + be32(static_cast<uint32_t>(text.size()));
        for (char ch : text)
            item += std::string{'\0', ch};
        return item;
    };
    // An integer is the letter 'i', a byte 4 and the four bytes of the value, so 1 becomes 'i' 04
    // 00 00 00 01.
    auto integer = [&](uint32_t v) { return "i\x04" + be32(v); };
    auto boolean = [](bool v) { return std::string{'b', char(v ? 1 : 0)}; };
    // The header is followed by one '<' ... '>' pair for each block, with the record count inside
    // it and a further pair around each record. In a statistic the counts of categories and
    // colours stand before the '<' instead. An empty block still takes its brackets and a zero
    // count.
    const std::string expected =
        be32(0) + be32(1029) +
        // columns: one record (the temporary one is not written)
        "<" + integer(1) + "<" + str("Cash Player") + str("ab") + str("1") + boolean(false) + str("") + str("") +
        integer(3) + boolean(true) + ">" + ">" +
        // variables: none
        "<" + integer(0) + ">" +
        // statistics
        "<" + integer(1) + "<" + str("Cash Player") + str("S") + str("") + str("") + str("ab") + str("") + str("") +
        integer(7) + integer(0) + boolean(false) + str("") + boolean(false) + boolean(false) + boolean(false) +
        integer(1) + "<" + str("Bets") + ">" + integer(1) + "<" + str("c") + boolean(false) + boolean(true) +
        integer(0x44112233u) + ">" + ">" + ">" +
        // statistic overrides: none
        "<" + integer(0) + ">";
    EXPECT_EQ(bytes, expected);
}

TEST_F(StatFiles, OlderCustomisedFilesAreReadByTheirVersionsLayout)
{
    writeBuiltIn();
    // Every version here is below 1029, so each pass goes through the conversion and must leave a
    // backup. The expectations below switch at the version where the layout or a conversion
    // changes.
    for (int version = 1011; version <= 1028; ++version)
    {
        SCOPED_TRACE(version);
        Gen::Content c;
        // Two renamings with different limits meet in one expression. Up to 1014 both names are
        // converted, from 1015 to 1017 only "cash_blinds" becomes "cash_limit", and from 1018 the
        // text stays as it is.
        c.columns = {{"Cash Player", "old_col", "holdem_hand_player_statistics.flg_vpip + cash_blinds.amt_bb", false,
                      "", "", 5, false}};
        Gen::Stat s{"Cash Player", "Old Stat", "", "Old", "old_col"};
        s.details = "D";
        s.essential = true;
        s.fixedType = true;
        s.showWhenApplicable = true;
        // At 1011 these three names end as the single category "Bets"; from 1012 on they are kept
        // as they stand and in this order.
        s.categories = {"Bet Type - Bet", "Bet Type - CBet", "Aggression"};
        // The same number means two colours. Up to 1012 its low byte is red and the result is
        // opaque; later it is read as alpha, red, green, blue, so 0x000000FF is blue 255 with
        // alpha 0.
        s.colours = {{"", false, true, 255u}};
        c.stats = {s};
        ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsCustomized.vn4"), Gen::customStats(version, c)));

        // A new catalogue for each version, so nothing read in the previous pass can satisfy the
        // checks of this one.
        StatManager stats("Old");
        stats.loadStats();

        const wxString expr = wxString(version <= 1014 ? "cash_hand_player_statistics.flg_vpip"
                                                       : "holdem_hand_player_statistics.flg_vpip") +
                              (version <= 1017 ? " + cash_limit.amt_bb" : " + cash_blinds.amt_bb");
        EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "old_col")), u(expr));
        // Before 1014 the flag is not stored; at 1014 and 1015 a false one is guessed again.
        EXPECT_EQ(stats.getColumnCached("Cash Player", "old_col"), version <= 1015);
        EXPECT_FALSE(stats.getColumnProtected("Cash Player", "old_col"));
        // Details and the essential flag are in the file from 1012, the fixed type from 1022 and
        // the show-when-applicable flag from 1024. For a version without the field the statistic
        // gets an empty text or false.
        EXPECT_EQ(u(stats.getStatDetails("Cash Player", "Old Stat")), version >= 1012 ? "D" : "");
        EXPECT_EQ(stats.getStatEssential("Cash Player", "Old Stat"), version >= 1012);
        const StatManager::st_stat* stat = stats.getStat("Cash Player", "Old Stat");
        ASSERT_NE(stat, nullptr);
        EXPECT_EQ(stat->m_fixedType, version >= 1022);
        EXPECT_EQ(stat->m_showWhenApplicable, version >= 1024);
        std::string categories;
        for (const wxString& name : stat->m_categories)
            categories += u(name) + ";";
        EXPECT_EQ(categories, version <= 1011 ? "Bets;" : "Bet Type - Bet;Bet Type - CBet;Aggression;");
        const Array<StatManager::st_color> colours = stats.getStatColors("Cash Player", "Old Stat");
        ASSERT_EQ(colours.getCount(), 1);
        const wxColour expected = version <= 1012 ? wxColour(255, 0, 0, 255) : wxColour(0, 0, 255, 0);
        EXPECT_EQ(colours[0].m_color, expected);
        // Alpha is compared on its own, so the check does not depend on whether the equality of
        // wxColour looks at it.
        EXPECT_EQ(colours[0].m_color.Alpha(), expected.Alpha());
        // The version goes in before the extension: version 1011 gives
        // "StatDefinitionsCustomized.1011.vn4.backup".
        EXPECT_TRUE(wxFileExists(userPath("StatDefinitionsCustomized.vn4").BeforeLast('.') +
                                 wxString::Format(".%d.vn4.backup", version)));
    }
}

TEST_F(StatFiles, AVersionBackupIsMadeOnceAndANewerFileIsRefused)
{
    writeBuiltIn();
    Gen::Content c;
    c.columns = {{"Cash Player", "mine", "2"}};
    const wxString custom = userPath("StatDefinitionsCustomized.vn4");
    const wxString backup = userPath("StatDefinitionsCustomized.1028.vn4.backup");
    ASSERT_TRUE(Gen::writeFile(custom, Gen::customStats(1028, c)));
    // Taken before the load, so the backup is compared with the file as the user had it and not
    // with anything converted.
    const std::string first = readBytes(custom);
    StatManager stats("Backups");
    stats.loadStats();
    ASSERT_TRUE(wxFileExists(backup));
    EXPECT_EQ(readBytes(backup), first);

    // A second load of a changed file of the same version keeps the first backup.
    c.columns[0].expr = "3";
    ASSERT_TRUE(Gen::writeFile(custom, Gen::customStats(1028, c)));
    stats.loadStats();
    EXPECT_EQ(readBytes(backup), first);
    EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "mine")), "3");

    // Today's version gets none; a newer one is not read at all.
    for (int version : {1029, 1030})
    {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Gen::writeFile(custom, Gen::customStats(version, c)));
        // The same catalogue is loaded each time, and it held "mine" from the pass before. That
        // the lookup is empty after version 1030 shows that a load starts the file's records
        // afresh instead of keeping old ones.
        stats.loadStats();
        EXPECT_FALSE(wxFileExists(userPath(wxString::Format("StatDefinitionsCustomized.%d.vn4.backup", version))));
        EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "mine")), version == 1029 ? "3" : "");
    }
    // Refusing the customised file does not stop the load: the built-in definitions are there all
    // the same.
    EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "cnt_hands")), "count(*)");
}

TEST_F(StatFiles, ACustomisedFileClaimingMoreRecordsThanItHoldsAddsNone)
{
    writeBuiltIn();
    const wxString custom = userPath("StatDefinitionsCustomized.vn4");
    Gen::Content c;
    c.columns = {{"Cash Player", "mine", "2"}};
    ASSERT_TRUE(Gen::writeFile(custom, Gen::customStats(1029, c)));
    StatManager stats("Damaged");
    stats.loadStats();
    // The intact file is read first. It proves that the record is readable as such, so its absence
    // below comes from the refusal.
    ASSERT_EQ(u(stats.getColumnExpr("Cash Player", "mine")), "2");

    // The columns block holds one column but claims every one there could be; then the
    // variables block claims more than the bytes left.
    for (const int block : {0, 1})
    {
        SCOPED_TRACE(block);
        wxMemoryOutputStream out;
        {
            wxSerialize stream(out, 1029, wxString());
            stream.EnterObject();
            // 0x7FFFFFFF is 2147483647, the largest signed 32-bit count. The reader has to reject
            // it before making room for that many records.
            stream << (block == 0 ? 0x7FFFFFFF : 1);
            stream.EnterObject();
            // The fields of one column in file order: section, name, expression, group flag, two
            // texts, value type and cached flag. With a count of 1 this block is valid.
            stream << wxString("Cash Player") << wxString("mine") << wxString("2") << false << wxString()
                   << wxString() << 3 << true;
            stream.LeaveObject();
            stream.LeaveObject();
            stream.EnterObject();
            // The stream ends right after this count. In the second pass the columns block before
            // it is complete and correct, and its column still must not reach the catalogue: a
            // customised file is taken as a whole or not at all.
            stream << 1000;
        }
        std::string bytes(out.GetSize(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        ASSERT_TRUE(Gen::writeFile(custom, bytes));
        // The log keeps the lines of the earlier loads, so the test counts what this load adds:
        // exactly one error.
        const size_t before = logged("StatManager (Error)").size();
        stats.loadStats();
        EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "mine")), "") << "a refused file adds nothing";
        EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "cnt_hands")), "count(*)");
        const std::vector<std::string> errors = logged("StatManager (Error)");
        ASSERT_EQ(before + 1, errors.size());
        EXPECT_EQ("Error loading custom stats: Invalid record count in statistic file: " +
                      std::string(block == 0 ? "2147483647" : "1000"),
                  errors.back());
    }
}

// Up to version 1016 two columns whose names differ only in letter case are duplicates, and the
// second gets "_duplicate" added. From 1017 both keep their names.
TEST_F(StatFiles, CaseOnlyDuplicatesOfOldFilesAreRenamedWithOneMessagePerRun)
{
    writeBuiltIn();
    Gen::Content c;
    c.columns = {{"Cash Player", "Dup", "1"}, {"Cash Player", "dup", "2"}};
    ImmediateBoxes boxes;
    // 1016 comes twice on purpose of the count at the end: the third pass finds the duplicates
    // again, with a new catalogue, and must not bring a second box.
    for (int version : {1016, 1017, 1016})
    {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsCustomized.vn4"), Gen::customStats(version, c)));
        StatManager stats("Duplicates");
        stats.loadStats();
        const Array<wxString> names = stats.getColumns("Cash Player", true);
        std::string joined;
        for (const wxString& name : names)
            joined += u(name) + ";";
        // The list also holds the built-in columns, so the test looks for the pair inside it
        // instead of comparing the whole text.
        EXPECT_NE(joined.find(version == 1016 ? "Dup;dup_duplicate;" : "Dup;dup;"), std::string::npos) << joined;
        if (version == 1016)
        {
            EXPECT_FALSE(stats.getColumnCached("Cash Player", "dup_duplicate"));
            const std::vector<std::string> errors = logged("StatManager (ERROR)");
            ASSERT_GE(errors.size(), 2u);
            // Looked up from the end, because the log still has the pair from the first pass when
            // the third one runs.
            EXPECT_EQ(errors[errors.size() - 2], "Duplicate column found: dup; expr: 2");
            EXPECT_EQ(errors.back(), "Pre-Existing: Dup; expr: 1)");
        }
    }
    // Whichever of the loads found the duplicates, the box came once in this run.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(u(boxes.boxes[0].caption), "Duplicate Columns");
    EXPECT_EQ(boxes.boxes[0].style, wxOK | wxICON_WARNING);
}

// Customised records give way to built-in ones. Columns and variables get "_custom" added and
// statistics " (Custom)", again and again until the name is free; the comparison respects letter
// case.
TEST_F(StatFiles, CustomisedRecordsNamedLikeBuiltInOnesAreRenamed)
{
    Gen::Content base;
    base.columns = {{"Cash Player", "x", "1"}, {"Cash Player", "x_custom", "1"}};
    base.variables = {{"Cash Player", "v", "1"}};
    base.stats = {{"Cash Player", "VPIP", "", "", "1"}};
    writeBuiltIn(base);
    Gen::Content c;
    c.columns = {{"Cash Player", "x", "2"}, {"Cash Player", "CNT_HANDS", "3"}};
    c.variables = {{"Cash Player", "v", "2"}};
    c.stats = {{"Cash Player", "VPIP", "", "", "2"}, {"Cash Player", "vpip", "", "", "3"}};
    ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsCustomized.vn4"), Gen::customStats(1029, c)));
    StatManager stats("Merge");
    stats.loadStats();

    const Section* custom = nullptr;
    // Kept in a named variable because the pointer found below refers to an element of this array.
    const Array<Section> set = stats.getCustomSet();
    for (const Section& section : set)
        if (section.m_name == "Cash Player")
            custom = &section;
    ASSERT_NE(custom, nullptr);
    std::string columns;
    for (const StatManager::st_column& column : custom->m_columns)
        columns += u(column.m_name) + "=" + u(column.m_expr) + ";";
    // "x" met "x" and then, renamed, "x_custom"; other letter case is no duplicate.
    EXPECT_EQ(columns, "CNT_HANDS=3;x_custom_custom=2;");
    ASSERT_EQ(custom->m_variables.getCount(), 1);
    EXPECT_EQ(u(custom->m_variables[0].m_name), "v_custom");
    std::string names;
    for (const StatManager::st_stat& stat : custom->m_stats)
        names += u(stat.m_name) + ";";
    EXPECT_EQ(names, "VPIP (Custom);vpip;");
    const std::vector<std::string> notes = logged("StatManager");
    // Each step of a repeated renaming has its own note, so "x" leaves two of them.
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Duplicate Column in Cash Player: 'x' renamed to 'x_custom'"),
              notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        "Duplicate Column in Cash Player: 'x_custom' renamed to 'x_custom_custom'"),
              notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Duplicate Stat in Cash Player: 'VPIP' renamed to 'VPIP (Custom)'"),
              notes.end());
    ASSERT_FALSE(notes.empty());
    // Only the beginning is compared, as the text after it varies with the load.
    EXPECT_EQ(notes.back().rfind("Stats and reports loaded. Load: ", 0), 0u) << notes.back();
}

// External statistics share the rules of built-in ones: they are protected and lose their own
// colour rules. Of two with exactly the same name one is removed rather than renamed, while "vpip"
// beside "VPIP" stays.
TEST_F(StatFiles, ExternalDuplicatesAreRemovedAndCountAsBuiltIn)
{
    writeBuiltIn();
    Gen::Content c;
    Gen::Stat coloured{"Cash Player", "VPIP", "", "", "1"};
    coloured.colours = {{"", false, true, 0xFF000000u}};
    c.stats = {coloured, {"Cash Player", "VPIP", "", "", "2"}, {"Cash Player", "vpip", "", "", "3"}};
    ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsExternal.vn4"), Gen::externalStats(1029, c)));
    StatManager stats("External");
    stats.loadStats();
    const Array<wxString> names = stats.getStats("Cash Player", true);
    EXPECT_EQ(std::count(names.begin(), names.end(), wxString("VPIP")), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), wxString("vpip")), 1);
    EXPECT_TRUE(stats.getStatProtected("Cash Player", "vpip"));
    EXPECT_TRUE(stats.getStatColors("Cash Player", "VPIP").isEmpty());
    const std::vector<std::string> notes = logged("StatManager");
    EXPECT_NE(std::find(notes.begin(), notes.end(), "Removed 1 duplicate API stats"), notes.end());
    // The external file adds no categories; the section has the 14 of today's set.
    EXPECT_EQ(stats.getCategories("Cash Player").getCount(), 14);
}

TEST_F(StatFiles, SavingKeepsBackupsAndSkipsTemporaryRecords)
{
    writeBuiltIn();
    Gen::Content reports;
    reports.reports = {{"Cash Player", "Built", "", true, true, "", {"Hands"}}};
    ASSERT_TRUE(Gen::writeFile(reportsPath(), Gen::reports(1029, reports, false)));
    Gen::Content mine;
    mine.columns = {{"Cash Player", "mine", "2"}};
    mine.reports = {{"Cash Player", "Mine", "", true, true, "", {"Hands"}}};
    ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsCustomized.vn4"), Gen::customStats(1029, mine)));
    ASSERT_TRUE(Gen::writeFile(userPath("ReportsCustomized.vn4"), Gen::reports(1029, mine, true)));
    // The load leaves the file of today's version alone, so these are the bytes that the save must
    // move to the backup.
    const std::string previous = readBytes(userPath("StatDefinitionsCustomized.vn4"));

    StatManager stats("Save");
    stats.loadStats();
    // One temporary record of each kind. They live in this catalogue only and must not get into
    // any file.
    stats.addColumn("Cash Player", "temp_col", "5", false, "", "", 3, StatManager::FLAG_TEMPORARY);
    stats.addVariable("Cash Player", "temp_var", "5", "", "", StatManager::FLAG_TEMPORARY);
    stats.addStat("Cash Player", "Temp Stat", "", "", "", "1", "", "", 0, 0, StatManager::FLAG_TEMPORARY);
    stats.addReport("Cash Player", "Temp Report", "", Array<wxString>(), Array<wxString>(), true,
                    Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, "", false, true, 0, 0);

    wxString error;
    EXPECT_TRUE(stats.saveStats(&error)) << error;

    // The backup of a save has no version in its name, which keeps it apart from the copies made
    // when an older file is converted.
    EXPECT_EQ(readBytes(userPath("StatDefinitionsCustomized.vn4.backup")), previous);
    EXPECT_TRUE(wxFileExists(userPath("ReportsCustomized.vn4.backup")));
    // There was no external file before; a save writes it even when it has nothing to hold.
    EXPECT_TRUE(wxFileExists(userPath("StatDefinitionsExternal.vn4")));

    // A fresh catalogue reads the saved files without the temporary records; a reload
    // keeps the temporary report of its own customised set.
    StatManager reread("Reread");
    reread.loadStats();
    EXPECT_EQ(u(reread.getColumnExpr("Cash Player", "mine")), "2");
    EXPECT_EQ(reread.getColumnExpr("Cash Player", "temp_col"), "");
    EXPECT_EQ(reread.getVariableExpr("Cash Player", "temp_var"), "");
    EXPECT_EQ(reread.getStat("Cash Player", "Temp Stat"), nullptr);
    EXPECT_FALSE(reread.containsReport("Cash Player", "Temp Report"));
    EXPECT_TRUE(reread.containsReport("Cash Player", "Mine"));
    stats.loadStats();
    EXPECT_TRUE(stats.containsReport("Cash Player", "Temp Report"));
    // The temporary column outlives the reload just as the report does, although the file read
    // again does not contain it.
    EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "temp_col")), "5");
}

TEST_F(StatFiles, AFailedSaveLeavesThePreviousFileWholeAndSaysSo)
{
    writeBuiltIn();
    Gen::Content mine;
    mine.columns = {{"Cash Player", "mine", "2"}};
    ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsCustomized.vn4"), Gen::customStats(1029, mine)));
    StatManager stats("Failing");
    stats.loadStats();
    const std::string previous = readBytes(userPath("StatDefinitionsCustomized.vn4"));
    // An ordinary, lasting column, so the file written by the save has to differ from the previous
    // bytes.
    stats.addColumn("Cash Player", "another", "3", false, "", "", 3, 0);

    // A folder in the place of the external file: that file cannot be replaced.
    ASSERT_TRUE(wxMkdir(userPath("StatDefinitionsExternal.vn4")));
    wxString error;
    // One file that cannot be replaced makes the whole save report failure, and the message names
    // it. The remaining files are written nevertheless.
    EXPECT_FALSE(stats.saveStats(&error));
    EXPECT_NE(u(error).find("StatDefinitionsExternal.vn4"), std::string::npos) << u(error);
    // The others are written whole.
    EXPECT_NE(readBytes(userPath("StatDefinitionsCustomized.vn4")), previous);
    StatManager reread("Reread");
    reread.loadStats();
    EXPECT_EQ(u(reread.getColumnExpr("Cash Player", "another")), "3");
    EXPECT_TRUE(wxDirExists(userPath("StatDefinitionsExternal.vn4")));

    // Nothing but the renamed complete file ever takes the old file's place: no
    // temporary file is left behind.
    wxArrayString files;
    wxDir::GetAllFiles(Options::getUserDataDirectory(), &files, "*vntmp*");
    EXPECT_TRUE(files.IsEmpty());
}

TEST_F(StatFiles, OnlyAChangedGlobalCatalogueAnnouncesItsSaveAndEverySaveDropsTheReportQueries)
{
    writeBuiltIn();
    Gen::Content reports;
    reports.reports = {{"Cash Player", "Built", "", true, true, "", {"Hands"}}};
    ASSERT_TRUE(Gen::writeFile(reportsPath(), Gen::reports(1029, reports, false)));
    std::vector<wxString> sent;
    // The hook writes into the local vector above, so the previous one has to be back in place
    // before the test ends.
    vnApiAppManager::SendFn previous =
        vnApiAppManager::inst()->setSendHook([&](const wxString& message) { sent.push_back(message); });
    // The shared instance outlives this test; its sets are emptied in the last line so that later
    // tests do not meet these definitions.
    StatManager* global = StatManager::inst();
    global->loadStats();
    struct Counter
    {
        int count = 0;
        void hit() { ++count; }
    } counter;
    const int& emitted = counter.count;
    // Declared after the counter and so destroyed before it, which matters when an assertion
    // leaves the test early and the explicit disconnect is not reached.
    SlotContainer slots;
    slots.addSlot(global->m_sigStatsChanged.connect(
        new Slot_0_MemFunc<Counter>(&global->m_sigStatsChanged, &counter, &Counter::hit)));

    // The shared query of a report is built again after a save.
    wxString error;
    const SmartPointer<Query> before = QueryManager::inst()->getQuery("Cash Player/Built", error, true, false, 0);
    ASSERT_TRUE(before) << u(error);
    // Asking twice gives the same object, which shows that the query is shared. Without this the
    // difference found after the save would prove nothing.
    EXPECT_EQ(QueryManager::inst()->getQuery("Cash Player/Built", error, true, false, 0), before);
    // Nothing has changed since the load, so there is no signal, yet the queries are dropped.
    EXPECT_TRUE(global->saveStats());
    EXPECT_EQ(emitted, 0);
    const SmartPointer<Query> after = QueryManager::inst()->getQuery("Cash Player/Built", error, true, false, 0);
    ASSERT_TRUE(after) << u(error);
    // The first query is still held by "before", so its memory cannot have been used again for the
    // new one.
    EXPECT_FALSE(after == before);
    QueryManager::inst()->clearQuery("Cash Player/Built");
    // Without flags this is a lasting customised statistic, which marks the catalogue as changed.
    // The next save emits the signal once, sends one message and clears the mark.
    global->addStat("Cash Player", "New Stat", "", "", "", "1", "", "", 0, 0, 0);
    EXPECT_TRUE(global->saveStats());
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(sent, (std::vector<wxString>{"stats_changed"}));
    EXPECT_FALSE(global->isChanged());

    // A private catalogue's save announces nothing.
    StatManager own("Own");
    own.loadStats();
    own.addStat("Cash Player", "Other", "", "", "", "1", "", "", 0, 0, 0);
    EXPECT_TRUE(own.saveStats());
    // Still the one message of the shared instance, although this catalogue was changed as well.
    EXPECT_EQ(sent.size(), 1u);

    slots.disconnectAll();
    vnApiAppManager::inst()->setSendHook(previous);
    global->installSets(Array<Section>(), Array<Section>(), Array<Section>());
}

TEST_F(StatFiles, AnEmptySectionsBlockReadsAsTheDefaultSections)
{
    Gen::Content c;
    // Must outlive the reader: wxMemoryInputStream reads from the given memory and does not copy
    // it.
    const std::string bytes = Gen::builtInStats(1029, c);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxSerialize reader(in, 1029, wxString());
    Array<Section> set;
    StatManager::serializeSections(reader, set);
    // Has to stop the test on a wrong count, because the checks below go up to index 21.
    ASSERT_EQ(set.getCount(), 22);
    EXPECT_EQ(u(set[0].m_name), "Cash Hand");
    EXPECT_EQ(u(set[5].m_name), "Tournament Tournaments");
    EXPECT_EQ(u(set[21].m_name), "Omaha Tournament Tournaments");
    EXPECT_EQ(set[21].m_name2, set[21].m_name);
}

TEST_F(StatFiles, ARebuiltCacheReloadsTheDefinitions)
{
    writeBuiltIn();
    StatManager stats("Rebuilt");
    EXPECT_EQ(stats.getColumnExpr("Cash Player", "cnt_hands"), "");
    // There is no loadStats() call in this test; the signal alone brings the definitions in. It is
    // static, so it does not belong to one catalogue, and an empty connection pointer is enough
    // for the reload.
    StatManager::sm_sigCacheRebuilt.emit(SmartPointer<Connection>());
    EXPECT_EQ(u(stats.getColumnExpr("Cash Player", "cnt_hands")), "count(*)");
}

// The override stores the user's list together with the built-in list it was based on. Comparing
// that base with today's a, b, c, e shows that "e" is new, so it is put in after "c". "b" was in
// the base and not chosen, so it stays out, and the user's own "d" stays at the end.
TEST_F(StatFiles, TheUsersReportChoiceFollowsAChangedBuiltInReport)
{
    writeBuiltIn();
    Gen::Content reports;
    reports.reports = {{"Cash Player", "Built", "", true, true, "", {"a", "b", "c", "e"}}};
    ASSERT_TRUE(Gen::writeFile(reportsPath(), Gen::reports(1029, reports, false)));
    // The user chose [a, c, d] when the report showed a, b and c.
    Gen::Content mine;
    mine.reportOvers = {{"Cash Player", "Built", "a\tb\tc\t", {"a", "c", "d"}}};
    ASSERT_TRUE(Gen::writeFile(userPath("ReportsCustomized.vn4"), Gen::reports(1029, mine, true)));
    StatManager stats("Overrides");
    stats.loadStats();
    const StatManager::st_reportover* over = stats.getReportOver("Cash Player", "Built");
    ASSERT_NE(over, nullptr);
    std::string list;
    for (const wxString& name : over->m_stats)
        list += u(name) + ";";
    EXPECT_EQ(list, "a;c;e;d;");
    // The stored base moves on to the current built-in list, each name ended by a tab. The next
    // load then finds no difference and does not add "e" again.
    EXPECT_EQ(u(over->m_baseStats), "a\tb\tc\te\t");
}

TEST_F(StatFiles, OlderBuiltInAndExternalFilesKeepTodaysCategories)
{
    for (int version : {1011, 1012, 1022, 1028})
    {
        SCOPED_TRACE(version);
        Gen::Content c;
        c.sections = {"Cash Player"};
        // The category records of old files are read past; the sections get today's set.
        c.categoryTable = {"Money", "Street - Flop", "Aggression"};
        c.columns = {{"Cash Player", "cnt", "count(*)"}};
        Gen::Stat stat{"Cash Player", "Old", "", "O", "cnt"};
        // A repeated and an empty name: the result has each category once and no empty one. At
        // 1011 "Money" becomes "My Currency" and "Street - Flop" becomes "Flop"; from 1012 they
        // stay.
        stat.categories = {"Money", "Street - Flop", "Money", ""};
        // The rule is in the file and has to be read past correctly, or the fields after it would
        // be taken from the wrong place.
        stat.colours = {{"", false, true, 255u}};
        c.stats = {stat};
        ASSERT_TRUE(Gen::writeFile(builtInPath(), Gen::builtInStats(version, c)));
        Gen::Content api;
        api.categoryTable = c.categoryTable;
        api.stats = {{"Cash Player", "Api", "", "A", "1"}};
        ASSERT_TRUE(Gen::writeFile(userPath("StatDefinitionsExternal.vn4"), Gen::externalStats(version, api)));

        StatManager stats("OldBuiltIn");
        stats.loadStats();
        const Array<wxString> categories = stats.getCategories("Cash Player");
        ASSERT_EQ(categories.getCount(), 14);
        EXPECT_EQ(u(categories[0]), "Preflop");
        EXPECT_EQ(u(categories[13]), "Comprehensive");
        std::string names;
        for (const wxString& name : stats.getStatCategoryList("Cash Player", "Old"))
            names += u(name) + ";";
        EXPECT_EQ(names, version <= 1011 ? "My Currency;Flop;" : "Money;Street - Flop;");
        // Built-in statistics take no colour rules of their own.
        EXPECT_TRUE(stats.getStatColors("Cash Player", "Old").isEmpty());
        EXPECT_TRUE(stats.getStatProtected("Cash Player", "Api"));
        EXPECT_TRUE(wxFileExists(userPath(wxString::Format("StatDefinitionsExternal.%d.vn4.backup", version))));
        // The shipped file is never copied.
        EXPECT_FALSE(wxFileExists(builtInPath().BeforeLast('.') + wxString::Format(".%d.vn4.backup", version)));
    }
}
