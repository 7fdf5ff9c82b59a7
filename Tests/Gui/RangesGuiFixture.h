#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "MessageDialogDriver.h"
#include "Ranges/RangeModelManager.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

// A data folder of the test's own holding the shipped range models (copied) beside the
// source tree's pictures and themes, a user folder of its own, a fresh model list and a
// frame to put the range controls on. Message boxes are answered from `answers` (OK once
// used up) and recorded.
class RangesGuiFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_previousApp = Options::getAppDirectory();
        wxMkdir(m_app.file("Data"));
        for (const char* folder : {"Images", "Themes"})
        {
            const std::string from = std::string(VN_SOURCE_DIR "/Data/") + folder;
            const std::string to = std::string(m_app.file(wxString("Data/") + folder).utf8_str());
            ASSERT_EQ(0, symlink(from.c_str(), to.c_str()));
        }
        Options::setAppDirectory(m_app.path());
        vnMkPath(RangeModelManager::getPath(false));
        for (const char* name : {"Sklansky-Karlson", "Hand Vs 3 Randoms"})
            wxCopyFile(wxString(VN_SOURCE_DIR "/Data/HandRange/Holdem/Models/") + name + ".xml",
                       RangeModelManager::getFile(false, name));
        RangeModelManager::g_inst.reset();
        m_answers = std::make_unique<MessageDialogDriver::Answers>();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Ranges", wxPoint(0, 0), wxSize(900, 700));
        m_frame->Show();
        pumpEvents(20);
    }

    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_frame->Destroy();
        pumpEvents(20);
        m_answers.reset();
        RangeModelManager::g_inst.reset();
        Options::setAppDirectory(m_previousApp);
        m_user.reset();
    }

    // Message boxes shown so far.
    std::vector<CoreHooks::MessageDialogRequest>& boxes() { return m_answers->boxes; }
    std::vector<wxString> boxTexts()
    {
        std::vector<wxString> texts;
        for (const auto& box : boxes())
            texts.push_back(box.message);
        return texts;
    }
    // The boxes from now on answered in turn by these answers.
    void answer(std::deque<int> answers)
    {
        m_answers.reset(); // puts its hook back before the next one takes over
        m_answers = std::make_unique<MessageDialogDriver::Answers>(std::move(answers));
    }

    // Shows a dialog modally while `act` works on it inside the modal run; returns its end.
    template <class Dialog>
    static int runModal(Dialog& dialog, const std::function<void(Dialog&)>& act)
    {
        wxTheApp->CallAfter([&dialog, &act] { act(dialog); });
        return dialog.ShowModal();
    }

    // Presses a button of a window by id, as a click would.
    static void press(wxWindow* window, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(window->FindWindow(id));
        window->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    TestSupport::TempDir m_app;
    wxString m_previousApp;
    std::unique_ptr<MessageDialogDriver::Answers> m_answers;
    wxFrame* m_frame = nullptr;
};
