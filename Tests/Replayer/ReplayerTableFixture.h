#pragma once

// A replayer table in a frame of its own, with a theme written for the test: its images are
// solid rectangles of known colours, so that what the table draws can be told apart on the
// screen. Themes and card decks live in the test's own user folder and are chosen through
// the GUI settings, as the themes dialog chooses them.

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/image.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Replayer/vnPokerTable.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

class ReplayerTableFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        wxInitAllImageHandlers();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The shipped data (the Default theme) beside the built programs.
        Options::setAppDirectory(VN_BINARY_DIR);
    }

    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        m_frame = nullptr;
        pumpEvents(20);
        m_user.reset();
    }

    wxString guiSettings() const { return Options::getConfigDirectory() + "/GuiSettings.cfg"; }

    // The folder of the test's replayer theme (made on first use and chosen).
    wxString themeDir()
    {
        const wxString dir = m_user->path() + "/Themes/Test/Replayer";
        if (!wxDirExists(dir))
        {
            vnMkPath(dir);
            Options::setString("Theme", "Replayer", "Test", guiSettings());
        }
        return dir;
    }

    // Writes an opaque image of one colour into the theme folder.
    void image(const wxString& name, int width, int height, const wxColour& colour)
    {
        writeImage(themeDir() + "/" + name, width, height, colour);
    }

    static void writeImage(const wxString& path, int width, int height, const wxColour& colour)
    {
        wxImage picture(width, height);
        picture.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
        picture.SaveFile(path, wxBITMAP_TYPE_PNG);
    }

    // Writes the layout file; `body` goes inside the root element.
    void layout(const std::string& body)
    {
        TestSupport::writeFile(themeDir() + "/Replayer.xml", "<?xml version=\"1.0\"?>\n<replayer>" + body + "</replayer>");
    }

    // A card deck of the test's own: each named card a solid image of its colour.
    void card(const wxString& card, int width, int height, const wxColour& colour)
    {
        const wxString dir = m_user->path() + "/Themes/TestDeck/Deck";
        if (!wxDirExists(dir))
        {
            vnMkPath(dir);
            Options::setString("Theme", "Deck", "TestDeck", guiSettings());
        }
        writeImage(dir + "/card_" + card + ".png", width, height, colour);
    }

    // A table in a hidden frame (shown = false) or on the screen, loaded from the chosen
    // theme, the frame's client area `client` (the background's size when empty).
    template <typename Table = vnPokerTable>
    Table* makeTable(bool shown, wxSize client = wxDefaultSize)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Replayer table", wxPoint(0, 0), wxDefaultSize);
        auto* table = new Table("vnPokerTable", m_frame, 2, wxID_ANY);
        table->load();
        if (client == wxDefaultSize)
            client = table->backgroundImage.IsOk() ? table->backgroundImage.GetSize() : wxSize(400, 300);
        m_frame->SetClientSize(client);
        if (shown)
        {
            m_frame->Show();
            m_frame->Raise();
            pumpUntil([&] { return m_frame->IsShownOnScreen(); });
        }
        m_frame->Layout();
        table->SetSize(m_frame->GetClientSize());
        pumpEvents(100);
        return table;
    }

    // What the window shows, read from the X server after pending paints.
    wxImage screenshot(wxWindow* window)
    {
        window->Refresh();
        window->Update();
        pumpEvents(150);
        const wxSize size = window->GetClientSize();
        const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
        wxImage shot(size.GetWidth(), size.GetHeight());
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return shot;
        XImage* x = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, size.GetWidth(),
                              size.GetHeight(), AllPlanes, ZPixmap);
        if (x)
        {
            auto channel = [](unsigned long pixel, unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1))
                {
                    mask >>= 1;
                    ++shift;
                }
                return static_cast<unsigned char>((pixel >> shift) & mask);
            };
            for (int y = 0; y < size.GetHeight(); ++y)
                for (int px = 0; px < size.GetWidth(); ++px)
                {
                    const unsigned long pixel = XGetPixel(x, px, y);
                    shot.SetRGB(px, y, channel(pixel, x->red_mask), channel(pixel, x->green_mask),
                                channel(pixel, x->blue_mask));
                }
            XDestroyImage(x);
        }
        XCloseDisplay(display);
        return shot;
    }

    static std::string at(const wxImage& shot, int x, int y)
    {
        if (x < 0 || y < 0 || x >= shot.GetWidth() || y >= shot.GetHeight())
            return "outside";
        return wxString::Format("rgb(%d, %d, %d)", shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y))
            .ToStdString();
    }

    static std::string rgb(const wxColour& colour)
    {
        return wxString::Format("rgb(%d, %d, %d)", colour.Red(), colour.Green(), colour.Blue()).ToStdString();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wxFrame* m_frame = nullptr;
};
