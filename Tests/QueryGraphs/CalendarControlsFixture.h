#pragma once

// One frame on the test display per test for the calendar and heat-map controls, with
// helpers to read what a control draws (painted into a bitmap of its size) and to feed it
// a left click at a point of its own.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "Core/Signals.h"
#include "Support/GuiFixture.h"

// Records the emissions of the controls' signals.
struct SignalRecorder
{
    std::vector<int> days;
    std::vector<std::pair<int, int>> pairs;
    int configures = 0;
    void day(int d) { days.push_back(d); }
    void month(wxDateTime::Month m, int y) { pairs.emplace_back(static_cast<int>(m), y); }
    void cell(int r, int c) { pairs.emplace_back(r, c); }
    void configure() { ++configures; }
};

class CalendarControlsFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Controls", wxPoint(20, 20), wxSize(900, 700));
        m_frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (m_frame)
        {
            m_frame->Destroy();
            pumpEvents(30);
            m_frame = nullptr;
        }
    }

    // Gives the control its size (with the size event it reacts to).
    static void resize(wxWindow* control, wxSize size)
    {
        control->SetPosition(wxPoint(0, 0));
        control->SetSize(size);
        pumpEvents(30);
        control->SetSize(size);
    }

    static void leftDown(wxWindow* control, wxPoint at)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(at);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }

    template <typename Paint>
    static wxImage render(wxSize size, Paint paint)
    {
        wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
        {
            wxMemoryDC dc(bitmap);
            paint(dc);
        }
        return bitmap.ConvertToImage();
    }

    static wxColour pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    // Whether a rectangle of the picture holds a pixel of exactly this colour.
    static bool holds(const wxImage& image, const wxRect& rect, const wxColour& colour)
    {
        for (int y = std::max(0, rect.y); y < std::min(image.GetHeight(), rect.GetBottom() + 1); ++y)
            for (int x = std::max(0, rect.x); x < std::min(image.GetWidth(), rect.GetRight() + 1); ++x)
                if (pixel(image, x, y) == colour)
                    return true;
        return false;
    }

    // The bounding box of the pixels of a rectangle that differ from `background`.
    static wxRect inked(const wxImage& image, const wxRect& rect, const wxColour& background)
    {
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
        for (int y = std::max(0, rect.y); y < std::min(image.GetHeight(), rect.GetBottom() + 1); ++y)
            for (int x = std::max(0, rect.x); x < std::min(image.GetWidth(), rect.GetRight() + 1); ++x)
                if (pixel(image, x, y) != background)
                {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? wxRect() : wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    wxFrame* m_frame = nullptr;
};
