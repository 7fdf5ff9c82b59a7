#pragma once

// One frame on screen per test for the control tests. The frame is made once the toolkit
// is up and destroyed before the next test starts, so no test sees another's windows or
// settings; a suite says how its frame looks and what else it needs in a FrameSpec, and
// adds its own controls in the hooks.

#include <memory>
#include <optional>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "Core/Settings/Options.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

class ControlFrameFixture : public GuiFixture
{
protected:
    struct FrameSpec
    {
        wxString title;
        wxPoint at;
        wxSize size;
        // A panel (m_panel) over the whole frame to hold the controls.
        bool panel = true;
        // Pictures and templates come from the source tree.
        bool appFromSource = true;
        // A user folder of the test's own (m_user) for the settings the controls keep.
        bool ownUserFolder = false;
        // A ready executor receiver bound to the frame, for controls that post work to it.
        bool receiver = false;
        // Brought to the front once shown, for tests that read back what is on screen.
        bool raise = false;
        // How long the window system may settle after the frame is shown (0: not at all)
        // and after it is destroyed.
        int settleMs = 50;
        int closeMs = 20;
    };

    explicit ControlFrameFixture(FrameSpec spec) : m_spec(std::move(spec)) {}

    // With the folders set and no frame yet: state the controls read when they are made.
    virtual void beforeFrame() {}
    // With the frame made and not shown yet.
    virtual void addControls() {}
    // Before the frame goes: hooks the test set are taken back here.
    virtual void beforeClose() {}
    // After the frame has gone and before the user folder is dropped.
    virtual void afterClose() {}

    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (m_spec.ownUserFolder)
            Options::setUserDirectory(m_user.emplace().path());
        if (m_spec.appFromSource)
            Options::setAppDirectory(VN_SOURCE_DIR);
        beforeFrame();
        m_frame = new wxFrame(nullptr, wxID_ANY, m_spec.title, m_spec.at, m_spec.size);
        if (m_spec.receiver)
        {
            m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
            m_receiver->setReady();
        }
        if (m_spec.panel)
            m_panel = new wxPanel(m_frame);
        addControls();
        m_frame->Show();
        if (m_spec.raise)
            m_frame->Raise();
        if (m_spec.settleMs > 0)
            pumpEvents(m_spec.settleMs);
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        beforeClose();
        // The receiver is bound to the frame: it goes first.
        m_receiver.reset();
        m_frame->Destroy();
        pumpEvents(m_spec.closeMs);
        afterClose();
        if (m_spec.ownUserFolder)
            Options::setUserDirectory(wxString());
    }

    FrameSpec m_spec;
    std::optional<TestSupport::TempDir> m_user;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

namespace ControlFrame
{
// A picture of one colour, for controls whose painting the tests read back.
inline wxBitmap solid(int w, int h, const wxColour& colour)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// A mouse event sent straight to the window's handlers, without the window system: the
// left button counts as down for a press and a double click.
inline void mouse(wxWindow* window, wxEventType type, const wxPoint& at)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}
} // namespace ControlFrame
