#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "Core/GuiThreadExecutor.h"
#include "Gui/WindowDialog.h"

class wxCheckBox;
class wxComboBox;

// "Select Year": the question which year the hands of an import of Tribeca files get, the
// year of each file's date or one year chosen or typed. OK stores the answer in
// "Site.Tribeca" ("UseFileYear", "Year"); closing the dialog otherwise stores nothing.
class WindowDialogTribecaYear : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_OK = 4;

    explicit WindowDialogTribecaYear(wxWindow* parent);

    void btnOK(wxCommandEvent& event);

    wxComboBox* yearBox() const { return m_year; }
    wxCheckBox* fileYearBox() const { return m_fileYear; }

private:
    wxComboBox* m_year = nullptr;
    wxCheckBox* m_fileYear = nullptr;
};

// Where the asking thread and the GUI thread meet: the dialog's end code, or the news
// that no dialog will come.
struct TribecaYearAnswer
{
    std::mutex lock;
    std::condition_variable changed;
    int code = -1;          // the dialog's end code once it closed
    bool gone = false;      // the executor went without showing the dialog
    bool abandoned = false; // the asker stopped waiting: show nothing
};

// Shows the year question on the GUI thread and writes its end code into the answer. Made
// ready as it is built; the GUI thread runs it once and deletes it.
class GuiThreadGenDlg : public GuiThreadExecutor
{
public:
    explicit GuiThreadGenDlg(std::shared_ptr<TribecaYearAnswer> answer);
    ~GuiThreadGenDlg() override;
    void execute() override;

    // Builds the dialog the executor shows (tests put a stand-in here); null gives the
    // real dialog with the main window as parent.
    using DialogRun = std::function<int()>;
    static void setDialogRun(DialogRun run);

private:
    std::shared_ptr<TribecaYearAnswer> m_answer;
};

// The year question as the Tribeca parser asks it from the import thread.
namespace TribecaYearQuestion
{
// Asks and waits for the answer; false without one. The wait ends also when the executor
// goes unshown (withdrawn, or its receiver went away), when `stop` answers true (the import
// was stopped, the program closes) and at once on the GUI thread, which must never wait
// for itself. `slice` is how long one wait lasts before the exits are looked at again.
bool ask(const std::function<bool()>& stop, std::chrono::milliseconds slice = std::chrono::milliseconds(100));
// Installs the question and the import page's stamp in the Tribeca parser (program start).
void install();
}
