// The HUD's notes and tags end to end at a running table: the table controller as the
// program runs it, over real PokerStars hands imported into the test server's database,
// with the real VelvaneHud4 where the HUD manager looks for it and the notes and tags
// services the program installs at start. A note saved in the main program reaches the
// seated player's notes icon in the HUD; the HUD gets the database's hand tags at launch
// and its tag menu tags the table's hand.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Gui/Notes/NotesServices.h"
#include "HudProgramProcess.h"
#include "Hud/HudManager.h"
#include "Hud/HudRequests.h"
#include "Hud/HudStoredHandsFixture.h"
#include "Hud/TableItem.h"
#include "Notes/Notes.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"

using namespace HudTable;

namespace
{
const char* const kCorpusFile = "/fpdb/cash/Stars/Flop/NLHE-6max-EUR-0.05-0.10-200911.txt";

class NotesProgramSite : public TestSite
{
public:
    static constexpr int kSiteId = 152;
    int getSiteID() override { return kSiteId; }
    wxString getSiteAbbr() override { return "T52"; }
};

NotesProgramSite& notesSite()
{
    static NotesProgramSite* site = [] {
        auto* s = new NotesProgramSite;
        SiteInterfaceManager::sm_inst.addInterface(s);
        return s;
    }();
    return *site;
}

// Input as the X server's own devices give it (the XTest extension).
class DeviceInput
{
public:
    DeviceInput() : m_display(XOpenDisplay(nullptr))
    {
        m_library = dlopen("libXtst.so.6", RTLD_NOW);
        if (!m_library)
            return;
        m_motion = reinterpret_cast<Motion>(dlsym(m_library, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<Switch>(dlsym(m_library, "XTestFakeButtonEvent"));
        m_key = reinterpret_cast<Switch>(dlsym(m_library, "XTestFakeKeyEvent"));
    }
    ~DeviceInput()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_library)
            dlclose(m_library);
    }
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    bool ok() const { return m_display && m_motion && m_button && m_key; }
    void click(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_button(m_display, Button1, True, 0);
        m_button(m_display, Button1, False, 0);
        XSync(m_display, False);
    }
    void key(KeySym sym)
    {
        const unsigned code = XKeysymToKeycode(m_display, sym);
        m_key(m_display, code, True, 0);
        m_key(m_display, code, False, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The window's frame on the screen.
    wxRect frame(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return wxRect();
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return wxRect(x, y, attributes.width, attributes.height);
    }
    // The mapped top-level windows, bottom first.
    std::vector<Window> mapped()
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        {
            for (unsigned i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
                    result.push_back(children[i]);
            }
            XFree(children);
        }
        return result;
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Switch = int (*)(Display*, unsigned, int, unsigned long);
    Display* m_display;
    void* m_library = nullptr;
    Motion m_motion = nullptr;
    Switch m_button = nullptr;
    Switch m_key = nullptr;
};

// The screen's pixels over a window, read from the root window (no compositing manager
// runs on the test's display).
class ScreenPixels
{
public:
    ScreenPixels() : m_display(XOpenDisplay(nullptr)) {}
    ~ScreenPixels()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    bool ok() const { return m_display != nullptr; }
    std::vector<uint32_t> over(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return {};
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y,
                                  static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(attributes.width) * static_cast<size_t>(attributes.height));
        for (int row = 0; row < attributes.height; ++row)
            for (int column = 0; column < attributes.width; ++column)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

private:
    Display* m_display;
};

uint32_t rgb(const wxColour& colour)
{
    return (static_cast<uint32_t>(colour.Red()) << 16) | (static_cast<uint32_t>(colour.Green()) << 8) | colour.Blue();
}

size_t count(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

class PgHudTableNotesProgram : public StoredHandsFixture
{
protected:
    void SetUp() override
    {
        Notes::registerXmlHandler();
        setUpStoredHands(kCorpusFile, NotesProgramSite::kSiteId);
        if (IsSkipped() || HasFatalFailure())
            return;
        notesSite().setLayout(SiteLayout{sixCentres(), 0, false});
        // The real program in the stand-in's place, with the program's images.
        const std::filesystem::path app(utf8(Options::getAppDirectory()));
        std::filesystem::remove(app / "VelvaneHud4");
        std::filesystem::create_symlink(HudProgramProcess::program(), app / "VelvaneHud4");
        std::filesystem::create_directories(app / "Data");
        if (!std::filesystem::exists(app / "Data/Images"))
            std::filesystem::create_symlink(std::filesystem::path(VN_SOURCE_DIR) / "Data/Images", app / "Data/Images");
        NotesServices::installNoteStore();
        NotesServices::installHudTags();
        wxString error;
        m_connection = ConnectionManager::inst()->getConnectionWait("Main", error, "PgHudTableNotes", false);
        ASSERT_TRUE(m_connection) << utf8(error);
    }
    void TearDown() override
    {
        m_connection.release();
        TableItemNoteEditor::setNoteStore({});
        HudManager::setHandTagsHook({});
        setHudHandTagHook({});
        StoredHandsFixture::TearDown();
    }

    std::vector<wxString> regulars(int count)
    {
        std::vector<wxString> names;
        for (int i = 0; i < count; ++i)
            names.push_back(wxString::FromUTF8(
                scalar("SELECT p.player_name FROM cash_hand_player_statistics s JOIN player p ON p.id_player = "
                       "s.id_player WHERE p.player_name <> 'Hero' GROUP BY p.player_name ORDER BY count(*) DESC, "
                       "p.player_name LIMIT 1 OFFSET " +
                       std::to_string(i))));
        return names;
    }
    // The HUD program's own log, as "[component] text" lines.
    std::vector<std::string> hudLog() const { return hudLogLines(Options::getLogDirectory() + "/VelvaneHud4.log"); }
    bool hudLogged(const std::string& text) const
    {
        for (const std::string& line : hudLog())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    SmartPointer<Connection> m_connection;
};
} // namespace

TEST_F(PgHudTableNotesProgram, ANoteSavedInTheMainProgramChangesTheSeatedPlayersNotesIcon)
{
    const std::vector<wxString> names = regulars(3);
    wxString error;
    ASSERT_TRUE(NotesManager::m_inst.setPlayerNote(m_connection, NotesProgramSite::kSiteId, names[0], 3,
                                                   "calls every river", error))
        << utf8(error);

    start();
    const wxString table = unique("Notes");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(table)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = hand(table, "1", {1, 2, 3});
    h.site_id = NotesProgramSite::kSiteId;
    for (int i = 0; i < 3; ++i)
        h.players[i].name = names[i];
    TableManager::processHand(h);

    const std::string seated = "Player: " + utf8(names[0]) + ", Notes: calls every river";
    ASSERT_TRUE(pump.until([&] { return hudLogged(seated); })) << "the real HUD's icon got the stored note";
    const Window window = windowOf(table);
    ASSERT_NE(0u, window);
    ScreenPixels screen;
    ASSERT_TRUE(screen.ok());
    // The overlay drawn and settled: two looks a moment apart agree.
    std::vector<uint32_t> before;
    ASSERT_TRUE(pump.until([&] {
        std::vector<uint32_t> now = screen.over(window);
        const bool settled = !now.empty() && now == before;
        before = std::move(now);
        if (!settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return settled;
    }));

    // Saved in the main program on a thread of its own, with another rating.
    std::thread saver([&] {
        wxString e;
        SmartPointer<Connection> other = ConnectionManager::inst()->getConnectionWait("Main", e, "Saver", false);
        EXPECT_TRUE(other && NotesManager::m_inst.setPlayerNote(other, NotesProgramSite::kSiteId, names[0], 6,
                                                                 "folds to any raise", e))
            << utf8(e);
    });
    saver.join();
    const std::string changed = "Player: " + utf8(names[0]) + ", Notes: folds to any raise";
    ASSERT_TRUE(pump.until([&] { return hudLogged(changed); })) << "the HUD's icon got the new note";
    // The icon is tinted in its rating's colour: the old rating's pixels give way to the new one's.
    const uint32_t oldTint = rgb(Notes::getRatingColour(3));
    const uint32_t newTint = rgb(Notes::getRatingColour(6));
    const size_t icon = count(before, oldTint);
    EXPECT_GT(icon, 0u) << "the icon in rating 3's colour";
    EXPECT_EQ(0u, count(before, newTint));
    std::vector<uint32_t> after;
    EXPECT_TRUE(pump.until([&] {
        after = screen.over(window);
        return count(after, oldTint) == 0;
    })) << "the icon drawn again";
    EXPECT_EQ(icon, count(after, newTint)) << "the same icon in rating 6's colour";
}

// The database's hand tags reach the HUD when it starts; its flag menu offers them for
// the table's latest hand, and the choice (request 41) tags that hand in the database.
TEST_F(PgHudTableNotesProgram, TheHudGetsTheTagListAtLaunchAndItsTagMenuTagsTheHand)
{
    wxString error;
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'H', "Bluff", "tag_yellow.png", error)) << utf8(error);
    ASSERT_TRUE(TagManager::m_inst.load("Main", error)) << utf8(error);
    const std::string tagId = scalar("SELECT id_tag FROM lookup_tags WHERE tag = 'Bluff'");
    // A stored hand of the table's site.
    const std::string handNo = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY id_hand LIMIT 1");
    const std::string handId = scalar("SELECT id_hand FROM cash_hand_summary WHERE hand_no = '" + handNo + "'");
    exec("UPDATE cash_hand_summary SET id_site = " + std::to_string(NotesProgramSite::kSiteId) +
         " WHERE id_hand = " + handId);

    start();
    ASSERT_TRUE(pump.until([&] { return hudLogged("[HudTagManager] Loaded 1 tags"); }))
        << "the tag list sent at launch";
    const std::vector<wxString> names = regulars(3);
    const wxString table = unique("Tags");
    TestSupport::TitledWindowsProcess client({"=800x600=" + utf8(table)});
    ASSERT_TRUE(client.ready());
    HandHistoryDatabase::hand_info h = hand(table, wxString::FromUTF8(handNo), {1, 2, 3});
    h.site_id = NotesProgramSite::kSiteId;
    h.send_to_hud = true;
    for (int i = 0; i < 3; ++i)
        h.players[i].name = names[i];
    TableManager::processHand(h);
    ASSERT_TRUE(pump.until([&] { return hudLogged("Player: " + utf8(names[0]) + ", Notes:"); }))
        << "the table's overlay is up";
    const Window window = windowOf(table);
    ASSERT_NE(0u, window);

    DeviceInput input;
    ASSERT_TRUE(input.ok()) << "the XTest extension's library";
    const wxRect at = input.frame(window);
    std::vector<Window> known = input.mapped();
    // The menu icon at the top centre of the table: its left half opens the flag menu.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    input.click(at.x + at.width / 2 - 5, at.y + static_cast<int>(at.height * 0.025));
    const auto popup = [&]() -> Window {
        for (const Window w : input.mapped())
            if (std::find(known.begin(), known.end(), w) == known.end() && input.frame(w).width >= 50)
                return w;
        return 0;
    };
    Window menu = 0;
    ASSERT_TRUE(pump.until([&] { return (menu = popup()) != 0; })) << "the flag menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // "Hand History Viewer", "Display Last Hand", "Tag Hand In Progress", then the latest
    // hand's tag menu: "View Hand History", then the tags.
    for (int i = 0; i < 4; ++i)
        input.key(XK_Down);
    input.key(XK_Right);
    input.key(XK_Down);
    input.key(XK_Return);

    EXPECT_TRUE(pump.until([&] {
        return scalar("SELECT count(*) FROM tags WHERE id_x = " + handId + " AND enum_type = 'H' AND id_tag = " +
                      tagId + " AND NOT flg_tournament") == "1";
    })) << "the hand's tags row";
    EXPECT_EQ("t", scalar("SELECT flg_tag FROM cash_hand_summary WHERE id_hand = " + handId));
    EXPECT_TRUE(hudLogged("[TableMenu] Tagging Hand #" + handNo + " with Bluff"));
}
