// The bitmap cache: resolution of names, loading once, the opacity suffix, change checks
// and expiry, resampled copies, the markup parser and the image operations, and loads
// asked for by worker threads (made on the GUI thread).
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/BitmapManager.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
void ensurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

// Writes a PNG of one colour; alpha < 0 writes no alpha channel.
void writePng(const wxString& path, int width, int height, const wxColour& colour, int alpha = -1)
{
    ensurePngHandler();
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    if (alpha >= 0)
    {
        image.InitAlpha();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetAlpha(x, y, static_cast<unsigned char>(alpha));
    }
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
}

int alphaAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
}

wxColour colourAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

int countKey(const wxString& key)
{
    int n = 0;
    for (const wxString& k : BitmapManager::inst().getKeys())
        n += k == key ? 1 : 0;
    return n;
}

bool hasResampledKey(const wxString& key)
{
    for (const wxString& k : BitmapManager::inst().getResampledKeys())
        if (k == key)
            return true;
    return false;
}
}

// Each test gets its own program folder (its Data folder holds the images) and user
// folder, and the log of the run in the user folder.
class GuiBitmapManager : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_savedApp = Options::getAppDirectory();
        Options::setAppDirectory(m_app.path());
        Options::setUserDirectory(m_user.path());
        logShutdownForTests();
        logInit(true);
        BitmapManager::inst().clear();
    }

    void TearDown() override
    {
        if (!IsSkipped())
        {
            BitmapManager::inst().setClock(nullptr);
            logShutdownForTests();
            Options::setUserDirectory(wxString());
            Options::setAppDirectory(m_savedApp);
        }
    }

    wxString image(const wxString& name) const { return m_app.path() + "/Data/Images/" + name; }
    std::string log() const { return TestSupport::readFile(m_user.path() + "/Logs/Velvane4.log"); }
    static int occurrences(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    TestSupport::TempDir m_app;
    TestSupport::TempDir m_user;
    wxString m_savedApp;
};

TEST_F(GuiBitmapManager, LoadsAFileOnceAndSharesTheBitmap)
{
    writePng(image("Icons/sml_check.png"), 16, 16, *wxRED);
    BitmapManager& bm = BitmapManager::inst();

    const wxBitmap first = bm.getBitmap("Icons/sml_check.png");
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.GetWidth(), 16);

    // The file is gone, yet the cache still answers: it was read once.
    ASSERT_TRUE(wxRemoveFile(image("Icons/sml_check.png")));
    const wxBitmap second = bm.getBitmap("Icons/sml_check.png");
    ASSERT_TRUE(second.IsOk());
    EXPECT_EQ(first.GetRefData(), second.GetRefData());

    // Names that resolve to the same path share the entry; the key is the resolved path.
    const wxString key = BitmapManager::fmtFile("Icons/sml_check.png", false);
    EXPECT_EQ(key, image("Icons/sml_check.png"));
    EXPECT_EQ(bm.getBitmap("Icons/../Icons/sml_check.png").GetRefData(), first.GetRefData());
    EXPECT_EQ(bm.getBitmap(key).GetRefData(), first.GetRefData());
    EXPECT_EQ(countKey(key), 1);

    // Handed-out bitmaps survive clear; the next request reads the file again.
    bm.clear();
    EXPECT_TRUE(first.IsOk());
    EXPECT_FALSE(bm.getBitmap("Icons/sml_check.png").IsOk());
}

TEST_F(GuiBitmapManager, EmptyAndMissingNamesGiveTheNullBitmapSilently)
{
    EXPECT_FALSE(BitmapManager::inst().getBitmap(wxString()).IsOk());
    EXPECT_FALSE(BitmapManager::inst().getBitmap("Icons/nothing_here.png").IsOk());
    EXPECT_FALSE(BitmapManager::inst().getBitmap("Icons/nothing_here.png:55").IsOk());
    EXPECT_EQ(log().find("BitmapManager"), std::string::npos) << log();
    EXPECT_EQ(BitmapManager::inst().getKeys().getCount(), 0);
}

TEST_F(GuiBitmapManager, OpacitySuffixScalesEveryVisibleAlpha)
{
    writePng(image("opaque.png"), 4, 4, *wxBLUE);        // no alpha channel: all opaque
    writePng(image("half.png"), 4, 4, *wxGREEN, 200);    // alpha 200 everywhere
    writePng(image("clear.png"), 4, 4, *wxGREEN, 0);     // fully transparent
    BitmapManager& bm = BitmapManager::inst();

    struct Case
    {
        const char* name;
        int alpha;
    };
    const Case cases[] = {
        {"opaque.png:55", 140}, // 255 * 0.55, cut
        {"opaque.png", 255},    // the same file without suffix: an entry of its own
        {"half.png:55", 110},
        {"clear.png:55", 0},    // transparent stays transparent
        {"opaque.png:0", 255},  // factor 0: unchanged, but the suffix is cut from the path
        {"opaque.png:abc", 255},
        {"opaque.png:100", 255},
        {"opaque.png:10", 25},
    };
    for (const Case& c : cases)
    {
        const wxBitmap b = bm.getBitmap(c.name);
        ASSERT_TRUE(b.IsOk()) << c.name;
        EXPECT_EQ(alphaAt(b, 2, 2), c.alpha) << c.name;
        EXPECT_EQ(colourAt(b, 1, 1), wxString(c.name).StartsWith("opaque") ? *wxBLUE : *wxGREEN) << c.name;
        EXPECT_EQ(countKey(image(c.name)), 1) << c.name;
    }
    EXPECT_NE(bm.getBitmap("opaque.png:55").GetRefData(), bm.getBitmap("opaque.png").GetRefData());
    EXPECT_EQ(BitmapManager::filenameOnly(image("opaque.png:55")), image("opaque.png"));
    EXPECT_EQ(BitmapManager::filenameOnly("C:/x.png"), "C:/x.png");
    EXPECT_EQ(BitmapManager::filenameOnly("/a/x.png"), "/a/x.png");
}

TEST_F(GuiBitmapManager, FilesThatAreNotPngFailAndAreTriedAgain)
{
    writePng(image("photo.jpg"), 4, 4, *wxRED); // a PNG inside, but only ".png" names load
    ASSERT_TRUE(TestSupport::writeFile(image("broken.png"), "not an image at all"));

    for (const char* name : {"photo.jpg", "broken.png"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(BitmapManager::inst().getBitmap(name).IsOk());
        EXPECT_FALSE(BitmapManager::inst().getBitmap(name).IsOk());
        const std::string text = log();
        EXPECT_EQ(occurrences(text, "[BitmapManager (ERROR)] Bitmap is not ok"), 2) << text;
        EXPECT_EQ(occurrences(text, "[BitmapManager] Unable to load bitmap: " + image(name).utf8_string()), 2) << text;
        logShutdownForTests();
        ASSERT_TRUE(wxRemoveFile(m_user.path() + "/Logs/Velvane4.log"));
        logInit(true);
    }
    EXPECT_EQ(BitmapManager::inst().getKeys().getCount(), 0);
}

TEST_F(GuiBitmapManager, ThemePrefixesResolveInTheChosenTheme)
{
    const wxString data = m_app.path() + "/Data";
    writePng(data + "/Themes/Red/card.png", 3, 3, *wxRED);
    writePng(data + "/Themes/Default/card.png", 3, 3, *wxBLUE);
    writePng(data + "/Themes/Default/table.png", 5, 5, *wxBLUE);
    Options::setString("Theme", "Deck", "Red", Options::getConfigDirectory() + "/GuiSettings.cfg");

    EXPECT_EQ(BitmapManager::fmtFile("THEME_DECK:card.png", false), data + "/Themes/Red/card.png");
    EXPECT_EQ(colourAt(BitmapManager::inst().getBitmap("THEME_DECK:card.png"), 0, 0), *wxRED);
    // The chosen theme lacks it: the default theme's file.
    EXPECT_EQ(BitmapManager::fmtFile("THEME_DECK:table.png", false), data + "/Themes/Default/table.png");
    // Other kinds use their own choice (none here: the default theme).
    EXPECT_EQ(BitmapManager::fmtFile("THEME_REPLAYER:card.png", false), data + "/Themes/Default/card.png");
    EXPECT_EQ(BitmapManager::fmtFile("THEME_ICM:card.png", false), data + "/Themes/Default/card.png");
    // The user folder, absolute names and dots.
    EXPECT_EQ(BitmapManager::fmtFile("a/b.png", true), m_user.path() + "/Data/Images/a/b.png");
    EXPECT_EQ(BitmapManager::fmtFile("/x/./y/../z.png", false), "/x/z.png");
}

TEST_F(GuiBitmapManager, ResampledCopiesForHighDensityDisplays)
{
    writePng(image("Icons/icon.png"), 16, 16, *wxRED);
    BitmapManager& bm = BitmapManager::inst();
    const wxString path = image("Icons/icon.png");

    const wxBitmap doubled = bm.getBitmapHDPI("Icons/icon.png", 2.0);
    ASSERT_TRUE(doubled.IsOk());
    EXPECT_EQ(doubled.GetSize(), wxSize(32, 32));
    EXPECT_DOUBLE_EQ(doubled.GetScaleFactor(), 1.0);
    EXPECT_TRUE(hasResampledKey(path + "_2.00"));
    EXPECT_EQ(bm.getBitmapHDPI("Icons/icon.png", 2.0).GetRefData(), doubled.GetRefData());

    EXPECT_EQ(bm.getBitmapHDPI("Icons/icon.png", 1.0).GetRefData(), bm.getBitmap("Icons/icon.png").GetRefData());
    EXPECT_FALSE(hasResampledKey(path + "_1.00"));

    const wxBitmap tiny = bm.getBitmapHDPI("Icons/icon.png", 0.0005);
    ASSERT_TRUE(tiny.IsOk());
    EXPECT_EQ(tiny.GetSize(), wxSize(16, 16));
    EXPECT_NE(tiny.GetRefData(), bm.getBitmap("Icons/icon.png").GetRefData());
    EXPECT_TRUE(hasResampledKey(path + "_1.00"));

    // Rounded to the nearest pixel, halves away from zero: 16 * 1.5625 = 25.
    EXPECT_EQ(bm.getBitmapHDPI("Icons/icon.png", 1.5625).GetSize(), wxSize(25, 25));
    EXPECT_EQ(bm.getBitmapHDPI("Icons/icon.png", 1.53125).GetSize(), wxSize(25, 25)); // 24.5

    // Without a plain bitmap nothing is stored; a factor leaving no pixels gives none.
    EXPECT_FALSE(bm.getBitmapHDPI("Icons/missing.png", 2.0).IsOk());
    EXPECT_FALSE(hasResampledKey(image("Icons/missing.png") + "_2.00"));
    EXPECT_FALSE(bm.getBitmapHDPI("Icons/icon.png", 0.01).IsOk());
}

TEST_F(GuiBitmapManager, ChangeCheckReloadsARewrittenFile)
{
    const wxString path = image("live.png");
    writePng(path, 4, 4, *wxRED);
    BitmapManager& bm = BitmapManager::inst();
    const wxBitmap first = bm.getBitmapInternal("live.png", false, true);
    EXPECT_EQ(colourAt(first, 0, 0), *wxRED);

    // An unchanged file keeps the entry.
    EXPECT_EQ(bm.getBitmapInternal("live.png", false, true).GetRefData(), first.GetRefData());

    writePng(path, 4, 4, *wxBLUE);
    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Seconds(30);
    ASSERT_TRUE(wxFileName(path).SetTimes(&later, &later, nullptr));

    // Without change checking the first image stays.
    EXPECT_EQ(bm.getBitmap("live.png").GetRefData(), first.GetRefData());
    const wxBitmap reloaded = bm.getBitmapInternal("live.png", false, true);
    EXPECT_EQ(colourAt(reloaded, 0, 0), *wxBLUE);
    EXPECT_EQ(countKey(path), 1);
    EXPECT_EQ(bm.getBitmap("live.png").GetRefData(), reloaded.GetRefData());
    EXPECT_EQ(colourAt(first, 0, 0), *wxRED); // the old copy is untouched
}

TEST_F(GuiBitmapManager, EntriesFoundWithChangeCheckExpireAfter240Seconds)
{
    writePng(image("watched.png"), 2, 2, *wxRED);
    writePng(image("plain.png"), 2, 2, *wxBLUE);
    writePng(image("other.png"), 2, 2, *wxGREEN);
    BitmapManager& bm = BitmapManager::inst();

    // A day ahead, so the first lookup is surely 120 s past any earlier purge.
    const wxDateTime start = wxDateTime::Now() + wxTimeSpan::Days(1);
    wxDateTime clock = start;
    bm.setClock([&clock] { return clock; });
    auto at = [&](int seconds) { clock = start + wxTimeSpan::Seconds(seconds); };

    bm.getBitmapInternal("watched.png", false, true); // loaded: not expiring yet
    bm.getBitmapInternal("watched.png", false, true); // found: expiring, last use 0 s
    bm.getBitmap("plain.png");                        // never checked: never expires

    at(239);
    bm.getBitmap("other.png"); // purge (239 s since the last one): 239 s is not yet 240
    EXPECT_EQ(countKey(image("watched.png")), 1);

    at(300);
    bm.getBitmap("other.png"); // only 61 s since the last purge: none runs
    EXPECT_EQ(countKey(image("watched.png")), 1);

    at(359);
    bm.getBitmap("other.png"); // purge: 359 s unused
    EXPECT_EQ(countKey(image("watched.png")), 0);
    EXPECT_EQ(countKey(image("plain.png")), 1);
    EXPECT_EQ(countKey(image("other.png")), 1);

    // Being asked for with change checking keeps an entry alive.
    bm.getBitmapInternal("other.png", false, true); // expiring, last use 359 s
    at(480);
    bm.getBitmapInternal("other.png", false, true); // purge at 480: 121 s unused, stays
    at(719);
    bm.getBitmap("plain.png"); // purge: 239 s since the last use at 480, stays
    EXPECT_EQ(countKey(image("other.png")), 1);
    at(960);
    bm.getBitmap("plain.png"); // purge: 480 s unused
    EXPECT_EQ(countKey(image("other.png")), 0);
    EXPECT_EQ(countKey(image("plain.png")), 1);
}

TEST_F(GuiBitmapManager, UserCopyComesFirst)
{
    writePng(image("Icons/logo.png"), 2, 2, *wxBLUE);
    writePng(image("Icons/only.png"), 2, 2, *wxBLUE);
    writePng(m_user.path() + "/Data/Images/Icons/logo.png", 2, 2, *wxRED);

    EXPECT_EQ(colourAt(BitmapManager::inst().getUserBitmap("Icons/logo.png"), 0, 0), *wxRED);
    EXPECT_EQ(colourAt(BitmapManager::inst().getUserBitmap("Icons/only.png"), 0, 0), *wxBLUE);
    EXPECT_EQ(colourAt(BitmapManager::inst().getBitmap("Icons/logo.png"), 0, 0), *wxBLUE);
}

TEST_F(GuiBitmapManager, TranslucentAndCheckedCopies)
{
    writePng(image("base.png"), 16, 16, *wxBLUE, 100);
    // The check mark: 6 x 5, red, half of it transparent.
    ensurePngHandler();
    wxImage mark(6, 5);
    mark.SetRGB(wxRect(0, 0, 6, 5), 255, 0, 0);
    mark.InitAlpha();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            mark.SetAlpha(x, y, x < 3 ? 0 : 255);
    wxFileName::Mkdir(image("Icons"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(mark.SaveFile(image("Icons/sml_check.png"), wxBITMAP_TYPE_PNG));

    const wxBitmap base = BitmapManager::inst().getBitmap("base.png");
    const wxBitmap checked = BitmapManager::createCheckedBitmap(base);
    ASSERT_TRUE(checked.IsOk());
    const wxImage out = checked.ConvertToImage();
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const bool inMark = x < 6 && y >= 11;
            ASSERT_EQ(out.GetRed(x, y), inMark ? 255 : 0) << x << "," << y;
            ASSERT_EQ(out.GetBlue(x, y), inMark ? 0 : 255) << x << "," << y;
            ASSERT_EQ(out.GetAlpha(x, y), inMark ? 255 : 100) << x << "," << y;
        }
    }
    EXPECT_EQ(alphaAt(base, 0, 15), 100); // the argument is not changed
    EXPECT_FALSE(BitmapManager::createCheckedBitmap(wxNullBitmap).IsOk());

    const wxBitmap faded = BitmapManager::makeBitmapTranslucent(base, 50);
    EXPECT_EQ(alphaAt(faded, 3, 3), 50);
    EXPECT_EQ(alphaAt(base, 3, 3), 100);
    EXPECT_FALSE(BitmapManager::makeBitmapTranslucent(wxNullBitmap, 50).IsOk());

    wxBitmap grey = BitmapManager::inst().getBitmap("base.png");
    BitmapManager::desaturateImage(grey, 0.0);
    EXPECT_EQ(colourAt(grey, 0, 0), wxColour(85, 85, 85));
    EXPECT_EQ(colourAt(base, 0, 0), *wxBLUE);
}

TEST_F(GuiBitmapManager, ShippedCheckMarkMarksAnIcon)
{
    Options::setAppDirectory(VN_SOURCE_DIR);
    const wxBitmap check = BitmapManager::inst().getBitmap("Icons/sml_check.png");
    ASSERT_TRUE(check.IsOk()) << "Data/Images/Icons/sml_check.png";
    EXPECT_EQ(check.GetSize(), wxSize(10, 10));

    wxImage white(16, 16);
    white.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
    const wxImage marked = BitmapManager::createCheckedBitmap(wxBitmap(white)).ConvertToImage();
    int changed = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (marked.GetRed(x, y) != 255 || marked.GetGreen(x, y) != 255 || marked.GetBlue(x, y) != 255)
            {
                ++changed;
                EXPECT_TRUE(x < 10 && y >= 6) << x << "," << y;
            }
    EXPECT_GT(changed, 20);
}

// A receiver of GUI executors for a test program without a main window: collects what
// workers hand over and runs it when the test pumps on the GUI thread.
class TestExecutorReceiver
{
public:
    TestExecutorReceiver()
    {
        m_slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(
            new Slot_1_MemFunc<TestExecutorReceiver, GuiThreadExecutor*>(&GuiThreadExecutor::s_signal_exec, this,
                                                                        &TestExecutorReceiver::add)));
        m_slots.addSlot(GuiThreadExecutor::s_signal_remove.connect(
            new Slot_1_MemFunc<TestExecutorReceiver, GuiThreadExecutor*>(&GuiThreadExecutor::s_signal_remove, this,
                                                                        &TestExecutorReceiver::withdraw)));
    }

    int pending()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_pending.size());
    }

    // Runs what is pending; GUI thread.
    int run()
    {
        std::vector<GuiThreadExecutor*> batch;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            batch.swap(m_pending);
        }
        for (GuiThreadExecutor* e : batch)
        {
            e->execute();
            delete e;
        }
        return static_cast<int>(batch.size());
    }

private:
    void add(GuiThreadExecutor* e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(e);
    }
    void withdraw(GuiThreadExecutor* e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase(m_pending, e);
    }

    std::mutex m_mutex;
    std::vector<GuiThreadExecutor*> m_pending;
    SlotContainer m_slots;
};

TEST_F(GuiBitmapManager, WorkerLoadsAreMadeOnTheGuiThread)
{
    writePng(image("worker.png"), 8, 8, *wxRED);
    writePng(image("scaled.png"), 8, 8, *wxBLUE);
    TestExecutorReceiver receiver;

    std::atomic<bool> done{false};
    wxBitmap fromWorker;
    wxBitmap scaledFromWorker;
    std::thread worker([&] {
        fromWorker = BitmapManager::inst().getBitmap("worker.png:50");
        scaledFromWorker = BitmapManager::inst().getBitmapHDPI("scaled.png", 2.0);
        done = true;
    });

    // The worker waits for the GUI thread: nothing is made until its executor runs here.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return receiver.pending() == 1; }, 5000));
    GuiFixture::pumpEvents(100);
    EXPECT_FALSE(done);
    EXPECT_EQ(receiver.run(), 1);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return receiver.pending() == 1 || done; }, 5000));
    EXPECT_EQ(receiver.run(), 1); // the resampling, done on the GUI thread as a whole
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return done.load(); }, 5000));
    worker.join();

    ASSERT_TRUE(fromWorker.IsOk());
    EXPECT_EQ(alphaAt(fromWorker, 1, 1), 127);
    EXPECT_EQ(fromWorker.GetRefData(), BitmapManager::inst().getBitmap("worker.png:50").GetRefData());
    ASSERT_TRUE(scaledFromWorker.IsOk());
    EXPECT_EQ(scaledFromWorker.GetSize(), wxSize(16, 16));
    EXPECT_EQ(receiver.pending(), 0);
    // Cached now: the worker gets it without waiting for the GUI thread.
    std::thread([&] { fromWorker = BitmapManager::inst().getBitmap("worker.png:50"); }).join();
    EXPECT_EQ(receiver.pending(), 0);
    fromWorker = wxNullBitmap;
    scaledFromWorker = wxNullBitmap;
}

TEST_F(GuiBitmapManager, WorkerStopsWaitingWhenTheProgramEnds)
{
    writePng(image("late.png"), 4, 4, *wxRED);
    TestExecutorReceiver receiver;
    wxBitmap result(1, 1);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = BitmapManager::inst().getBitmap("late.png");
        done = true;
    });
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return receiver.pending() == 1; }, 5000));
    ApplicationOptions::isExiting(true);
    const bool stopped = GuiFixture::pumpUntil([&] { return done.load(); }, 5000);
    ApplicationOptions::isExiting(false);
    worker.join();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(result.IsOk());
    EXPECT_EQ(receiver.pending(), 0); // withdrawn
    EXPECT_EQ(countKey(image("late.png")), 0);
}

// The markup parser and the image operations need no display.
TEST(BitmapManagerMarkup, ReadsNameAndPieces)
{
    struct Case
    {
        const char* markup;
        const char* name;
        int alpha;
        double dpi;
        bool changes;
    };
    const Case cases[] = {
        {"{IMG:Icons/tick.png}", "Icons/tick.png", 255, 1.0, true},
        {"x {IMG:Icons/tick.png|alpha=0.5} y", "Icons/tick.png", 127, 1.0, true},
        {"{IMG:a.png|dpi=0}", "a.png", 255, 1.0, true},
        {"{IMG:a.png|dpi=2}", "a.png", 255, 2.0, true},
        {"{IMG:a.png|changes=TRUE}", "a.png", 255, 1.0, true},
        {"{IMG:a.png|changes=no}", "a.png", 255, 1.0, false},
        {"{IMG:a.png||alpha=1|dpi|other=3|alpha=0}", "a.png", 0, 1.0, true}, // later wins; no "=" ignored
        {"{IMG:a.png|alpha=x}", "a.png", 0, 1.0, true},
        {"no markup", "", 255, 1.0, true},
        {"{IMG:unclosed", "", 255, 1.0, true},
    };
    for (const Case& c : cases)
    {
        const BitmapInfo info = BitmapManager::getBitmapInfo(c.markup);
        EXPECT_EQ(info.name, c.name) << c.markup;
        EXPECT_EQ(info.alpha, c.alpha) << c.markup;
        EXPECT_NEAR(info.dpi, c.dpi, 1e-9) << c.markup;
        EXPECT_EQ(info.changes, c.changes) << c.markup;
    }
}

TEST(BitmapManagerImage, InvertAndDesaturate)
{
    wxImage image(2, 1);
    image.InitAlpha();
    image.SetRGB(0, 0, 0, 128, 255);
    image.SetAlpha(0, 0, 77);
    image.SetRGB(1, 0, 30, 60, 90);
    BitmapManager::invertImage(image);
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(255, 127, 0));
    EXPECT_EQ(image.GetAlpha(0, 0), 77);

    image.SetRGB(1, 0, 30, 60, 90);
    BitmapManager::desaturateImage(image, 0.0);
    EXPECT_EQ(wxColour(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)), wxColour(60, 60, 60));

    image.SetRGB(1, 0, 30, 60, 90);
    BitmapManager::desaturateImage(image, 1.0);
    EXPECT_EQ(wxColour(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)), wxColour(30, 60, 90));

    image.SetRGB(1, 0, 30, 60, 90);
    BitmapManager::desaturateImage(image, 0.5); // half way to the grey of 60
    EXPECT_EQ(wxColour(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)), wxColour(45, 60, 75));

    wxImage invalid;
    BitmapManager::invertImage(invalid);
    BitmapManager::desaturateImage(invalid, 0.0);
    EXPECT_FALSE(invalid.IsOk());
}
