// The text form (byte-exact writing and the tolerant reader), the JSON form exchanged with
// add-on apps, and the process-wide global filters.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Json.h"
#include "Database/LogCapture.h"
#include "FilterTestSupport.h"

using namespace FilterTest;

namespace
{
// wxJSONReader::Parse returns its number of errors, so one syntax error fails the running test and
// shows the text. The failure isn't fatal: the caller still gets whatever was parsed. Strict mode
// matters because the tests also pass the writer's output through here, and a tolerant reader
// would accept malformed JSON.
wxJSONValue parse(const wxString& text)
{
    wxJSONValue value;
    wxJSONReader reader(wxJSONREADER_STRICT);
    EXPECT_EQ(0, reader.Parse(text, &value)) << utf8(text);
    return value;
}

// The section is only the default for groups whose text has no SEC token. Passing one that differs
// from the text shows which of the two decided the result.
Filter loaded(const wxString& text, const wxString& section = "Cash")
{
    Filter filter(section);
    filter.load(text);
    return filter;
}

// The JSON form carries no section, so the one given here is what every group read from it shows
// when the filter is saved as text.
Filter fromJson(const char* json, const wxString& section = "Cash")
{
    Filter filter(section);
    filter.loadFromJSON(parse(wxString::FromUTF8(json)));
    return filter;
}
} // namespace

TEST(FilterText, StakesExampleIsWrittenByteForByte)
{
    Filter filter("Cash");
    filter.appendFilter("Stakes", list({"1", "2"}), "Stakes 1-2");
    // Each token ends with a tab, the closing END included, and parameters follow the description
    // in their order. A filter without entries is written as no text at all, not as a BEG and END
    // pair.
    EXPECT_EQ("BEG\tSEC:Cash\tTYP:AND\tFLT:Stakes\tDSC:Stakes 1-2\tPRM:1\tPRM:2\tEND\t", utf8(filter.save()));
    EXPECT_EQ("", utf8(Filter("Cash").save()));
}

// Each row is read and then written again, so the last column is the normal form, not an echo of
// the input. The writer puts out SEC, TYP and DSC even where the input had none: "BEG|FLT:A|END|"
// comes back with SEC:Cash, TYP:AND and an empty DSC.
TEST(FilterText, ReaderTable)
{
    struct Case
    {
        const char* what;
        const char* text; // "|" stands for a tab
        const char* saved; // the text form of what was read
    };
    // A token counts only once its tab is seen, which is why an END without one is lost. That does
    // no harm, because the end of the text closes every group still open: the row cut inside a
    // subgroup is saved with two END tokens although its input had none.
    const Case cases[] = {
        {"the empty text", "", ""},
        {"a text that does not open with BEG and a tab", "BEGSEC:Cash|FLT:A|END|", ""},
        {"a description before any entry is ignored", "BEG|SEC:Cash|DSC:x|FLT:A|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|END|"},
        {"a parameter before any entry is ignored", "BEG|SEC:Cash|PRM:9|FLT:A|PRM:1|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|PRM:1|END|"},
        {"an unknown type leaves AND", "BEG|SEC:Cash|TYP:XOR|FLT:A|END|", "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|END|"},
        {"without the final tab only END itself is lost", "BEG|SEC:Cash|TYP:OR|FLT:A|DSC:a|END",
         "BEG|SEC:Cash|TYP:OR|FLT:A|DSC:a|END|"},
        {"values keep every colon after the first", "BEG|SEC:Cash|FLT:a:b|DSC:c:d|PRM::|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:a:b|DSC:c:d|PRM::|END|"},
        {"prefixes open and close groups", "BEG|SEC:Cash|FLT:A|BEGIN|SEC:Tournament|TYP:NOT|FLT:B|ENDS|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|BEG|SEC:Tournament|TYP:NOT|FLT:B|DSC:|END|END|"},
        {"unknown tokens are skipped", "BEG|SEC:Cash|XYZ:1|FLT:A|COMMENT|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|END|"},
        {"what follows the root's END is ignored", "BEG|SEC:Cash|FLT:A|END|FLT:B|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|END|"},
        {"a text cut inside a subgroup keeps what it read", "BEG|SEC:Cash|FLT:A|BEG|TYP:OR|FLT:B|FLT:C|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|BEG|SEC:Cash|TYP:OR|FLT:B|DSC:|FLT:C|DSC:|END|END|"},
        {"a group without a section token takes the default", "BEG|FLT:A|END|",
         "BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|END|"},
        {"an empty section token keeps the empty section", "BEG|SEC:|FLT:A|END|",
         "BEG|SEC:|TYP:AND|FLT:A|DSC:|END|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8(tokens(c.saved)), utf8(loaded(tokens(c.text)).save()));
    }
    // An empty filter saves as an empty text, so the table can't show what its root looks like.
    // Reading the root directly shows that it has the default section and the AND join.
    Filter::group root;
    loaded(wxString()).getFilters(root);
    EXPECT_EQ("Cash", utf8(root.section));
    EXPECT_EQ(Filter::GROUP_AND, root.type);
}

// Loading, saving and loading again must reach a fixed point after the first load. The rows are
// chosen for groups without entries, which the writer leaves out: whatever the reader kept of them
// would be gone after the second load and show up as a difference.
TEST(FilterText, SavingWhatWasLoadedLoadsTheSameFilter)
{
    wxString deepEmpty;
    wxString deepWithEntry;
    // In the second text the only entry sits at the innermost of 300 levels. The groups above it
    // are worth writing only if the reader kept that entry, so the cut at the limit must not leave
    // a tree of empty groups behind.
    for (int i = 0; i < 300; ++i)
    {
        deepEmpty << "BEG\t";
        deepWithEntry << "BEG\tTYP:OR\t";
    }
    deepWithEntry << "FLT:x\t";
    struct Case
    {
        const char* what;
        wxString text; // "|" stands for a tab
    };
    const Case cases[] = {
        {"a group opened twice and nothing else", tokens("BEG|BEG|")},
        {"an empty subgroup closed before the root's entry", tokens("BEG|SEC:Cash|BEG|BEG|END|END|FLT:A|END|")},
        {"an empty root with a section and a join", tokens("BEG|SEC:Tournament|TYP:OR|END|")},
        {"an empty root with an empty section", tokens("BEG|SEC:|TYP:NOT|END|")},
        {"a subgroup of descriptions and parameters without an entry",
         tokens("BEG|SEC:Cash|FLT:A|BEG|DSC:x|PRM:1|XYZ|END|END|")},
        {"a subgroup with an entry inside empty ones", tokens("BEG|BEG|SEC:Tournament|BEG|TYP:NOT|FLT:B|END|BEG|END|")},
        {"a text cut inside nested groups", tokens("BEG|SEC:Cash|TYP:OR|BEG|BEG|FLT:A|DSC:a|PRM:1|BEG|")},
        {"a root closed at once, followed by a group", tokens("BEG|END|BEG|FLT:A|END|")},
        {"a last token without its tab", tokens("BEG|BEG|FLT:A")},
        {"empty groups nested beyond the reader's limit", deepEmpty},
        {"an entry nested beyond the reader's limit", deepWithEntry},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Filter first = loaded(c.text);
        const wxString saved = first.save();
        const Filter second = loaded(saved);
        // The two checks complement each other: the first compares the trees that were read, the
        // second the texts written from them. Equal texts alone would not reveal something the
        // reader kept but the writer skipped.
        EXPECT_EQ(dump(first), dump(second));
        EXPECT_EQ(utf8(saved), utf8(second.save()));
        EXPECT_EQ(dump(first), dump(Filter(first))) << "a copy reads as the text form would";
        // An empty root is written as nothing, so the second load starts from the default section
        // and AND. A root such as "BEG|SEC:Tournament|TYP:OR|END|" therefore can't carry its
        // section and join through a save.
        EXPECT_EQ(first.isEmpty(), saved.empty());
    }
    // The loop would also pass with a reader that dropped everything, so two results are pinned
    // here. In the second, the nested empty pair disappears, and its two END tokens lead back to
    // the root, where A is then added.
    EXPECT_EQ("", utf8(loaded(tokens("BEG|BEG|")).save()));
    EXPECT_EQ(utf8(tokens("BEG|SEC:Cash|TYP:AND|FLT:A|DSC:|END|")),
              utf8(loaded(tokens("BEG|SEC:Cash|BEG|BEG|END|END|FLT:A|END|")).save()));
}

TEST(FilterText, NestedTreeRoundTripsWithoutDisabledEntriesAndEmptyGroups)
{
    Filter::group root = group(Filter::GROUP_OR, "AB");
    // The empty third parameter must survive as a bare "PRM:" token. Parameters are told apart by
    // position only, so dropping an empty one would shift those after it.
    root.filters[0].params = list({"1", "é", ""});
    root.filters.add(entry("Off", "off", false));
    Filter::group inner = group(Filter::GROUP_NOT, "C", "Tournament");
    inner.groups.add(group(Filter::GROUP_AND, "DE"));
    inner.groups.add(group(Filter::GROUP_OR, ""));
    root.groups.add(inner);
    root.groups.add(group(Filter::GROUP_AND, "F"));
    Filter filter("Cash");
    filter.setFilters(root);

    const wxString text = filter.save();
    // Within a group the text form writes the entries first and the subgroups after them, each in
    // the order they were added. The disabled entry "Off" and the empty OR group inside the NOT
    // group leave no trace.
    EXPECT_EQ(utf8(tokens("BEG|SEC:Cash|TYP:OR|FLT:A|DSC:A|PRM:1|PRM:é|PRM:|FLT:B|DSC:B|"
                          "BEG|SEC:Tournament|TYP:NOT|FLT:C|DSC:C|BEG|SEC:Cash|TYP:AND|FLT:D|DSC:D|FLT:E|DSC:E|END|END|"
                          "BEG|SEC:Cash|TYP:AND|FLT:F|DSC:F|END|END|")),
              utf8(text));
    // Loading with the unrelated default "Other" must not change the text, since each group that
    // was written names its own section.
    EXPECT_EQ(utf8(text), utf8(loaded(text, "Other").save()));
    EXPECT_FALSE(loaded(text).hasFilter("Off"));
}

// The 100000 groups are never closed, so each one lies inside the one before. Copying and saving
// are exercised as well as reading, because they also have to walk the nested groups and could run
// out of stack on a tree of that depth.
TEST(FilterText, DeepNestingFromOutsideIsReadOnlyToALimit)
{
    LogCapture log;
    wxString text;
    for (int i = 0; i < 100000; ++i)
        text << "BEG\tFLT:x\t";
    const Filter filter = loaded(text);
    // Each level has its own entry "x", so the levels above the limit are enough to find it. The
    // text is cut there with a logged error, not rejected as a whole.
    EXPECT_TRUE(filter.hasFilter("x"));
    const Filter copy(filter);
    EXPECT_FALSE(copy.save().empty());
    EXPECT_TRUE(log.has("FilterManager (Error)", "Filter text nested too deeply"));
}

TEST(FilterJson, WriterTable)
{
    Filter::group orTwo = group(Filter::GROUP_OR, "AB");
    Filter::group withParams = group(Filter::GROUP_AND, "S");
    withParams.filters[0].params = list({"1", "2"});
    Filter::group mixed = group(Filter::GROUP_NOT, "X");
    mixed.groups.add(group(Filter::GROUP_OR, ""));
    mixed.groups.add(group(Filter::GROUP_OR, "YZ"));
    mixed.filters.add(entry("Off", "off", false));
    Filter::group quoted = group(Filter::GROUP_AND, "");
    quoted.filters.add(entry("say \"hi\"\\", "tab\there"));

    struct Case
    {
        const char* what;
        Filter::group root;
        const char* json;
    };
    // With a single child AND and OR mean the same, so a one-entry OR is written as AND, and an
    // AND root over one group gives way to that group. NOT changes the meaning even of one entry
    // and has to stay. Unlike the text form, JSON puts the groups before the entries.
    const Case cases[] = {
        {"an empty filter", group(Filter::GROUP_AND, ""), ""},
        {"an AND root over one OR group is that group", withChildren(group(Filter::GROUP_AND, ""), {orTwo}),
         R"({"type":"OR", "filters": [{"name": "A", "description":"A"},{"name": "B", "description":"B"}]})"},
        {"a one-entry OR is written AND", group(Filter::GROUP_OR, "A"),
         R"({"type":"AND", "filters": [{"name": "A", "description":"A"}]})"},
        {"a one-entry NOT stays NOT", group(Filter::GROUP_NOT, "A"),
         R"({"type":"NOT", "filters": [{"name": "A", "description":"A"}]})"},
        {"parameters", withParams, R"({"type":"AND", "filters": [{"name": "S", "params": ["1", "2"], "description":"S"}]})"},
        {"groups before entries, empty and disabled ones left out", mixed,
         R"({"type":"NOT", "groups": [{"type":"OR", "filters": [{"name": "Y", "description":"Y"},{"name": "Z", "description":"Z"}]}], "filters": [{"name": "X", "description":"X"}]})"},
        {"quotes, backslashes and control characters escaped", quoted,
         R"({"type":"AND", "filters": [{"name": "say \"hi\"\\", "description":"tab\there"}]})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Filter filter("Cash");
        filter.setFilters(c.root);
        const wxString json = filter.saveAsJSON();
        EXPECT_EQ(c.json, utf8(json));
        // An empty filter gives an empty string, which is not a JSON document and would fail the
        // strict parser, so only real output is parsed.
        if (!json.empty())
            parse(json);
    }
}

TEST(FilterJson, ReaderCases)
{
    LogCapture log;
    // An entry without a name is dropped, and a missing description becomes the text "null".
    // Numbers and booleans in params turn into text; a params that is a plain string counts as one
    // parameter, while a plain number gives none.
    const Filter named = fromJson(R"({"type":"OR","filters":[{"name":"a\"b","params":["1",2,true]},{"params":["x"]},)"
                                  R"({"name":"S","params":"7","description":"Seven"},{"name":"N","params":5}]})",
                                  "Tournament");
    EXPECT_EQ(utf8(tokens("BEG|SEC:Tournament|TYP:OR|FLT:a\"b|DSC:null|PRM:1|PRM:2|PRM:true|"
                          "FLT:S|DSC:Seven|PRM:7|FLT:N|DSC:null|END|")),
              utf8(named.save()));
    EXPECT_TRUE(log.has("ApiUtil (ERROR)", "json value is not an array"));

    // A subgroup without a type is skipped along with its entry, though its siblings are still
    // read. That differs from the text form, where a missing type means AND.
    const Filter groups = fromJson(R"({"type":"NOT","groups":[{"filters":[{"name":"skipped"}]},{"type":"xyz","groups":[]},)"
                                   R"({"type":"OR","filters":[{"name":"kept","description":"k"}]}]})");
    EXPECT_EQ(utf8(tokens("BEG|SEC:Cash|TYP:NOT|BEG|SEC:Cash|TYP:OR|FLT:kept|DSC:k|END|END|")), utf8(groups.save()));

    // The filter starts with an entry so that the check can tell replacing from leaving alone: a
    // root that can't be read also removes what was there before.
    Filter untyped("Cash");
    untyped.appendFilter("A", Array<wxString>(), "a");
    untyped.loadFromJSON(parse(R"({"filters":[{"name":"B"}]})"));
    EXPECT_TRUE(untyped.isEmpty()) << "a root without a type reads as an empty filter";
}

// The tree avoids what JSON can't carry back. Every group is in "Cash", the section given to the
// reader, and has at least two children, since a one-entry OR would return as AND. Comparing the
// text forms makes the different order of groups and entries in JSON irrelevant.
TEST(FilterJson, RoundTripKeepsTheTree)
{
    Filter::group root = group(Filter::GROUP_OR, "AB");
    root.filters[0].name = "quote \" and é";
    root.filters[0].params = list({"1", "two"});
    root.groups.add(group(Filter::GROUP_NOT, "CD"));
    root.groups.add(group(Filter::GROUP_AND, "EF"));
    Filter filter("Cash");
    filter.setFilters(root);
    const Filter back = fromJson(filter.saveAsJSON().utf8_str().data());
    EXPECT_EQ(utf8(filter.save()), utf8(back.save()));
}

TEST(FilterGlobal, StoredByKeyAsCopies)
{
    Filter untouched("Cash");
    untouched.appendFilter("A", Array<wxString>(), "a");
    // A key that was never stored leaves the caller's filter as it is. This is not the same as a
    // key holding an empty filter, which empties the caller's filter further down.
    Filter::getGlobalFilter("never stored", untouched);
    EXPECT_TRUE(untouched.hasFilter("A"));

    Filter first("Cash");
    first.appendFilter("First", Array<wxString>(), "1");
    Filter second("Cash");
    second.appendFilter("Second", Array<wxString>(), "2");
    Filter::setGlobalFilter("report", first);
    first.appendFilter("Later", Array<wxString>(), "not stored");
    Filter::setGlobalFilter("report", second);

    // The reader's default section differs from that of the stored filters on purpose. A stored
    // group brings its own "Cash" along, while the reader's "Tournament" shows again once the
    // stored filter is empty.
    Filter reader("Tournament");
    Filter::getGlobalFilter("report", reader);
    EXPECT_EQ(utf8(second.save()), utf8(reader.save()));
    EXPECT_FALSE(reader.hasFilter("First"));

    Filter::setGlobalFilter("report", Filter("Cash"));
    Filter::getGlobalFilter("report", reader);
    EXPECT_TRUE(reader.isEmpty()) << "storing an empty filter empties the key";
    Filter::group root;
    reader.getFilters(root);
    EXPECT_EQ("Tournament", utf8(root.section)) << "the reader keeps its own default section";
}

// Both threads write and read the key "shared", and each also has a key that only it writes. The
// first shows whether a reader can see a half-written filter, the second whether a write to one
// key disturbs another.
TEST(FilterGlobal, TwoThreadsShareTheStore)
{
    std::atomic<int> torn{0};
    auto work = [&torn](const char* own) {
        for (int i = 0; i < 2000; ++i)
        {
            Filter filter("Cash");
            const wxString value = wxString::Format("%d", i);
            // The same number is stored twice so that a mixture of two writes can be recognised:
            // parameters "7" and "8" in one entry could not come from a single store.
            filter.appendFilter(own, list({value.utf8_str().data(), value.utf8_str().data()}), own);
            Filter::setGlobalFilter("shared", filter);
            Filter::setGlobalFilter(own, filter);
            Filter read("Cash");
            Filter::getGlobalFilter("shared", read);
            Filter::info got;
            // Either thread's entry is a valid answer, because the other one may have stored in
            // between. Finding neither is an error, since this thread has already filled the key.
            // The lookup that succeeds also fills `got` for the next check.
            if (!read.getFilterInfo("left", got) && !read.getFilterInfo("right", got))
                ++torn;
            else if (got.params.getCount() != 2 || got.params[0] != got.params[1])
                ++torn;
            Filter mine("Cash");
            Filter::getGlobalFilter(own, mine);
            // Nobody else writes this key, so it must return exactly this round's number, not just
            // a consistent pair.
            if (!mine.getFilterInfo(own, got) || got.params[0] != value)
                ++torn;
        }
    };
    std::thread left(work, "left");
    std::thread right(work, "right");
    left.join();
    right.join();
    // The workers only count, and the result is checked after both joins, when no thread can still
    // change it.
    EXPECT_EQ(0, torn.load());
}
