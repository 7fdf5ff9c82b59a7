// Display and reporting settings of group General, most of them cached after the first read.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "Core/CoreHooks.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

// Checks the colours, currency, day start and invalid-value text of group General, above all which
// of them are kept in memory and which are read from the file at each call. Tests tell the two
// apart by reading a setting, changing or deleting the file behind it, and reading again. Setters
// are judged by the bytes they leave in the file. The caches and hooks are process-wide, so SetUp
// starts from cleared caches in a temporary folder and installs hooks that record their calls, and
// TearDown puts the earlier hooks back.
class GeneralOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_dir.path());
        // Cached values outlive a test, so without this the first getter could answer with a value
        // read from another test's file.
        GeneralOptions::resetCachesForTests();
        // Setting a hook returns the one it replaces, which is kept for TearDown.
        m_previousClear = GeneralOptions::setClearIcmCacheHook([this] { ++m_icmClears; });
        m_previousHighlight =
            GeneralOptions::setRowHighlightHook([this](const wxColour& colour) { m_highlights.push_back(colour); });
    }
    void TearDown() override
    {
        // Both recording hooks capture this fixture, so they must be gone before it is destroyed;
        // a later call would reach a dead object.
        GeneralOptions::setClearIcmCacheHook(m_previousClear);
        GeneralOptions::setRowHighlightHook(m_previousHighlight);
        GeneralOptions::resetCachesForTests();
        Options::setUserDirectory(wxString());
    }

    wxString cfgPath() const { return Options::getDefaultConfigFile(); }
    std::string cfgBytes() const { return TestSupport::readFile(cfgPath()); }
    void writeCfg(const std::string& bytes) const { ASSERT_TRUE(TestSupport::writeFile(cfgPath(), bytes)); }

    static std::string rgba(const wxColour& c)
    {
        // Alpha is included, so a colour that came back with the right channels but not opaque
        // would fail. Text also makes a mismatch readable in the test output.
        return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()) + "," +
               std::to_string(c.Alpha());
    }

    TestSupport::TempDir m_dir;
    int m_icmClears = 0;
    std::vector<wxColour> m_highlights;
    GeneralOptions::ClearIcmCacheFn m_previousClear;
    GeneralOptions::RowHighlightFn m_previousHighlight;
};

TEST_F(GeneralOptionsTest, AbsentSettingsGiveTheDefaults)
{
    EXPECT_EQ(GeneralOptions::colorPositiveText(), "009900");
    EXPECT_EQ(GeneralOptions::colorNegativeText(), "AA0000");
    EXPECT_EQ(GeneralOptions::colorPositiveRow(), "DBEFDB");
    EXPECT_EQ(GeneralOptions::colorNegativeRow(), "EFDBDB");
    EXPECT_EQ(GeneralOptions::colorRowHighlight(), "E1F3FC");
    EXPECT_EQ(GeneralOptions::defaultGlobalCurrency(), "USD");
    EXPECT_TRUE(GeneralOptions::useCardImages());
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 0);

    wxString text;
    wxColour colour;
    GeneralOptions::getInvalidValueText(text, colour);
    EXPECT_EQ(text, "-");
    EXPECT_EQ(rgba(colour), "192,192,192,255");
    GeneralOptions::getInvalidValueTextDefault(text, colour);
    EXPECT_EQ(text, "-");
    EXPECT_EQ(rgba(colour), "192,192,192,255");

    EXPECT_EQ(GeneralOptions::colorPositiveTextDefault(), "009900");
    EXPECT_EQ(GeneralOptions::colorNegativeTextDefault(), "AA0000");
    EXPECT_EQ(GeneralOptions::colorPositiveRowDefault(), POSITIVE_ROW_CLR_DFLT);
    EXPECT_EQ(GeneralOptions::colorNegativeRowDefault(), NEGATIVE_ROW_CLR_DFLT);
    EXPECT_EQ(GeneralOptions::colorRowHighlightDefault(), "E1F3FC");
    EXPECT_EQ(GeneralOptions::dayStartOffsetDefault(), 0);
    // Reading never creates the file.
    EXPECT_FALSE(wxFileExists(cfgPath()));
}

TEST_F(GeneralOptionsTest, TheDayStartIsReadWhenADatabaseIsMadeActive)
{
    writeCfg("[General]\nDayStartOffset=6\n");
    // The file already says 6, but the getter does not look there: it returns the value in memory,
    // which only reloadSettings or the setter changes.
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 0);

    GeneralOptions::reloadSettings();
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 6);
    EXPECT_EQ(m_icmClears, 1);

    // The same value again writes nothing; a new one is kept and stored.
    const std::string before = cfgBytes();
    GeneralOptions::dayStartOffset(6);
    EXPECT_EQ(cfgBytes(), before);
    GeneralOptions::dayStartOffset(23);
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 23);
    EXPECT_EQ(cfgBytes(), "[General]\nDayStartOffset=23\n");

    // Values outside 0 to 23 are used as they are; text that is no number gives 0.
    writeCfg("[General]\nDayStartOffset=30\n");
    GeneralOptions::reloadSettings();
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 30);
    writeCfg("[General]\nDayStartOffset=six\n");
    GeneralOptions::reloadSettings();
    EXPECT_EQ(GeneralOptions::dayStartOffset(), 0);
    // One clear for each of the three reloads. The two setter calls in between, with 6 and 23,
    // added none.
    EXPECT_EQ(m_icmClears, 3);
}

TEST_F(GeneralOptionsTest, ColoursAreReadOnceAndThenServedFromMemory)
{
    writeCfg("[General]\nColorPositiveText=00AA00\nColorNegativeRow=FFEEEE\nUseCardImages=N\n");
    EXPECT_EQ(GeneralOptions::colorPositiveText(), "00AA00");
    // Three settings are read before the file changes, because the cache is filled by the first
    // read of each and not when the file is written.
    EXPECT_EQ(GeneralOptions::colorNegativeRow(), "FFEEEE");
    EXPECT_FALSE(GeneralOptions::useCardImages());

    // Edits of the file while the program runs are seen at the next start only.
    writeCfg("[General]\nColorPositiveText=123456\nColorNegativeRow=654321\nUseCardImages=Y\n");
    EXPECT_EQ(GeneralOptions::colorPositiveText(), "00AA00");
    EXPECT_EQ(GeneralOptions::colorNegativeRow(), "FFEEEE");
    EXPECT_FALSE(GeneralOptions::useCardImages());

    // A setter refreshes the cache and the file; the getter then needs no file at all.
    GeneralOptions::colorPositiveText(wxString("0000CC"));
    EXPECT_NE(cfgBytes().find("ColorPositiveText=0000CC\n"), std::string::npos);
    ASSERT_TRUE(wxRemoveFile(cfgPath()));
    EXPECT_EQ(GeneralOptions::colorPositiveText(), "0000CC");

    // The currency and the row highlight are read at every call.
    writeCfg("[General]\nGlobalCurrency=EUR\nColorHighlightRow=AABBCC\n");
    EXPECT_EQ(GeneralOptions::defaultGlobalCurrency(), "EUR");
    EXPECT_EQ(GeneralOptions::colorRowHighlight(), "AABBCC");
    writeCfg("[General]\nGlobalCurrency=GBP\n");
    EXPECT_EQ(GeneralOptions::defaultGlobalCurrency(), "GBP");
    // The rewritten file no longer has the highlight key, so the getter falls back to the default
    // instead of repeating AABBCC.
    EXPECT_EQ(GeneralOptions::colorRowHighlight(), "E1F3FC");
    GeneralOptions::defaultGlobalCurrency("CAD");
    EXPECT_EQ(cfgBytes(), "[General]\nGlobalCurrency=CAD\n");
}

TEST_F(GeneralOptionsTest, AColourStoredEmptyIsReadAgainAtTheNextCall)
{
    writeCfg("[General]\nColorNegativeText=\n");
    // A key that is present but empty gives an empty string, not the default AA0000. Empty also
    // stands for "not read yet" in the cache, so such a value is never held there.
    EXPECT_EQ(GeneralOptions::colorNegativeText(), "");
    writeCfg("[General]\nColorNegativeText=990000\n");
    EXPECT_EQ(GeneralOptions::colorNegativeText(), "990000");
}

TEST_F(GeneralOptionsTest, ColourSettersWriteSixUpperCaseDigits)
{
    // In hexadecimal 1 is 01, 2 is 02 and 171 is AB (10 * 16 + 11), so the stored text is 0102AB.
    // The small channels check the leading zeros, the last one the upper case.
    const wxColour colour(1, 2, 171);
    GeneralOptions::colorPositiveText(colour);
    GeneralOptions::colorNegativeText(colour);
    GeneralOptions::colorPositiveRow(colour);
    GeneralOptions::colorNegativeRow(colour);
    GeneralOptions::colorRowHighlight(colour);
    EXPECT_EQ(cfgBytes(), "[General]\n"
                          "ColorPositiveText=0102AB\n"
                          "ColorNegativeText=0102AB\n"
                          "ColorPositiveRow=0102AB\n"
                          "ColorNegativeRow=0102AB\n"
                          "ColorHighlightRow=0102AB\n");
    EXPECT_EQ(GeneralOptions::colorNegativeRow(), "0102AB");
    // The report grids get the new highlight at once.
    ASSERT_EQ(m_highlights.size(), 1u);
    // Five colours were set but only colorRowHighlight calls the hook, hence one entry; the size
    // assertion before this ends the test rather than let an empty vector be indexed.
    EXPECT_EQ(rgba(m_highlights[0]), "1,2,171,255");
}

TEST_F(GeneralOptionsTest, TheInvalidValueSettingIsColourColonText)
{
    struct Case
    {
        const char* stored;
        const char* text;
        const char* colour;
    };
    // The two parts are judged separately: a colour part that cannot be converted gives the
    // default grey 192,192,192 and leaves the text as stored.
    const Case cases[] = {
        {"#00FF00:n/a", "n/a", "0,255,0,255"},
        {"#102030:a:b", "a:b", "16,32,48,255"},      // the colour ends at the first ":"
        {"rgb(1, 2, 3):x", "x", "1,2,3,255"},        // any form the toolkit converts
        {"nocolour:--", "--", "192,192,192,255"},   // a colour part that is no colour
        {"red:r", "r", "255,0,0,255"},              // a colour name the toolkit knows
        {"#00FF00:", "", "0,255,0,255"},             // an empty text part
        {"justtext", "", "192,192,192,255"},        // no ":" at all
    };
    for (const Case& c : cases)
    {
        // A text read in one round would be cached and served in the next, so each case starts
        // from empty caches.
        GeneralOptions::resetCachesForTests();
        writeCfg(std::string("[General]\nInvalidText=") + c.stored + "\n");
        wxString text;
        wxColour colour;
        GeneralOptions::getInvalidValueText(text, colour);
        EXPECT_EQ(text, c.text) << c.stored;
        EXPECT_EQ(rgba(colour), c.colour) << c.stored;
    }

    // A value without text part counts as not read: the next call parses the file again.
    GeneralOptions::resetCachesForTests();
    writeCfg("[General]\nInvalidText=justtext\n");
    wxString text;
    wxColour colour;
    GeneralOptions::getInvalidValueText(text, colour);
    writeCfg("[General]\nInvalidText=#0000FF:later\n");
    // The first call found no ":" and left the text empty, which does not count as cached, so this
    // call picks up the new file.
    GeneralOptions::getInvalidValueText(text, colour);
    EXPECT_EQ(text, "later");
    EXPECT_EQ(rgba(colour), "0,0,255,255");
    // ... while a read text part stays cached.
    writeCfg("[General]\nInvalidText=#FFFFFF:ignored\n");
    GeneralOptions::getInvalidValueText(text, colour);
    EXPECT_EQ(text, "later");
}

TEST_F(GeneralOptionsTest, SettingTheInvalidValueStoresTheHtmlColour)
{
    GeneralOptions::setInvalidValueText("N/A", wxColour(0, 255, 0));
    EXPECT_EQ(cfgBytes(), "[General]\nInvalidText=#00FF00:N/A\n");
    // With the file gone, the getter can answer correctly only from what the setter left in
    // memory.
    ASSERT_TRUE(wxRemoveFile(cfgPath()));
    wxString text;
    wxColour colour;
    GeneralOptions::getInvalidValueText(text, colour);
    EXPECT_EQ(text, "N/A");
    EXPECT_EQ(rgba(colour), "0,255,0,255");
}

TEST_F(GeneralOptionsTest, StringToColorReadsThreeHexadecimalPairs)
{
    struct Case
    {
        const char* text;
        const char* colour;
    };
    // Pairs are taken by position: "#E1F3FC" splits into "#E", "1F" and "3F", giving 0, 31 and 63,
    // and the last "C" is left over. Anything after the third pair is ignored, as the 99 in the
    // seventh case shows.
    const Case cases[] = {
        {"E1F3FC", "225,243,252,255"},
        {"e1f3fc", "225,243,252,255"},
        {"#E1F3FC", "0,31,63,255"}, // "#" is not skipped: "#E" reads as 0
        {"", "0,0,0,255"},
        {"E1", "225,0,0,255"},      // missing pairs give 0
        {"ZZ10QQ", "0,16,0,255"},   // pairs that are no number give 0
        {"0102AB99", "1,2,171,255"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgba(GeneralOptions::stringToColor(c.text)), c.colour) << c.text;
}

TEST_F(GeneralOptionsTest, ConcurrentReadersSeeWholeValues)
{
    // The literal is wrapped in wxString because the setter also has a wxColour form, and both
    // classes can be built from a C string.
    GeneralOptions::colorPositiveText(wxString("111111"));
    std::atomic<bool> done{false};
    // The readers only count mismatches in an atomic, and the test thread checks the total after
    // joining them.
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
    {
        readers.emplace_back([&] {
            while (!done.load())
            {
                const wxString value = GeneralOptions::colorPositiveText();
                // Only these two values are ever set, so anything else means a reader saw a string
                // while it was being replaced.
                if (value != "111111" && value != "222222")
                    ++bad;
            }
        });
    }
    // The first round (i = 0) sets 222222, which differs from the starting value, and each later
    // round switches to the other one.
    for (int i = 0; i < 200; ++i)
        GeneralOptions::colorPositiveText(wxString(i % 2 ? "111111" : "222222"));
    done.store(true);
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST_F(GeneralOptionsTest, TheTooLongWarningIsShownWithoutTheSettingsLock)
{
    // While the box is up, another thread must still reach the settings. The readers are
    // joined only after the setters returned, so a held lock fails the test, not hangs it.
    std::vector<bool> otherThreadGotThrough;
    std::vector<std::thread> readers;
    auto previous = CoreHooks::setMessageBox([&](const wxString&, const wxString&, int) {
        // The promise is shared with the thread because this handler may give up after three
        // seconds and return first; the thread must still find it alive when it finally gets
        // through.
        auto reached = std::make_shared<std::promise<void>>();
        std::future<void> done = reached->get_future();
        readers.emplace_back([reached] {
            Options::getString("General", "Other", "x");
            reached->set_value();
        });
        // If the setter still held the settings lock, the read in the other thread would block,
        // the wait would time out and false would be recorded.
        otherThreadGotThrough.push_back(done.wait_for(std::chrono::seconds(3)) == std::future_status::ready);
        return wxOK;
    });
    // This constructor repeats the character 5000 times, a length that has to stay above
    // Options::maxValueLength for the warning to appear.
    const wxString longText(wxUniChar('x'), 5000);
    GeneralOptions::setInvalidValueText(longText, wxColour(1, 1, 1));
    GeneralOptions::colorNegativeRow(longText);
    GeneralOptions::defaultGlobalCurrency(longText);
    // The handler captures local variables by reference, so it is removed before they go out of
    // scope.
    CoreHooks::setMessageBox(previous);
    for (std::thread& t : readers)
        t.join();

    // Each of the three setters above shows one box, so three entries are expected; a missing
    // warning fails here just as a held lock does.
    EXPECT_EQ(otherThreadGotThrough, std::vector<bool>({true, true, true}));
    // The overlong value is cut to the maximum length and stored, not rejected.
    EXPECT_EQ(GeneralOptions::defaultGlobalCurrency().length(), static_cast<size_t>(Options::maxValueLength));
}
