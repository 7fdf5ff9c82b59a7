/*
 * Lets an import thread put a question to the user and wait for the answer. ask() creates a
 * GuiThreadGenDlg, which shows the dialog on the GUI thread, and both share one TribecaYearAnswer
 * guarded by its own mutex. The dialog writes the chosen year to the options, while only its end
 * code travels back through the answer. The wait ends on an end code, on the executor being
 * deleted unrun or on a stop request.
 */
#include "Gui/Sites/Tribeca/WindowDialogTribecaYear.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "Core/Settings/Options.h"
#include "Gui/App.h"
#include "Gui/WindowMain.h"
#include "Import/ImportManual.h"
#include "Sites/Closed/TribecaHandHistory.h"

wxBEGIN_EVENT_TABLE(WindowDialogTribecaYear, WindowDialog)
    EVT_BUTTON(WindowDialogTribecaYear::ID_OK, WindowDialogTribecaYear::btnOK)
wxEND_EVENT_TABLE()

namespace
{
const char* const kSection = "Site.Tribeca";

// Guards g_run, which setDialogRun and execute may touch from different threads.
std::mutex g_runLock;
GuiThreadGenDlg::DialogRun g_run;
}

WindowDialogTribecaYear::WindowDialogTribecaYear(wxWindow* parent)
    : WindowDialog(parent, "Select Year", false, false, false, true, false, false)
{
    SetSize(390, 185);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxStaticText* text = new wxStaticText(this, wxID_ANY,
                                          "Tribeca hand histories do not store the year. Please instruct us on how to "
                                          "process the year for the hands in this import session.",
                                          wxDefaultPosition, wxSize(-1, 50));
    column->Add(text, 0, wxALL | wxEXPAND, 5);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Select year for this file"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    wxArrayString years;
    // Offers 2002 to 2010, nine entries. The box is not read-only, so another year can be typed.
    for (int year = 2002; year <= 2010; ++year)
        years.Add(wxString::Format("%d", year));
    m_year = new wxComboBox(this, wxID_ANY, "2010", wxDefaultPosition, wxDefaultSize, years, wxCB_DROPDOWN);
    row->Add(m_year, 0, wxALL, 1);
    column->Add(row, 0, wxALL, 5);

    m_fileYear = new wxCheckBox(this, wxID_ANY, "Use the file date year instead of year selector.");
    column->Add(m_fileYear, 0, wxALL, 5);
    column->AddSpacer(10);
    column->Add(new wxButton(this, ID_OK, "OK"), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(column);
    Layout();
    CentreOnScreen(wxBOTH);
    Raise();
}

void WindowDialogTribecaYear::btnOK(wxCommandEvent&)
{
    // Both values are stored before the modal loop ends, so they are in place when the asking
    // thread learns of ID_OK.
    Options::setBoolean(kSection, "UseFileYear", m_fileYear->GetValue());
    Options::setString(kSection, "Year", m_year->GetValue());
    EndModal(ID_OK);
}

// ---- The executor --------------------------------------------------------------------------

GuiThreadGenDlg::GuiThreadGenDlg(std::shared_ptr<TribecaYearAnswer> answer)
    : m_answer(std::move(answer))
{
    // Last step of the construction, because the GUI thread may run the executor from here on and
    // needs m_answer set.
    ready();
}

GuiThreadGenDlg::~GuiThreadGenDlg()
{
    // Deleted unrun (withdrawn, or its receiver went away): the asker stops waiting.
    std::lock_guard<std::mutex> lock(m_answer->lock);
    // A code of -1 means no dialog has reported. After a normal run the code is set and `gone`
    // stays false.
    if (m_answer->code == -1)
        m_answer->gone = true;
    m_answer->changed.notify_all();
}

void GuiThreadGenDlg::setDialogRun(DialogRun run)
{
    std::lock_guard<std::mutex> lock(g_runLock);
    g_run = std::move(run);
}

void GuiThreadGenDlg::execute()
{
    {
        // The lock is held only for this look. Keeping it while the dialog is open would block the
        // asker, which needs it to notice a stop request.
        std::lock_guard<std::mutex> lock(m_answer->lock);
        if (m_answer->abandoned)
            return;
    }
    DialogRun run;
    {
        // Copied under the lock and called outside it, so setDialogRun is not held up while a
        // dialog is open.
        std::lock_guard<std::mutex> lock(g_runLock);
        run = g_run;
    }
    int code = 0;
    if (run)
        code = run();
    else
    {
        WindowDialogTribecaYear* dialog = new WindowDialogTribecaYear(WindowMain::get());
        code = dialog->ShowModal();
        dialog->Destroy();
    }
    std::lock_guard<std::mutex> lock(m_answer->lock);
    m_answer->code = code;
    m_answer->changed.notify_all();
}

// ---- Asking --------------------------------------------------------------------------------

bool TribecaYearQuestion::ask(const std::function<bool()>& stop, std::chrono::milliseconds slice)
{
    // The GUI thread would wait for an executor only it can run.
    if (wxThread::IsMain())
        return false;
    // Shared ownership, because either side may finish first: the asker can give up while the
    // executor still holds the answer.
    auto answer = std::make_shared<TribecaYearAnswer>();
    // The pointer is not kept: the executor is deleted on the GUI side, and this thread must not
    // touch it again.
    new GuiThreadGenDlg(answer);
    std::unique_lock<std::mutex> lock(answer->lock);
    for (;;)
    {
        // The state is checked before the first wait, so an answer that arrived before the lock
        // was taken is not missed. The code is looked at before `stop`, so a finished dialog wins
        // over a stop request.
        if (answer->code != -1)
            return answer->code == WindowDialogTribecaYear::ID_OK;
        if (answer->gone)
            return false;
        // `stop` is called with the answer locked, so it should be quick and must not touch this
        // answer.
        if (stop && stop())
        {
            // A dialog not shown yet is not shown any more; the executor is still deleted
            // by its receiver.
            answer->abandoned = true;
            return false;
        }
        // Releases the lock while waiting. With the default slice of 100 ms a stop request is
        // noticed after about that time at the latest; a spurious wake-up only repeats the checks.
        answer->changed.wait_for(lock, slice);
    }
}

void TribecaYearQuestion::install()
{
    TribecaHandHistory::setStampSource([]() { return ImportManual::m_inst.startTime; });
    TribecaHandHistory::setYearQuestion([]() {
        return ask([]() {
            // Stays null when the running application is not an App; then only the import's own
            // stop flag counts.
            App* app = wxTheApp ? dynamic_cast<App*>(wxTheApp) : nullptr;
            return ImportManual::m_inst.stopRequested.load() != 0 || (app && app->isExiting());
        });
    });
}
