// The HUD's notes end to end with the real VelvaneHud4: this test program is the main
// program's side of the channel, with the notes store the program installs at start, over
// the test server's database. A note typed into the HUD's notes dialog is stored, and the
// HUD started again shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "Core/Settings/HudOptions.h"
#include "Gui/Notes/NotesServices.h"
#include "HudProgramInput.h"
#include "HudProgramProcess.h"
#include "Hud/HudIpcServer.h"
#include "Hud/HudRequests.h"
#include "Hud/TableItem.h"
#include "Notes/PgNotesFixture.h"

using namespace OverlayTest;

namespace
{
constexpr uint32_t kOverlay = 7;
constexpr uint32_t kGroup = 300;
constexpr uint32_t kIcon = 301;
constexpr int kSite = 2;

// One run of the real HUD program over a table window of this test.
class HudRun
{
public:
    explicit HudRun(const wxRect& rect) : table(rect), m_rect(rect)
    {
        server.create();
        hud = std::make_unique<HudProgramProcess>();
    }
    ~HudRun()
    {
        send({overlayCommand(1, kOverlay), HudCommand(HUD_CMD_GUI_SIGNAL)});
        exitCode = hud->waitExit();
    }
    bool started()
    {
        if (!TestSupport::eventually([&] { return server.version() == 8; }, std::chrono::milliseconds(10000)))
            return false;
        HudCommand overlap(HUD_CMD_OPTION);
        overlap.push("CoverOverlap");
        overlap.push(10);
        HudCommand vectors(HUD_CMD_OPTION);
        vectors.push("VectorScaling");
        vectors.push(false);
        send({overlap, vectors});
        return true;
    }
    void send(std::initializer_list<HudCommand> commands)
    {
        for (const HudCommand& command : commands)
            server.execute(command);
        server.signal();
    }
    // The table's notes icon for the player, with his stored note and rating.
    void showIcon(const wxString& player, int rating, const wxString& note)
    {
        HudCommand icon = itemCommand(44, kIcon);
        icon.push(static_cast<unsigned char>(8));
        send({createOverlay(kOverlay, table.id())});
        waitFor([&] { return !table.hudWindows().empty(); });
        send({icon, createGroup(kGroup, {kIcon}, 0xFF00FF00u), setPosition(kGroup, 0, 0),
              overlayItem(3, kOverlay, kGroup), overlayItem(5, kOverlay, kGroup),
              notesCommand(kIcon, kSite, player, rating, note, false), overlayCommand(2, kOverlay)});
    }
    wxPoint centre() const { return wxPoint(m_rect.x + m_rect.width / 2, m_rect.y + m_rect.height / 2); }
    // The requests of the type that arrived so far.
    std::vector<HudCommand> ofType(hud_cmd_e type)
    {
        std::vector<HudCommand> batch(HudIpcServer::receiveBatch);
        int n = 0;
        server.receive(batch.data(), n);
        got.insert(got.end(), batch.begin(), batch.begin() + n);
        std::vector<HudCommand> found;
        std::copy_if(got.begin(), got.end(), std::back_inserter(found),
                     [&](const HudCommand& r) { return r.type() == type; });
        return found;
    }

    XTable table;
    HudIpcServer server;
    std::unique_ptr<HudProgramProcess> hud;
    std::vector<HudCommand> got;
    int exitCode = -1;

private:
    wxRect m_rect;
};

class PgHudNotesProgram : public PgNotesFixture
{
protected:
    void SetUp() override
    {
        if (TestSupport::env("DISPLAY").empty())
            GTEST_SKIP() << "no display";
        PgNotesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Array<wxString> databases;
        databases.add("Main");
        HudOptions::databases(databases);
        NotesServices::installNoteStore();
    }
    void TearDown() override
    {
        TableItemNoteEditor::setNoteStore({});
        PgNotesFixture::TearDown();
    }

    // Opens the player's notes dialog from his icon; its frame, or an empty one.
    static wxRect openDialog(HudRun& run, const wxString& player)
    {
        const wxPoint centre = run.centre();
        // The icon drawn over the table's own colour.
        if (!waitFor([&] { return run.table.pixel(centre.x - 9, centre.y) != XTable::colour; }))
        {
            ADD_FAILURE() << "no icon drawn: " << std::hex << run.table.pixel(centre.x - 9, centre.y);
            return wxRect();
        }
        Window cover = 0;
        for (const Window window : run.table.hudWindows())
            cover = window;
        run.table.button(cover, centre.x, centre.y, Button1, true);
        run.table.button(cover, centre.x, centre.y, Button1, false);
        Window dialog = 0;
        if (!waitFor([&] { return (dialog = windowNamed(run.table, "Notes for " + player)) != 0; }))
        {
            ADD_FAILURE() << "no dialog; HUD windows: " << run.table.hudWindows().size();
            return wxRect();
        }
        // The window is found before the window manager has given it its size on a busy
        // machine; the editor takes the focus and lays its pages out once shown.
        wxRect shown;
        if (!waitFor([&] { return !(shown = run.table.geometry(dialog)).IsEmpty(); }))
        {
            ADD_FAILURE() << "the dialog never got its size";
            return wxRect();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return run.table.geometry(dialog);
    }
    // Types behind the first line of the note and saves by the accelerator.
    static void typeAndSave(HudRun& run, const wxRect& dialog, const std::string& text)
    {
        FakeInput input(run.table.display());
        ASSERT_TRUE(input.ok()) << "the XTest extension's library";
        input.click(dialog.x + 250, dialog.y + 126);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        input.type(text);
        input.type("\n", true);
    }
    // The note save the HUD sent, handed to the program's request dispatch.
    static HudCommand deliverSave(HudRun& run)
    {
        EXPECT_TRUE(waitFor([&] { return !run.ofType(HUD_CMD_NOTE_SAVE).empty(); })) << run.hud->output();
        const std::vector<HudCommand> saves = run.ofType(HUD_CMD_NOTE_SAVE);
        if (saves.size() != 1)
        {
            ADD_FAILURE() << saves.size() << " note saves";
            return HudCommand(HUD_CMD_NOTE_SAVE);
        }
        EXPECT_TRUE(dispatchHudRequest(saves[0]));
        return saves[0];
    }
    void stored(const wxString& player, int& rating, wxString& note)
    {
        rating = -1;
        note.clear();
        EXPECT_TRUE(NotesManager::m_inst.getPlayerNote(connection(), kSite, player, rating, note));
    }
};
} // namespace

TEST_F(PgHudNotesProgram, ANoteTypedInTheHudIsStoredAndShownAgainAfterARestart)
{
    addPlayer(1, kSite, "Bob");
    const wxRect rect(200, 150, 640, 480);
    wxString first;
    {
        HudRun run(rect);
        ASSERT_TRUE(run.table.ok());
        ASSERT_TRUE(run.started()) << run.hud->output();
        run.showIcon("Bob", 0, wxString());
        const wxRect dialog = openDialog(run, "Bob");
        ASSERT_FALSE(dialog.IsEmpty()) << run.hud->output();
        typeAndSave(run, dialog, "raises light");
        const HudCommand save = deliverSave(run);
        EXPECT_EQ("Bob", save.param_string(1));
        EXPECT_TRUE(waitFor([&] { return windowNamed(run.table, "Notes for Bob") == 0; })) << "closed once saved";

        int rating = 0;
        stored("Bob", rating, first);
        EXPECT_EQ(0, rating);
        EXPECT_TRUE(first.StartsWith("<?xml")) << "stored as the rich-text document the HUD wrote";
        EXPECT_EQ(save.param_string(3), first) << "byte for byte";
        EXPECT_EQ("raises light", plain(first));
        EXPECT_EQ("t", scalar("SELECT flg_note FROM player WHERE id_player = 1"));
    }

    // Started again, the HUD gets the stored note for the icon, as the table controller
    // sends it: the dialog shows it, a Save without changes sends nothing, and text typed
    // behind it is stored with it.
    {
        HudRun run(rect);
        ASSERT_TRUE(run.started()) << run.hud->output();
        int rating = 0;
        wxString note;
        stored("Bob", rating, note);
        run.showIcon("Bob", rating, note);
        wxRect dialog = openDialog(run, "Bob");
        ASSERT_FALSE(dialog.IsEmpty()) << run.hud->output();
        typeAndSave(run, dialog, "");
        EXPECT_TRUE(waitFor([&] { return windowNamed(run.table, "Notes for Bob") == 0; })) << "closed by Save";
        EXPECT_TRUE(run.ofType(HUD_CMD_NOTE_SAVE).empty()) << "the shown note is the stored one: nothing to save";

        dialog = openDialog(run, "Bob");
        ASSERT_FALSE(dialog.IsEmpty()) << run.hud->output();
        typeAndSave(run, dialog, " preflop");
        deliverSave(run);
        stored("Bob", rating, note);
        EXPECT_EQ("raises light preflop", plain(note)) << "the HUD showed the stored note";
    }
}
