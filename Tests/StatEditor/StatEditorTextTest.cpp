// The statistic editor's rules that need no window: names, the format types of a
// statistic in both directions, the "this" form of formats, packed colours, and the
// refusal of imported columns that call the server's file, program or remote functions.
#include <string>

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include "Core/CoreHooks.h"
#include "Core/Serialize.h"
#include "Database/Stats/StatManager.h"
#include "Gui/StatEditor/StatEditorText.h"
#include "Gui/StatEditor/vnInsertDialog.h"
#include "Gui/StatEditor/vnStatEditPage.h"

namespace
{
namespace Text = StatEditorText;

std::string u(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

struct ParsedFormat
{
    const char* stored;
    const char* type;
    bool decimals;
    bool commas;
    bool color;
    const char* editorText;
};
} // namespace

TEST(StatEditorText, NamesRefuseOperatorsBlanksAndALeadingDigit)
{
    const struct
    {
        const char* name;
        bool valid;
    } cases[] = {
        {"vpip", true},       {"_hidden", true},    {"", true},           {"cnt2", true},     {"2cnt", false},
        {"9", false},         {"a b", false},       {"a.b", false},       {"a-b", false},     {"a+b", false},
        {"a*b", false},       {"a/b", false},       {"a!b", false},       {"a@b", false},     {"a#b", false},
        {"a%b", false},       {"a^b", false},       {"a&b", false},       {"a(b", false},     {"a)b", false},
        {"a[b", false},       {"a]b", false},       {"a,b", false},       {"a<b", false},     {"a>b", false},
        {"a=b", false},       {"a\"b", false},      {"a\\b", false},      {"a$b", false},     {"a|b", false},
        {"a?b", false},       {"a{b", false},       {"a}b", false},       {"a'b", false},     {"a:b", false},
        {"a;b", false},       {"a~b", false},       {"\xC3\xA9t\xC3\xA9", true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(vnStatEditPage::validName(wxString::FromUTF8(c.name)), c.valid) << c.name;
        EXPECT_EQ(Text::validName(wxString::FromUTF8(c.name)), c.valid) << c.name;
    }
}

TEST(StatEditorText, StoredFormatsReadAsTheirTypes)
{
    const ParsedFormat cases[] = {
        {"", "None", false, false, false, ""},
        {"/%.2f", "Percent", true, false, false, ""},
        {"/%.2", "Percent", true, false, false, ""},
        {"/%.2anything", "Percent", true, false, false, ""},
        {"/%.0f", "Percent", false, false, false, ""},
        {"format_money(this, true)", "Money", false, false, true, ""},
        {"format_money(this, false)", "Money", false, false, false, ""},
        {"format_number(this, 2, true, false)", "Number", true, true, false, ""},
        {"format_number(this, 0, false, true)", "Number", false, false, true, ""},
        // Pieces the lists cannot show leave the text in the editor.
        {"format_number(this, 1, true, false)", "Expression", false, false, false,
         "format_number(this, 1, true, false)"},
        {"format_number(this, 2, yes, false)", "Expression", false, false, false,
         "format_number(this, 2, yes, false)"},
        {"format_number(this, 2, true)", "Expression", false, false, false, "format_number(this, 2, true)"},
        {"format_money(this, 1)", "Expression", false, false, false, "format_money(this, 1)"},
        {"format_money(this, true, true)", "Expression", false, false, false, "format_money(this, true, true)"},
        {"this * 100", "Expression", false, false, false, "this * 100"},
        {"/%d", "Expression", false, false, false, "/%d"},
    };
    for (const ParsedFormat& c : cases)
    {
        Text::FormatChoice choice;
        Text::parseFormat(c.stored, choice);
        EXPECT_EQ(u(choice.type), c.type) << c.stored;
        EXPECT_EQ(choice.decimals, c.decimals) << c.stored;
        EXPECT_EQ(choice.commas, c.commas) << c.stored;
        EXPECT_EQ(choice.color, c.color) << c.stored;
        EXPECT_EQ(u(choice.expression), c.editorText) << c.stored;
    }

    // Boxes that a rule does not name keep their state.
    Text::FormatChoice kept;
    kept.commas = true;
    kept.color = true;
    Text::parseFormat("/%.2f", kept);
    EXPECT_TRUE(kept.commas);
    EXPECT_TRUE(kept.color);
}

TEST(StatEditorText, TypesWriteTheirFormatsAndReadBackTheSame)
{
    EXPECT_EQ(u(Text::formatExpression("None", true, true, true, "x")), "");
    EXPECT_EQ(u(Text::formatExpression("Percent", true, false, false, "")), "/%.2f");
    EXPECT_EQ(u(Text::formatExpression("Percent", false, true, true, "")), "/%.0f");
    EXPECT_EQ(u(Text::formatExpression("Money", false, false, true, "")), "format_money(this, true)");
    EXPECT_EQ(u(Text::formatExpression("Number", true, false, false, "")), "format_number(this, 2, false, false)");
    EXPECT_EQ(u(Text::formatExpression("Number", false, true, true, "")), "format_number(this, 0, true, true)");
    EXPECT_EQ(u(Text::formatExpression("Expression", true, true, true, "this / 2")), "this / 2");

    for (const char* type : {"Percent", "Money", "Number"})
    {
        for (int bits = 0; bits < 8; ++bits)
        {
            const bool decimals = bits & 1;
            const bool commas = bits & 2;
            const bool color = bits & 4;
            const wxString written = Text::formatExpression(type, decimals, commas, color, "");
            Text::FormatChoice choice;
            Text::parseFormat(written, choice);
            EXPECT_EQ(u(choice.type), type) << u(written);
            EXPECT_EQ(u(Text::formatExpression(choice.type, choice.decimals, choice.commas, choice.color, "")),
                      u(written));
        }
    }
}

TEST(StatEditorText, ThisStandsForASingleTokenValueAndQuotesStayWhole)
{
    // A single column name in place of "this" reads back as "this" and is stored again as
    // it was.
    const wxString stored = "format_number(cnt_vpip, 2, true, false)";
    const wxString shown = Text::makeThis(stored, "cnt_vpip");
    EXPECT_EQ(u(shown), "format_number(this, 2, true, false)");
    EXPECT_EQ(u(Text::fixThis(shown, "cnt_vpip")), u(stored));
    EXPECT_EQ(u(Text::makeThis("format_number(CNT_VPIP, 2, true, false)", "cnt_vpip")),
              "format_number(this, 2, true, false)");

    // A value of several tokens is never replaced by "this".
    EXPECT_EQ(u(Text::makeThis("format_number(a + b, 2, true, false)", "a + b")),
              "format_number(a + b, 2, true, false)");

    // Quoted text is one token: neither split, trimmed nor rewritten.
    EXPECT_EQ(u(Text::makeThis("if[ v > 1 , ' v  this ' , \"v\" ]", "v")), "if[ this > 1 , ' v  this ' , \"v\" ]");
    EXPECT_EQ(u(Text::fixThis("concat(this, ' this ')", "v")), "concat(v, ' this ')");

    // Tabs and line breaks at the edges of a token go; spaces stay.
    EXPECT_EQ(u(Text::makeThis("\tformat_money(this,\ntrue)\n", "v")), "format_money(this,true)");
}

TEST(StatEditorText, AValueOfSeveralTokensKeepsItsPrecedenceInTheStoredFormat)
{
    // "this * 100" over "a + b" computes (a + b) × 100, not a + b × 100.
    EXPECT_EQ(u(Text::fixThis("this * 100", "a + b")), "(a + b) * 100");
    EXPECT_EQ(u(Text::fixThis("format_number(this, 2, true, false)", "cnt_a / cnt_b")),
              "format_number((cnt_a / cnt_b), 2, true, false)");
    EXPECT_EQ(u(Text::fixThis("-this", "(x)")), "-((x))");
    // Single tokens are written as before.
    EXPECT_EQ(u(Text::fixThis("this * 100", "cnt_vpip")), "cnt_vpip * 100");
    EXPECT_EQ(u(Text::fixThis("this * 100", "#VPIP#")), "#VPIP# * 100");
    EXPECT_EQ(u(Text::fixThis("/%.2f", "a + b")), "/%.2f");
}

TEST(StatEditorText, ColoursPackAsSignedNumbersAndUnpackWithTheirAlpha)
{
    EXPECT_EQ(Text::packColour(wxColour(0, 0, 0)), -16777216);
    EXPECT_EQ(Text::packColour(wxColour(255, 255, 255)), -1);
    EXPECT_EQ(Text::packColour(wxColour(0, 0, 0, 0)), 0);
    EXPECT_EQ(Text::packColour(wxColour()), 0);
    EXPECT_EQ(Text::packColour(wxColour(0x12, 0x34, 0x56, 0x78)), 0x78123456);
    for (const wxColour& colour : {wxColour(200, 10, 10), wxColour(1, 2, 3, 4), wxColour(255, 0, 128, 255)})
    {
        const wxColour back = Text::unpackColour(Text::packColour(colour));
        EXPECT_EQ(back.Red(), colour.Red());
        EXPECT_EQ(back.Green(), colour.Green());
        EXPECT_EQ(back.Blue(), colour.Blue());
        EXPECT_EQ(back.Alpha(), colour.Alpha());
    }
    EXPECT_EQ(Text::unpackColour(0).Alpha(), 0);
}

TEST(StatEditorText, FileNamesAndFunctionNames)
{
    EXPECT_EQ(u(Text::safeFileName("What? *Now*.vn4stat")), "What_ _Now_.vn4stat");
    EXPECT_EQ(u(Text::safeFileName("VPIP / PFR.vn4stat")), "VPIP _ PFR.vn4stat");
    EXPECT_EQ(u(vnInsertDialog::functionDisplayName("format_number")), "Format Number");
    EXPECT_EQ(u(vnInsertDialog::functionDisplayName("if")), "If");
    EXPECT_EQ(u(vnInsertDialog::functionDisplayName("lookup_position_name")), "Lookup Position Name");
}

namespace
{
Array<StatManager::st_section> sections()
{
    Array<StatManager::st_section> set;
    for (const char* name : {"Cash Player", "Tournament Player"})
    {
        StatManager::st_section section;
        section.m_name = section.m_name2 = name;
        set.add(section);
    }
    return set;
}

// An exchange file of one statistic over one custom column with the given SQL.
std::string exchangeFile(const wxString& sql, wxString& error)
{
    StatManager source("Source");
    source.installSets(sections(), sections(), sections());
    source.addColumn("Cash Player", "my_col", sql, false, "", "", 3, 0);
    source.addStat("Cash Player", "Mine", "", "", "Mine", "my_col", "", "", 40, 0, 0);
    wxMemoryOutputStream out;
    {
        wxSerialize stream(out, 1029, wxString());
        if (!source.exportStat("Cash Player", "Mine", stream, error))
            return std::string();
    }
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

TEST(StatEditorImport, ColumnsCallingServerFileProgramOrRemoteFunctionsAreRefused)
{
    CoreHooks::MessageDialogFn previous =
        CoreHooks::setMessageDialog([](const CoreHooks::MessageDialogRequest&) { return static_cast<int>(wxOK); });
    const struct
    {
        const char* sql;
        const char* refused; // the function named in the refusal; empty: accepted
    } cases[] = {
        {"sum(length(pg_read_file('/etc/passwd')))", "pg_read_file"},
        {"count(PG_LS_DIR ('/'))", "PG_LS_DIR"},
        {"sum(pg_catalog.pg_read_binary_file('/x'))", "pg_read_binary_file"},
        {"sum(lo_import('/etc/shadow'))", "lo_import"},
        {"sum(lo_export(1, '/tmp/x'))", "lo_export"},
        {"count(dblink('host=evil', 'select 1'))", "dblink"},
        {"count(dblink_exec('x', 'y'))", "dblink_exec"},
        {"count(\"pg_stat_file\"('/'))", "pg_stat_file"},
        {"count(query_to_xml('select pg_read_file(1)', true, true, ''))", "query_to_xml"},
        // Expressions over the tracker's tables, and function names inside text, pass.
        {"sum(cash_hand_player_statistics.amt_won)", ""},
        {"sum(case when cash_hand_player_statistics.flg_vpip then 1 else 0 end)", ""},
        {"count(case when lookup_actions_p.action = 'pg_read_file(x)' then 1 end)", ""},
        {"sum(pg_read_file_count)", ""},
    };
    for (const auto& c : cases)
    {
        wxString error;
        const std::string bytes = exchangeFile(c.sql, error);
        ASSERT_FALSE(bytes.empty()) << u(error);
        StatManager target("Target");
        target.installSets(sections(), sections(), sections());
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxString section;
        wxString names;
        const bool ok = target.importStat(in, error, section, names, 0);
        if (*c.refused)
        {
            EXPECT_FALSE(ok) << c.sql;
            EXPECT_EQ(u(error), std::string("The column my_col calls the server function ") + c.refused +
                                    ", which reaches files, programs or other databases, and cannot be imported.")
                << c.sql;
            EXPECT_TRUE(target.getColumnExpr("Cash Player", "my_col").empty()) << c.sql;
            EXPECT_TRUE(target.getStatValue("Cash Player", "Mine").empty()) << c.sql;
        }
        else
        {
            EXPECT_TRUE(ok) << c.sql << ": " << u(error);
            EXPECT_EQ(u(target.getColumnExpr("Cash Player", "my_col")), c.sql);
        }
    }
    CoreHooks::setMessageDialog(previous);
}
