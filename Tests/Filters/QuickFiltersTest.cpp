// The quick-filter store without a display: its scrambled file against golden bytes,
// lazy loading, the tolerant line reader, exact names, the exchange file with its three
// import and two export messages, a failed write that is reported, and imported literal
// SQL conditions that wait for the user's confirmation.
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include "Core/CoreHooks.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "FilterTestSupport.h"
#include "Filters/FilterManager.h"
#include "QuickFilterFiles.h"

using namespace FilterTest;
using namespace QuickFilterFiles;

namespace
{
const char* const kGoldenFolder = VN_SOURCE_DIR "/Tests/Filters/Data/";

// Builds an equal filter on each call, so a test can compare stored text with stakes().save()
// without keeping the object it stored.
Filter stakes()
{
    Filter filter("Cash");
    filter.appendFilter("Stakes", list({"1", "2"}), "Stakes 1-2");
    return filter;
}

// A filter without values, for telling a replaced record from one made by stakes(). The section
// inside the filter is set apart from the section it is stored under, so tests storing under Cash
// pass "Cash" here.
Filter hero(const wxString& section = "Tournament")
{
    Filter filter(section);
    filter.appendFilter("Hero", Array<wxString>(), "Hero");
    return filter;
}

// Names are joined in list order, so one comparison checks both content and order. An empty name
// at the front leaves no trace: a list holding one empty name gives "", the same as an empty list.
// Where that matters, the count has to be checked as well.
std::string joined(const Array<wxString>& names)
{
    std::string out;
    for (const wxString& name : names)
        out += (out.empty() ? "" : "|") + utf8(name);
    return out;
}

// Every message box of the test, answered with OK.
class RecordedBoxes
{
public:
    // The callback holds this, so the object must stay in place while it is installed. boxes is
    // declared before m_previous and is therefore already constructed when the initializer of
    // m_previous installs the callback.
    RecordedBoxes()
        : m_previous(CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(request);
            return wxOK;
        }))
    {
    }
    // Puts the earlier callback back, so that a later message box does not call into a destroyed
    // object.
    ~RecordedBoxes() { CoreHooks::setMessageDialog(m_previous); }
    std::vector<CoreHooks::MessageDialogRequest> boxes;

private:
    CoreHooks::MessageDialogFn m_previous;
};
} // namespace

// The user directory is a process-wide option, so each test points it at a temporary folder of its
// own. Exchange files go to a second folder, which keeps them apart from the store's file.
class QuickFilters : public ::testing::Test
{
protected:
    void SetUp() override { Options::setUserDirectory(m_user.path()); }
    // Runs before the members are destroyed, so the option no longer names m_user when that folder
    // goes away.
    void TearDown() override { Options::setUserDirectory(wxString()); }

    wxString file() const { return FilterManager::quickFiltersFile(); }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_exchange;
};

TEST_F(QuickFilters, FileIsScrambledExactlyAsTheGoldenFileAndReadsBack)
{
    FilterManager store;
    EXPECT_EQ(m_user.path() + "/Data/QuickFilters.vn4", file());
    store.setQuickFilter("Cash", "Preflop", stakes());
    // The umlaut and the dash bring non-ASCII characters into the golden comparison, which a wrong
    // text encoding before the scrambling would change.
    store.setQuickFilter("Tournament", wxString::FromUTF8("Früh – Phase"), hero());
    const std::string golden = TestSupport::readFile(wxString(kGoldenFolder) + "QuickFilters.golden.vn4");
    // Without this, an empty golden text would match a store file that came out empty too.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, TestSupport::readFile(file()));

    FilterManager reader;
    // The listing has to come first: it is what loads the file, and getQuickFilter on a new
    // manager would find nothing before it.
    EXPECT_EQ("Preflop", joined(reader.getQuickFilters("Cash")));
    EXPECT_EQ("Früh – Phase", joined(reader.getQuickFilters("Tournament")));
    EXPECT_EQ(utf8(stakes().save()), utf8(reader.getQuickFilter("Cash", "Preflop")));
    Filter loaded;
    reader.loadQuickFilter("Cash", "Preflop", loaded);
    EXPECT_EQ(utf8(stakes().save()), utf8(loaded.save()));
}

TEST_F(QuickFilters, ChangesKeepTheirPlaceAndEmitAroundTheWrite)
{
    FilterManager store;
    std::vector<std::string> seen;
    SlotContainer slots;
    // Reads the file from disk at the moment of the signal, so the recorded yes or no tells
    // whether the write had already happened. The TAB after the name makes the search match a
    // whole name at its end rather than the start of a longer one.
    struct Watcher
    {
        FilterManager* store;
        std::vector<std::string>* seen;
        wxString file;
        void updated(const wxString& section, const wxString& name)
        {
            seen->push_back(utf8(section + "/" + name + " stored:" + (plainOf(file).Contains(name + "\t") ? "yes" : "no")));
        }
    } watcher{&store, &seen, file()};
    // slots is declared after store and so is destroyed before the manager whose signal it is
    // connected to.
    slots.addSlot(store.quickFilterUpdated.connect(new Slot_2_MemFunc<Watcher, const wxString&, const wxString&>(
        &store.quickFilterUpdated, &watcher, &Watcher::updated)));

    store.setQuickFilter("Cash", "A", stakes());
    store.setQuickFilter("Cash", "B", hero("Cash"));
    // Setting A again replaces the record where it stands, so the order stays A|B. Its signal also
    // comes before the write, yet reports yes, because the first A is still in the file.
    store.setQuickFilter("Cash", "A", hero("Cash"));
    EXPECT_EQ("A|B", joined(store.getQuickFilters("Cash")));
    EXPECT_EQ(utf8(hero("Cash").save()), utf8(store.getQuickFilter("Cash", "A")));
    store.removeQuickFilter("Cash", "A");
    // Removing an unknown name emits nothing: the five calls give four entries in seen.
    store.removeQuickFilter("Cash", "nothing");
    EXPECT_EQ("B", joined(store.getQuickFilters("Cash")));

    // Adding emits before the write, removing after it.
    EXPECT_EQ((std::vector<std::string>{"Cash/A stored:no", "Cash/B stored:no", "Cash/A stored:yes",
                                        "Cash/A stored:no"}),
              seen);
}

TEST_F(QuickFilters, DeletingTheLastLeavesAZeroByteFileAndNothingOnTheNextStart)
{
    {
        FilterManager store;
        store.setQuickFilter("Cash", "Only", stakes());
        // Shows that the file had content first, so the empty file below is the result of the
        // removal.
        EXPECT_GT(TestSupport::readFile(file()).size(), 0u);
        store.removeQuickFilter("Cash", "Only");
        EXPECT_TRUE(wxFileExists(file()));
        EXPECT_EQ("", TestSupport::readFile(file()));
    }
    // A new manager has nothing in memory and must go to the file, so this shows that a zero-byte
    // file reads as no filters.
    FilterManager next;
    EXPECT_TRUE(next.getQuickFilters("Cash").isEmpty());
}

TEST_F(QuickFilters, LinesEndedByCrLfAndMalformedLinesAreKeptAndWrittenBack)
{
    // The five non-blank lines become records and the blank one is dropped. A line without a TAB
    // keeps its place but loses its name: bogus has no semicolon either and becomes an empty
    // section with an empty name, while Tournament;C keeps just its section. T1 and T2 are no real
    // filters, which shows that loading does not parse the stored text.
    ASSERT_TRUE(TestSupport::writeFile(file(), scrambled("Cash;A\tT1\r\n\r\nbogus\r\nCash;B\tT2\r\nTournament;C\r\n")));
    FilterManager store;
    EXPECT_EQ("A|B", joined(store.getQuickFilters("Cash")));
    EXPECT_EQ("", joined(store.getQuickFilters("Tournament"))) << "a name without its TAB is empty";
    // joined cannot tell an empty name from no name, so the records are counted: one under the
    // empty section from bogus and one under Tournament.
    EXPECT_EQ(2, store.getQuickFilters("").getCount() + store.getQuickFilters("Tournament").getCount());
    EXPECT_EQ("T2", utf8(store.getQuickFilter("Cash", "B")));

    store.setQuickFilter("Cash", "New", stakes());
    // Saving writes the records back in their old order with the new one at the end, and line ends
    // become plain line feeds. The malformed lines return in their normalized form, ; and TAB for
    // bogus, not as they were read.
    EXPECT_EQ("Cash;A\tT1\n;\t\nCash;B\tT2\nTournament;\t\nCash;New\t" + utf8(stakes().save()) + "\n",
              utf8(plainOf(file())));
}

TEST_F(QuickFilters, TheFileIsReadOnlyByTheListingAndOnlyWhileNothingIsInMemory)
{
    FilterManager other;
    other.setQuickFilter("Cash", "OnDisk", stakes());

    FilterManager store;
    // A caller that needs a name from disk must list a section first; on a new manager this lookup
    // answers false even though the file holds the record.
    EXPECT_FALSE(store.hasQuickFilter("Cash", "OnDisk")) << "only the listing loads";
    EXPECT_EQ("", utf8(store.getQuickFilter("Cash", "OnDisk")));
    EXPECT_EQ("OnDisk", joined(store.getQuickFilters("Cash")));

    // Changes of another writer are not seen while records are in memory.
    other.setQuickFilter("Cash", "Later", stakes());
    EXPECT_EQ("OnDisk", joined(store.getQuickFilters("Cash")));
}

TEST_F(QuickFilters, NamesAreCaseSensitive)
{
    FilterManager store;
    store.setQuickFilter("Cash", "Preflop", stakes());
    store.setQuickFilter("Cash", "preflop", hero("Cash"));
    EXPECT_EQ("Preflop|preflop", joined(store.getQuickFilters("Cash")));
    EXPECT_FALSE(store.hasQuickFilter("Cash", "PREFLOP"));
    // The section is compared exactly as well, so cash does not find a filter stored under Cash.
    EXPECT_FALSE(store.hasQuickFilter("cash", "Preflop"));
}

TEST_F(QuickFilters, ExportWritesTheGoldenExchangeFileAndImportRoundTrips)
{
    FilterManager store;
    store.setQuickFilter("Cash", "Preflop", stakes());
    const wxString path = m_exchange.file("Preflop.vn4qf");
    wxString error;
    ASSERT_TRUE(store.exportQuickFilter("Cash", "Preflop", path, error)) << utf8(error);
    EXPECT_EQ(TestSupport::readFile(wxString(kGoldenFolder) + "Preflop.golden.vn4qf"), TestSupport::readFile(path));

    TestSupport::TempDir otherUser;
    // Switching the user directory gives the importer an empty store, so the name is free and the
    // filter can only come from the exchange file. That file lies in m_exchange and is not
    // affected by the switch.
    Options::setUserDirectory(otherUser.path());
    FilterManager importer;
    wxString section, name;
    ASSERT_TRUE(importer.importQuickFilter(path, section, name, error)) << utf8(error);
    EXPECT_EQ("Cash", utf8(section));
    EXPECT_EQ("Preflop", utf8(name));
    EXPECT_EQ(utf8(stakes().save()), utf8(importer.getQuickFilter("Cash", "Preflop")));
    // A second manager on the same directory reads from disk, which proves that the import saved
    // the filter and did not just keep it in memory.
    FilterManager afterRestart;
    EXPECT_EQ("Preflop", joined(afterRestart.getQuickFilters("Cash")));
}

TEST_F(QuickFilters, ImportNamesSectionsAndRecordsAsTheFileHasThem)
{
    FilterManager store;
    // Both names are taken so that the count has to pass over one: Preflop is in use, Preflop 1 is
    // too, and the import ends at Preflop 2.
    store.setQuickFilter("Cash", "Preflop", stakes());
    store.setQuickFilter("Cash", "Preflop 1", stakes());

    struct Case
    {
        const char* what;
        wxString plain;
        const char* section;
        const char* name;
    };
    // The cases share one store and run in order, so a name imported by one is taken for those
    // after it. Names are unique within a section: Preflop stays as it is under Tournament
    // although Cash has one.
    const Case cases[] = {
        {"a taken name counts up from the file's name", "QUICKFILTER:Cash;Preflop\tT\n", "Cash", "Preflop 2"},
        {"the file's section, whatever the caller shows", "QUICKFILTER:Tournament;Preflop\tT\n", "Tournament",
         "Preflop"},
        {"only the first of several records", "QUICKFILTER:Cash;First\tT\nCash;Second\tT\n", "Cash", "First"},
        {"carriage returns and line feeds", "QUICKFILTER:Cash;Crlf\tT\r\nCash;Other\tT\r\n", "Cash", "Crlf"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = m_exchange.file(wxString::Format("case%d.vn4qf", index++));
        ASSERT_TRUE(TestSupport::writeFile(path, scrambled(c.plain)));
        wxString section, name, error;
        ASSERT_TRUE(store.importQuickFilter(path, section, name, error)) << utf8(error);
        EXPECT_EQ(c.section, utf8(section));
        EXPECT_EQ(c.name, utf8(name));
        // Looks the filter up under the returned names, so the reported section and name must be
        // those it was stored with.
        EXPECT_TRUE(store.hasQuickFilter(c.section, c.name));
    }
    EXPECT_FALSE(store.hasQuickFilter("Cash", "Second"));
    EXPECT_EQ("Preflop|Preflop 1|Preflop 2|First|Crlf", joined(store.getQuickFilters("Cash")));
}

TEST_F(QuickFilters, ImportAndExportFailuresSayWhyAndChangeNothing)
{
    FilterManager store;
    store.setQuickFilter("Cash", "Kept", stakes());
    const std::string before = TestSupport::readFile(file());

    // A file scrambled with another key decodes to text without the QUICKFILTER: marker, and so
    // does unscrambled text put through the decoding. Both therefore get the same message, while a
    // correct marker with no record behind it gets one of its own.
    const wxString otherKey = m_exchange.file("otherkey.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(
        otherKey, utf8(vnxBase64Encode(wxEncryptXOR(Buffer(wxString("QUICKFILTER:Cash;X\tT\n")), "AnotherKeyOf20Chars!")))));
    const wxString markerOnly = m_exchange.file("empty.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(markerOnly, scrambled("QUICKFILTER:\r\n")));
    const wxString plainText = m_exchange.file("plain.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(plainText, "QUICKFILTER:Cash;X\tT\n"));
    // A zero-byte file is reported like a missing one, not as an invalid file.
    const wxString zero = m_exchange.file("zero.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(zero, ""));

    struct Case
    {
        wxString path;
        const char* error;
    };
    const Case cases[] = {
        {m_exchange.file("missing.vn4qf"), "Unable to open file for reading."},
        {zero, "Unable to open file for reading."},
        {otherKey, "Invalid quick filter file."},
        {plainText, "Invalid quick filter file."},
        {markerOnly, "File contained no quick filters."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(utf8(c.path));
        wxString section = "s", name = "n", error;
        EXPECT_FALSE(store.importQuickFilter(c.path, section, name, error));
        EXPECT_EQ(c.error, utf8(error));
    }
    EXPECT_EQ("Kept", joined(store.getQuickFilters("Cash")));
    // Comparing the bytes, and not just the names, shows that a failed import left the stored file
    // as it was.
    EXPECT_EQ(before, TestSupport::readFile(file()));

    wxString error;
    // Export wraps the reason in a sentence with section and name, whereas import returns the bare
    // reason.
    EXPECT_FALSE(store.exportQuickFilter("Cash", "Missing", m_exchange.file("x.vn4qf"), error));
    EXPECT_EQ("Unable to export 'Cash' quick filter 'Missing'.  Reason: Filter not found.", utf8(error));
    EXPECT_FALSE(store.exportQuickFilter("Cash", "Kept", m_exchange.file("no/such/folder/x.vn4qf"), error));
    EXPECT_EQ("Unable to export 'Cash' quick filter 'Kept'.  Reason: Unable to open file for writing.", utf8(error));
}

TEST_F(QuickFilters, AFailedWriteIsShownAndKeepsTheChangeInMemory)
{
    FilterManager store;
    store.setQuickFilter("Cash", "Before", stakes());
    // A save that works first ties the later failures to the folder put in the file's place.
    EXPECT_TRUE(store.saveQuickFilters());

    // A folder where the new file would be renamed to: the write cannot complete.
    ASSERT_TRUE(wxRemoveFile(file()));
    ASSERT_TRUE(wxMkdir(file()));
    // The folder is given content because a rename cannot replace a directory that is not empty.
    ASSERT_TRUE(TestSupport::writeFile(file() + "/keep", "x"));
    // Installed after the successful saves, so the recorded boxes belong to the two failing ones.
    RecordedBoxes recorded;
    // Setting a filter saves at once and shows the first box; the explicit save below shows the
    // second. That makes the two boxes expected here, and the ASSERT on their number guards the
    // access to boxes[0].
    store.setQuickFilter("Cash", "After", stakes());
    EXPECT_FALSE(store.saveQuickFilters());
    ASSERT_EQ(2u, recorded.boxes.size());
    EXPECT_EQ("Unable to Save Quick Filters", utf8(recorded.boxes[0].caption));
    EXPECT_TRUE(recorded.boxes[0].message.Contains(file()));
    EXPECT_TRUE(recorded.boxes[0].style & wxICON_ERROR);
    EXPECT_EQ("Before|After", joined(store.getQuickFilters("Cash"))) << "the change stays in memory";

    // No half-written file is left beside the target.
    wxArrayString leftovers;
    // wxDIR_FILES leaves out the folder that now bears the store's name, so a match would be a
    // file left over from the failed write.
    wxDir::GetAllFiles(m_user.file("Data"), &leftovers, "QuickFilters*", wxDIR_FILES);
    EXPECT_EQ(0u, leftovers.size());
}

TEST_F(QuickFilters, ImportedLiteralConditionsAreStoredOnlyOnceTheUserConfirmedThem)
{
    Filter literal("Cash");
    // The leading @ marks the text as literal SQL; literalConditions returns it without that sign.
    literal.appendFilter("@hand_summary.amt_pot > 10", Array<wxString>(), "Big pots");
    Filter nested("Cash");
    nested.appendFilter("Stakes", list({"1"}), "Stakes");
    // The literal sits one level down, so the search for conditions has to go into nested filters
    // and not stop at the outer one, which by itself holds just a definition.
    nested.appendFilter(literal);
    EXPECT_EQ("hand_summary.amt_pot > 10", joined(FilterManager::literalConditions(nested.save())));

    const wxString path = m_exchange.file("sql.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(path, scrambled("QUICKFILTER:Cash;Sql\t" + nested.save() + "\n")));

    FilterManager store;
    wxString section, name, error;
    // With no callback passed there is no one to ask, so the import is refused and, unlike a
    // refusal by the user, sets an error text.
    EXPECT_FALSE(store.importQuickFilter(path, section, name, error)) << "no one confirmed";
    EXPECT_FALSE(error.empty());

    std::vector<std::string> shown;
    // Makes a callback with a fixed answer that also notes what it was shown. It reads
    // conditions[0], so it relies on being called with at least one condition.
    auto answer = [&shown](bool yes) {
        return [&shown, yes](const wxString& s, const wxString& n, const Array<wxString>& conditions) {
            shown.push_back(utf8(s + "/" + n + ": " + conditions[0]));
            return yes;
        };
    };
    // Filled beforehand so that the check below proves the import cleared it.
    error = "x";
    EXPECT_FALSE(store.importQuickFilter(path, section, name, error, answer(false)));
    EXPECT_EQ("", utf8(error)) << "a refusal is the user's, not an error";
    EXPECT_FALSE(store.hasQuickFilter("Cash", "Sql"));

    EXPECT_TRUE(store.importQuickFilter(path, section, name, error, answer(true)));
    EXPECT_TRUE(store.hasQuickFilter("Cash", "Sql"));
    // One entry for each import that had a callback; the first attempt had none and adds nothing.
    // The second still says Sql and not a counted name, because the refused import left that name
    // free.
    EXPECT_EQ((std::vector<std::string>{"Cash/Sql: hand_summary.amt_pot > 10", "Cash/Sql: hand_summary.amt_pot > 10"}),
              shown);

    // A filter of definitions only needs no confirmation.
    const wxString plainPath = m_exchange.file("plain.vn4qf");
    ASSERT_TRUE(TestSupport::writeFile(plainPath, scrambled("QUICKFILTER:Cash;Plain\t" + stakes().save() + "\n")));
    // Passes without a callback, the same call that was refused for the literal condition above.
    EXPECT_TRUE(store.importQuickFilter(plainPath, section, name, error));
}
