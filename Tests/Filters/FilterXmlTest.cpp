// The XML definitions file: macros and their expansion, the first start from the XML file,
// the export on save, and the shipped file.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Database/LogCapture.h"
#include "FilterTestSupport.h"
#include "Filters/FilterManager.h"

using namespace FilterTest;

namespace
{
// The body is placed directly before the closing tag, so its lines bring their own line ends.
std::string xmlFile(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Filters>\n" + body + "</Filters>\n";
}

// VN_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time.
std::string readShipped()
{
    return TestSupport::readFile(VN_SOURCE_DIR "/Data/Filters/FilterDefinitions.xml");
}
} // namespace

// Each row runs one template through the whole expansion. The game matters because the order of
// the pieces between bars is changed for Tournament and not for Cash.
TEST(FilterMacros, ExpansionTable)
{
    struct Case
    {
        const char* what;
        const char* game;
        const char* text;
        const char* expanded;
    };
    // In the copy row, piece 1 is "A " once its ppSEGMENT mark is gone. ppCOPYFILT(1) turns into
    // that text and the piece itself disappears, which leaves "A  AND B" with two spaces. In the
    // last row tourney_summary.b and then tourney_results.c go in front of player.a, so those two
    // end up in reverse order, and the removed segment leaves its bar behind.
    const Case cases[] = {
        {"a defined macro", "Cash", "x ppMACRO(m) y", "x (macro) y"},
        {"a macro inside a macro", "Cash", "ppMACRO(outer)", "[(macro)]"},
        {"an undefined macro is empty", "Cash", "a ppMACRO(later) b", "a  b"},
        {"a segment is a source for copies only", "Cash", "A ppSEGMENT|ppCOPYFILT(1) AND B", "A  AND B"},
        {"a copy beyond the pieces stays", "Cash", "a|ppCOPYFILT(3)", "a|ppCOPYFILT(3)"},
        {"a replacement", "Cash", "x ppREPLACE(a.b#.#_) y", "x a_b y"},
        {"nested replacements, innermost first", "Cash", "ppREPLACE(ppREPLACE(abc#b#X)#a#Y)", "YXc"},
        {"a replacement with an empty search", "Cash", "ppREPLACE(abc##Z)", "abc"},
        {"the action lookup", "Cash", "ppLOOKUP_ACTIONS(p#t#LIKE 'R%')",
         "lookup_actions.id_action=t.id_action_p AND lookup_actions.action LIKE 'R%'"},
        {"cash pieces keep their order", "Cash", "player.x ppSEGMENT|tourney_summary.a|ppCOPYFILT(1) b",
         "tourney_summary.a|player.x  b"},
        {"tournament pieces move in front of the player piece", "Tournament",
         "p0|player.a|tourney_summary.b|tourney_results.c|d ppSEGMENT",
         "p0|tourney_results.c|tourney_summary.b|player.a|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // outer contains a call to m, so its row passes only if the text put in by one macro is
        // expanded again. "later" is left out of the map on purpose of its row, which expects an
        // empty text.
        std::map<wxString, wxString> macros{{"m", "(macro)"}, {"outer", "[ppMACRO(m)]"}};
        wxString text = wxString::FromUTF8(c.text);
        EXPECT_TRUE(FilterManager::expandTemplate(text, c.game, macros));
        EXPECT_EQ(c.expanded, utf8(text));
    }
    // A single processReplace call resolves just the innermost call: b becomes X in abc, and the
    // outer call is left around aXc. Nested calls therefore need repeated passes, which
    // expandTemplate makes.
    EXPECT_EQ("ppREPLACE(aXc#a#Y)", utf8(FilterManager::processReplace("ppREPLACE(ppREPLACE(abc#b#X)#a#Y)")));
}

// The empty first element makes the array index equal to the type number, which runs from 1 to 8.
// Number 0 stands for an unknown type in both directions, and 9 checks the first value past the
// end. Names are compared with case, so "toggle" is unknown.
TEST(FilterMacros, TypeNames)
{
    const char* names[] = {"",           "Toggle",        "Date Range",            "Time Range", "Text Box",
                           "Spinner(s)", "SpinnerDouble", "SpinnerDouble-Between", "Hand Range"};
    for (int i = 1; i <= 8; ++i)
    {
        EXPECT_EQ(i, FilterManager::getFilterTypeEnum(names[i]));
        EXPECT_EQ(names[i], utf8(FilterManager::getFilterTypeName(i)));
    }
    EXPECT_EQ(0, FilterManager::getFilterTypeEnum("toggle"));
    EXPECT_EQ(0, FilterManager::getFilterTypeEnum("Unknown"));
    EXPECT_EQ("Unknown", utf8(FilterManager::getFilterTypeName(0)));
    EXPECT_EQ("Unknown", utf8(FilterManager::getFilterTypeName(9)));
}

// Macros take effect in document order. Early comes before m is defined and loses the call, giving
// " AND x"; Late gets the first definition, "a.b > 1"; T comes after the second and gets
// "redefined". Reordering the elements changes the expected texts.
TEST(FilterXml, FirstStartReadsTheXmlAndWritesTheDefinitionsFile)
{
    LogCapture log;
    DataFolder data;
    // "Spinnerz" is no known type name, so Late gets type 0. The filter nested in T and the Other
    // element would raise the Cash count above 2 if they were read.
    const std::string xml = xmlFile(
        "<Filter game=\"Cash\" name=\"Early\" filter=\"ppMACRO(m) AND x\" type=\"Toggle\"/>\n"
        "<Macro name=\"m\" definition=\"a.b &gt; 1\"/>\n"
        "<Filter game=\"Cash\" name=\"Late\" desc=\"L\" filter=\"ppMACRO(m)\" type=\"Spinnerz\" comments=\"1|2\"/>\n"
        "<Macro name=\"m\" definition=\"redefined\"/>\n"
        "<Filter game=\"Tournament\" name=\"T\" desc=\"é\" filter=\"ppMACRO(m)\" type=\"Hand Range\">\n"
        "    <Filter game=\"Cash\" name=\"Nested\"/>\n"
        "</Filter>\n"
        "<Other game=\"Cash\" name=\"Ignored\"/>\n");
    data.write("FilterDefinitions.xml", xml);
    {
        FilterManager store;
        store.loadFilters(false);
        const Array<wxString> cash = store.getFilters("Cash");
        ASSERT_EQ(2, cash.getCount()) << "nested and other elements are not read";
        EXPECT_EQ(" AND x", utf8(store.getFilterExpr("Cash", "Early"))) << "a macro defined later is empty";
        EXPECT_EQ("a.b > 1", utf8(store.getFilterExpr("Cash", "Late")));
        EXPECT_EQ(0, store.getFilterType("Cash", "Late"));
        EXPECT_EQ("1|2", utf8(store.getFilterData("Cash", "Late")));
        EXPECT_EQ("", utf8(store.getFilterDescription("Cash", "Early"))) << "a missing attribute is empty";
        EXPECT_EQ("redefined", utf8(store.getFilterExpr("Tournament", "T")));
        EXPECT_EQ("é", utf8(store.getFilterDescription("Tournament", "T")));
        EXPECT_TRUE(store.getFilterProtected("Tournament", "T"));
    }
    EXPECT_EQ("FilterDefinitions.vn4 FilterDefinitions.xml", data.listing());
    EXPECT_EQ(xml, data.read("FilterDefinitions.xml")) << "loading does not rewrite the XML file";
    // The whole list is compared, so an additional message from the manager during loading fails
    // the test as well.
    EXPECT_EQ((std::vector<std::string>{"Loading filters...", "Beginning xml load...", "Xml loading complete",
                                        "Filters loaded."}),
              log.texts("FilterManager"));

    // From now on the definitions file is read, even when the XML file changes.
    data.write("FilterDefinitions.xml", xmlFile(""));
    // There is no loadFilters call here, so the new manager has to find its definitions on its own
    // when first asked. Finding two Cash entries proves that they came from the definitions file,
    // as the XML is now empty.
    FilterManager restarted;
    EXPECT_EQ(2, restarted.getFilters("Cash").getCount());
}

// Loading merges by section and name. A pair that the definitions file already has keeps its
// stored template, and an unknown pair is added. Cash Old therefore stays at "a > 1", while
// Tournament Old counts as new.
TEST(FilterXml, DefinitionsShippedLaterJoinAnExistingDefinitionsFile)
{
    DataFolder data;
    data.write("FilterDefinitions.xml",
               xmlFile("<Filter game=\"Cash\" name=\"Old\" filter=\"a &gt; 1\" type=\"Toggle\"/>\n"));
    {
        FilterManager store;
        store.loadFilters(false);
        // One of the user's own, stored.
        store.addFilter("Cash", "Mine", "mine", "true", 1, "", true);
        store.saveFilters(true);
    }
    // A newer program's XML: one definition changed, two new ones.
    data.write("FilterDefinitions.xml",
               xmlFile("<Filter game=\"Cash\" name=\"Old\" filter=\"a &gt; 2\" type=\"Toggle\"/>\n"
                       "<Filter game=\"Cash\" name=\"New\" filter=\"b &gt; 1\" type=\"Toggle\"/>\n"
                       "<Filter game=\"Tournament\" name=\"Old\" filter=\"c &gt; 1\" type=\"Toggle\"/>\n"));
    {
        // The capture starts in this block, so the message searched for belongs to the second
        // load. The count of 2 is Cash New and Tournament Old; the changed Cash Old is not
        // included.
        LogCapture log;
        FilterManager store;
        store.loadFilters(false);
        EXPECT_EQ("a > 1", utf8(store.getFilterExpr("Cash", "Old"))) << "the file's own definition stays";
        EXPECT_EQ("true", utf8(store.getFilterExpr("Cash", "Mine")));
        EXPECT_EQ("b > 1", utf8(store.getFilterExpr("Cash", "New")));
        EXPECT_TRUE(store.getFilterProtected("Cash", "New"));
        EXPECT_EQ("c > 1", utf8(store.getFilterExpr("Tournament", "Old"))) << "a name is known per section";
        EXPECT_EQ(3, store.getFilters("Cash").getCount());
        const std::vector<std::string> texts = log.texts("FilterManager");
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Added 2 shipped definitions"), texts.end());
    }
    // They were written into the definitions file, which now stands without the XML.
    wxRemoveFile(data.file("FilterDefinitions.xml"));
    // With the XML gone, New can only come from the definitions file, so the merge must have been
    // written out during the load. The three Cash names are Old, Mine and New.
    FilterManager restarted;
    EXPECT_EQ("b > 1", utf8(restarted.getFilterExpr("Cash", "New")));
    EXPECT_EQ(3, restarted.getFilters("Cash").getCount());
}

// Exported templates no longer depend on macros, so the written file needs no Macro elements and
// reading it back must give the store's own expressions.
TEST(FilterXml, SavingExportsExpandedTemplatesThatReadBackTheSame)
{
    DataFolder data;
    data.write("FilterDefinitions.xml", readShipped());
    FilterManager store;
    store.loadFilters(false);
    // The last argument decides about the export here: Odd is added with true and written, Mine
    // with false and left out. Type 0 is written as "Unknown", and the description holds the
    // characters that need escaping. The expected text keeps ">" as it is.
    store.addFilter("Cash", "Odd", "Odd \"quoted\" <text> & more", "cash_hand_summary.amt_pot > 1", 0, "x|y", true);
    store.addFilter("Cash", "Mine", "not exported", "true", 1, "", false);
    store.saveFilters(false);

    const std::string written = data.read("FilterDefinitions.xml");
    EXPECT_EQ(std::string::npos, written.find("ppMACRO")) << "templates are written expanded";
    EXPECT_EQ(std::string::npos, written.find("Mine"));
    EXPECT_NE(std::string::npos,
              written.find("    <Filter game=\"Cash\" name=\"Odd\" type=\"Unknown\" filter=\"cash_hand_summary.amt_pot "
                           "> 1\" desc=\"Odd &quot;quoted&quot; &lt;text> &amp; more\" comments=\"x|y\" />"))
        << written;

    Array<FilterManager::st_filter> read;
    // Despite its name, this call reads the XML file into the array.
    store.serializeFilters(FilterManager::xmlFile(), read);
    // One is taken off the Cash count for Mine, which the store holds and the file does not.
    ASSERT_EQ(store.getFilters("Cash").getCount() - 1 + store.getFilters("Tournament").getCount(), read.getCount());
    for (const FilterManager::st_filter& filter : read)
    {
        SCOPED_TRACE(utf8(filter.game + " - " + filter.name));
        EXPECT_EQ(utf8(store.getFilterExpr(filter.game, filter.name)), utf8(filter.filter));
        EXPECT_EQ(utf8(store.getFilterDescription(filter.game, filter.name)), utf8(filter.desc));
        EXPECT_EQ(store.getFilterType(filter.game, filter.name), filter.type);
        EXPECT_EQ(utf8(store.getFilterData(filter.game, filter.name)), utf8(filter.comments));
    }
}

// Expansion repeats passes until nothing is left to replace, so a call that cannot be resolved, or
// that brings itself back, would keep it going forever. Such a definition must be dropped and
// logged by section and name, and loading must go on with the next element.
TEST(FilterXml, MacroPassesThatCannotAdvanceStopAndNameTheDefinition)
{
    struct Case
    {
        const char* what;
        const char* filter;
    };
    const Case cases[] = {
        {"a macro call without its parenthesis", "ppMACRO(m"},
        {"a macro that calls itself", "ppMACRO(self)"},
        {"a replacement without its parenthesis", "ppREPLACE(abc#a#b"},
        {"a replacement without its two marks", "ppREPLACE(abc)"},
        {"an action lookup without its parenthesis", "ppLOOKUP_ACTIONS(p#t#x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        DataFolder data;
        // self is defined ahead of Bad because a macro defined later would expand to nothing and
        // end the recursion. Good comes after Bad, so it is found only if loading carries on.
        data.write("FilterDefinitions.xml",
                   xmlFile("<Macro name=\"self\" definition=\"x ppMACRO(self)\"/>\n"
                           "<Filter game=\"Cash\" name=\"Bad\" filter=\"" + std::string(c.filter) + "\"/>\n"
                           "<Filter game=\"Cash\" name=\"Good\" filter=\"true\"/>\n"));
        FilterManager store;
        store.loadFilters(false);
        EXPECT_FALSE(store.hasFilter("Cash", "Bad"));
        EXPECT_TRUE(store.hasFilter("Cash", "Good"));
        EXPECT_TRUE(log.has("FilterManager (Error)", "Cash - Bad"));
    }
}

// The text breaks off inside an element, so parsing fails as a whole and no definition is taken
// from it. The definitions file is written all the same, with nothing in it.
TEST(FilterXml, AnUnreadableFileGivesAnEmptyStore)
{
    LogCapture log;
    DataFolder data;
    data.write("FilterDefinitions.xml", "<Filters><Filter game=\"Cash\"");
    FilterManager store;
    store.loadFilters(false);
    EXPECT_TRUE(log.has("FilterManager (Error)", "Unable to load xml."));
    EXPECT_TRUE(store.getFilters("Cash").isEmpty());
    EXPECT_EQ("FilterDefinitions.vn4 FilterDefinitions.xml", data.listing())
        << "the (empty) definitions file is read from now on";
}

// Checks the shipped file as a user's first start would read it: at least five definitions per
// section, each with a template, a known type and a description.
TEST(FilterXml, ShippedDefinitionsLoad)
{
    DataFolder data;
    data.write("FilterDefinitions.xml", readShipped());
    FilterManager store;
    store.loadFilters(false);
    for (const wxString& section : FilterManager::getSections())
    {
        SCOPED_TRACE(utf8(section));
        const Array<wxString> names = store.getFilters(section);
        EXPECT_GE(names.getCount(), 5);
        for (const wxString& name : names)
        {
            SCOPED_TRACE(utf8(name));
            const wxString expr = store.getFilterExpr(section, name);
            EXPECT_FALSE(expr.empty());
            // Finds leftover macro calls by their common prefix. The test is broad: a template
            // using a word such as "upper" would fail it too.
            EXPECT_FALSE(expr.Contains("pp")) << utf8(expr);
            EXPECT_NE(0, store.getFilterType(section, name));
            EXPECT_FALSE(store.getFilterDescription(section, name).empty());
        }
    }
    // One template is compared in full, as the checks above would also accept a wrongly expanded
    // one.
    EXPECT_EQ("tourney_hand_player_statistics.id_player = {int:1}", utf8(store.getFilterExpr("Tournament", "Hero")));
}
