/*
 * Gives a test a live import page whose dialogs are answered by lambdas instead of a user. Those
 * lambdas read `answers`, `files` and `folder` when they are called, so a test fills these before
 * it clicks and reads `boxes` and the counters afterwards. SetUp installs the services and hooks
 * first and builds the frame, the receiver and the page on top of them. TearDown waits for imports
 * to end, takes the windows down and then puts the earlier hooks back.
 */
#pragma once

// The import page on a tracker database of the test server, made as the program makes it,
// with the user's answers scripted: every box is answered OK unless `answers` names its
// caption, "Get Hands From Disk" imports `files`, or the folder `folder` once one is set.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "Core/CoreHooks.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/ImportServices.h"
#include "Gui/Import/wpImport.h"
#include "Gui/WindowMain.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManualTestSupport.h"
#include "Import/LookupServices.h"
#include "ImportPageDriver.h"
#include "Support/GuiFixture.h"

class PgGuiImportPage : public ImportWriterFixture
{
public:
    // The class derives directly from ImportWriterFixture alone, so the GUI suite setup has to be
    // called by name. This static also hides the inherited one, which is why that is called here
    // too.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ImportWriterFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        ImportWriterFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // tested again before anything is installed.
        if (IsSkipped() || HasFatalFailure())
            return;
        LookupServices::install();
        ImportManualTests::registerSites();
        ImportManual::m_inst.setImportDatabases(wxString(), wxString());
        // The lambda holds `this`, so the previous handler is kept and must be restored before the
        // fixture is gone.
        m_previousBoxes = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            boxes.push_back(ImportManualTests::utf8(request.caption) + ": " + ImportManualTests::utf8(request.message));
            auto found = answers.find(ImportManualTests::utf8(request.caption));
            return found == answers.end() ? wxOK : found->second;
        });
        // What the program installs at start, in its order.
        ImportServices::install();
        wpImport::install();
        wpImport::Hooks hooks;
        hooks.bell = [this] { ++bells; };
        hooks.chooseSource = [this](wxWindow*) {
            ++sourceAsked;
            return folder.empty() ? wxYES : wxNO;
        };
        hooks.chooseFiles = [this](wxWindow*, const wxString&, const wxString&, wxArrayString& paths) {
            for (const wxString& file : files)
                paths.Add(file);
            return wxID_OK;
        };
        hooks.chooseDirectory = [this](wxWindow*, const wxString&, const wxString&, wxString& path) {
            path = folder;
            return folder.empty() ? wxID_CANCEL : wxID_OK;
        };
        m_previousHooks = wpImport::setHooks(hooks);

        m_frame = new wxFrame(nullptr, wxID_ANY, "import page", wxPoint(20, 20), wxSize(900, 600));
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_frame);
        m_receiver->setReady();
        WindowPage* made = WindowMain::services().createPage("wpImport", m_frame);
        ASSERT_NE(made, nullptr) << "the program's page maker makes the import page";
        made->create();
        m_frame->Show();
        page = wpImport::get();
        ASSERT_EQ(page, made);
        GuiFixture::pumpEvents(50);
    }
    void TearDown() override
    {
        // The frame is made after both hooks are set, with no early return in between, so a
        // non-null frame also means there are hooks to restore.
        if (m_frame)
        {
            if (ImportAuto::inst()->isActive())
                ImportAuto::inst()->stopImport();
            EXPECT_TRUE(ImportManualTests::waitIdle());
            // Work still queued for the window is handled here, while the receiver and the page
            // exist.
            GuiFixture::pumpEvents(300);
            m_receiver.reset();
            // Destroy() on a top-level window is deferred by wxWidgets; the pump that follows lets
            // the deletion happen before the hooks change.
            m_frame->Destroy();
            GuiFixture::pumpEvents(30);
            wpImport::setHooks(m_previousHooks);
            CoreHooks::setMessageDialog(m_previousBoxes);
        }
        ImportWriterFixture::TearDown();
    }

    wxString write(const wxString& name, const std::string& text)
    {
        const wxString path = m_files.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, text));
        return path;
    }
    // False means the wait ran out. Both conditions are needed: the buttons must show idle and the
    // manual import must have stopped.
    bool idleAgain()
    {
        return GuiFixture::pumpUntil(
            [&] {
                return ImportPageDriver::buttonStates(page) == ImportPageDriver::kIdle &&
                       !ImportManual::m_inst.isRunning();
            },
            60000);
    }

    TestSupport::TempDir m_files;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    wpImport* page = nullptr;
    wpImport::Hooks m_previousHooks;
    CoreHooks::MessageDialogFn m_previousBoxes;
    std::map<std::string, int> answers;
    std::vector<std::string> boxes;
    // What the file dialog returns; a folder set makes the page import the folder instead.
    std::vector<wxString> files;
    wxString folder;
    int bells = 0;
    int sourceAsked = 0;
};
