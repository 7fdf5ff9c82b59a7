/*
 * Swaps the program's global hooks for ones driven by the test, and puts the former ones back in
 * TearDown. A test fills answers, files and onDialog before it triggers the editor, and afterwards
 * reads what the hooks recorded in asked, fileRequests, dialogs and proposed. Pages come from
 * makeEditor(), which hangs them on the shared button bar. The base fixture has to be set up
 * first, because the bar lives in its frame, and torn down last.
 */
#pragma once

// The report editor's tests: the report tests' database of imported hands, a user folder
// of the test's own (the definition files are written there), the "My Reports" pages
// made through the page maker the program installs, the message boxes answered from a
// script and recorded, the file dialogs answered with paths, and the editor's dialogs
// handed to the test in place of their modal loop.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>

#include "Core/CoreHooks.h"
#include "Core/FileDialogs.h"
#include "Core/Settings/Options.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Reports/ReportEditorDialogs.h"
#include "Gui/Reports/cbiReportEditor.h"
#include "Gui/Reports/rptCustomReport.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Gui/Reports/wdReportEditorWizard.h"
#include "Gui/Reports/wpReportEditor.h"
#include "Gui/WindowMain.h"
#include "ReportsFixture.h"

namespace ReportsTest
{
struct Box
{
    std::string caption;
    std::string message;
    int style = 0;
};

class ReportEditorFixture : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // When the base skips or fails, frame is still null and no hook has been replaced yet,
        // which is what TearDown tests for.
        if (IsSkipped() || HasFatalFailure())
            return;
        Options::setUserDirectory(m_user.path());
        m_previousMaker = WindowMain::services().createPage;
        // setHooks() returns the hooks it replaces, so an empty set goes in just to read the
        // current ones, and the next line puts them straight back. The copy has to be taken before
        // ReportEditor::install(), so that TearDown can undo whatever that call registers.
        m_previousHooks = vnQueryReport::setHooks(vnQueryReport::Hooks());
        vnQueryReport::setHooks(m_previousHooks);
        ReportEditor::install();
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            asked.push_back(Box{utf8(request.caption), utf8(request.message), request.style});
            // Answers are used up front first. With wxNO and wxYES queued, the first box gets
            // wxNO, the second wxYES and a third falls back to wxOK.
            if (answers.empty())
                return static_cast<int>(wxOK);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        m_previousFiles = vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            fileRequests.push_back(request);
            // A request is recorded even when it is cancelled for want of a path. Each answered
            // request takes exactly one path.
            if (files.empty())
                return static_cast<int>(wxID_CANCEL);
            paths.Add(files.front());
            files.pop_front();
            return static_cast<int>(wxID_OK);
        });
        m_previousRunner = ReportEditorDialogs::setRunner([this](WindowDialog& dialog) {
            dialogs.push_back(utf8(dialog.GetTitle()));
            // Without a handler the dialog counts as cancelled, so an unexpected one cannot hold
            // the test in a modal loop.
            if (!onDialog)
                return static_cast<int>(wxID_CANCEL);
            return onDialog(dialog);
        });
        bar = new vnButtonBar(frame, wxID_ANY, "BBAR-Test", true, wxEXPAND, 0, false, false);
        place(bar);
    }
    void TearDown() override
    {
        if (frame)
        {
            // The replaced hooks capture this fixture, so they must go before it does. The message
            // dialog put back here is the base fixture's own, which the base TearDown then
            // replaces in its turn.
            ReportEditorDialogs::setRunner(m_previousRunner);
            vnxSetFileDialogFactory(m_previousFiles);
            CoreHooks::setMessageDialog(m_previousDialog);
            WindowMain::services().createPage = m_previousMaker;
            vnQueryReport::setHooks(m_previousHooks);
            // The pages go first: their temporary reports leave with the catalogue below.
            bar->Destroy();
            GuiFixture::pumpEvents(20);
            Options::setUserDirectory(wxString());
        }
        ReportsFixture::TearDown();
    }

    wpReportEditor* makeEditor(const wxString& pageSection)
    {
        // The text after the colon is the page's section. A maker that returns another kind of
        // page fails the test and yields null, so callers check the result before using it.
        WindowPage* made = WindowMain::services().createPage("wpReportEditor:" + pageSection, bar);
        auto* page = dynamic_cast<wpReportEditor*>(made);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        bar->addPage("My Reports " + pageSection, made, false);
        made->create();
        bar->selectPage(made);
        bar->show();
        frame->Layout();
        GuiFixture::pumpEvents(100);
        return page;
    }

    // Lets the wizard answer: the report type (0 player, 1 all players, 2 hand), the
    // grouping index, the common statistics choice and a name (the proposal when empty).
    void wizardAnswers(int type, int group, bool common, const wxString& name = wxString(), int code = wxID_OK)
    {
        // The values are captured by copy because the handler runs after wizardAnswers() has
        // returned. It stays in place for later dialogs too, and cancels those that are not the
        // wizard.
        onDialog = [=, this](WindowDialog& dialog) {
            auto* wizard = dynamic_cast<wdReportEditorWizard*>(&dialog);
            if (!wizard)
                return static_cast<int>(wxID_CANCEL);
            // Read before any choice is made, so this is the name the wizard shows on opening.
            proposed = wizard->getName();
            wizard->getTypeButton(type)->SetValue(true);
            wizard->getGroupButton(group)->SetValue(true);
            // Setting a radio button from code sends no event, so the wizard's handler is called
            // by hand to make it follow the new choices.
            wxCommandEvent event(wxEVT_RADIOBUTTON);
            wizard->radChanged(event);
            wizard->getCommonStatsBox()->SetValue(common);
            if (!name.empty())
                wizard->getNameCtrl()->ChangeValue(name);
            return code;
        };
    }

    // Stores a report of the user's own.
    static void store(const wxString& section, const wxString& name, const Array<wxString>& stats,
                      const Array<wxString>& filters = Array<wxString>())
    {
        StatManager::inst()->addReport(section, name, wxString(), stats, filters, true,
                                       Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true,
                                       wxString(), false, false, 0, 0);
    }
    static Array<wxString> list(std::initializer_list<const char*> names)
    {
        Array<wxString> out;
        for (const char* name : names)
            out.add(name);
        return out;
    }
    static std::vector<std::string> strings(const Array<wxString>& items)
    {
        std::vector<std::string> out;
        for (const wxString& item : items)
            out.push_back(utf8(item));
        return out;
    }
    static std::vector<std::string> entries(cbiReportNew* reports)
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < reports->getCombo()->GetCount(); ++i)
            out.push_back(utf8(reports->getCombo()->GetString(i)));
        return out;
    }
    static std::string selected(cbiReportNew* reports)
    {
        // GetSelection() is negative when nothing is selected, and that comes back as an empty
        // string.
        const int at = reports->getCombo()->GetSelection();
        return at < 0 ? std::string() : utf8(reports->getCombo()->GetString(at));
    }
    std::string captions() const
    {
        // Every caption gets its own semicolon: boxes "Save" and "Delete" give "Save;Delete;", and
        // no box gives an empty string.
        std::string out;
        for (const Box& box : asked)
            out += box.caption + ";";
        return out;
    }
    // Waits for a query control to finish its cycle.
    static void fill(vnQueryReport* grid)
    {
        // A cycle already under way is let finish first, then the control has to report itself
        // loaded. Nothing here asserts success, so the test checks the grid's contents itself.
        GuiFixture::pumpUntil([&] { return !grid->isLoadPending() && !grid->isRetrievePending(); });
        GuiFixture::pumpUntil([&] { return grid->isLoaded() && !grid->isLoadPending(); }, 20000);
        GuiFixture::pumpEvents(50);
    }
    vnButtonBar* bar = nullptr;
    std::deque<int> answers;
    std::vector<Box> asked;
    std::deque<wxString> files;
    std::vector<FileDialogRequest> fileRequests;
    std::function<int(WindowDialog&)> onDialog;
    std::vector<std::string> dialogs;
    wxString proposed;
    // Kept apart from m_user, so files a test makes do not mix with the definition files.
    TestSupport::TempDir scratch;

private:
    TestSupport::TempDir m_user;
    std::function<WindowPage*(const wxString&, wxWindow*)> m_previousMaker;
    vnQueryReport::Hooks m_previousHooks;
    CoreHooks::MessageDialogFn m_previousDialog;
    FileDialogFactory m_previousFiles;
    ReportEditorDialogs::RunFn m_previousRunner;
};
} // namespace ReportsTest
