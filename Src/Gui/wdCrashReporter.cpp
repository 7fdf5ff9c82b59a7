/*
 * Shows a modal dialog about crash bundles left by an earlier run and uploads them on request. The
 * constructor picks one of two layouts: upload controls, or a lone OK button when a newer version
 * is available. Sending hands a task to the thread pool; its progress and finished signals are
 * turned into queued events, so the controls change only in the event handlers. m_sending is true
 * from the start of the upload until the completion event and blocks closing meanwhile, because
 * the task uses the uploader owned by this dialog.
 */
#include "Gui/wdCrashReporter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/LogCycling.h"
#include "Core/Settings/Options.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/DynamicContent.h"

wxDEFINE_EVENT(vnEVT_CRASH_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_CRASH_COMPLETE, wxCommandEvent);

wxBEGIN_EVENT_TABLE(wdCrashReporter, WindowDialog)
    EVT_BUTTON(wxID_APPLY, wdCrashReporter::btnSend)
    EVT_COMMAND(wxID_ANY, vnEVT_CRASH_PROGRESS, wdCrashReporter::cmdProgress)
    EVT_COMMAND(wxID_ANY, vnEVT_CRASH_COMPLETE, wdCrashReporter::cmdComplete)
wxEND_EVENT_TABLE()

namespace
{
const char* const kGroup = "CrashReporter";
// The names in braces are placeholders that the constructor replaces before the page is displayed.
const char* const kPage = "<center><table border='0'><tr><td cellvalign='center'><img src='{img}'/></td>"
                          "<td>{message1}</td></tr></table><table border='0'><tr><td>{message2}</td></tr></table>"
                          "</center>";
const char* const kMessage1 = "<b> Velvane 4.18.14 has recovered from a previous crash. </b>";

wxString uploadMessage()
{
    return "Please take a moment to send us this crash report.  It will allows us to make Velvane as stable and "
           "reliable as possible.<br><br>If you experience this crash often, please "
           "<a href=\"https://support.velvane.com/support/category/2/5\">contact our support team</a>"
           " to resolve the issue.";
}

wxString outdatedMessage()
{
    return "A new version of Velvane is available which may resolve this issue. Please "
           "<a href=\"https://www.velvane.com/products/VN4/download.php\">download and install the latest version "
           "of Velvane</a>.";
}
}

wdCrashReporter::wdCrashReporter(wxWindow* parent, const Array<wxString>& bundles)
    : WindowDialog(parent, "Crash Reporter", true, false, false, true, true, false)
    , m_bundles(bundles)
{
    // Read first because it selects both the message and the set of controls. The controls of the
    // other layout stay null, and later code tests those pointers to tell the layouts apart.
    m_newerVersion = DynamicContent::isNewerVersionAvailable();
    m_autoSend = Options::getBoolean(kGroup, "AutoSend", false);

    wxString page = kPage;
    page.Replace("{img}", Options::getDataDirectory() + "/Images/Icons/msg_exclamation.png");
    page.Replace("{message1}", kMessage1);
    page.Replace("{message2}", m_newerVersion ? outdatedMessage() : uploadMessage());
    m_message = new vnHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                                 "vnHtmlWindow");
    m_message->setPage(page);
    m_message->SetMinSize(wxSize(480, 200));

    if (m_newerVersion)
        createOutdatedControls();
    else
        createUploadControls();

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_message, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(top, 1, wxEXPAND | wxALL, 5);
    if (m_email)
    {
        auto* emailRow = new wxBoxSizer(wxHORIZONTAL);
        emailRow->Add(m_emailLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
        emailRow->Add(m_email, 1, wxALL, 3);
        auto* emailColumn = new wxBoxSizer(wxVERTICAL);
        emailColumn->Add(emailRow, 1, wxALL, 5);
        emailColumn->Add(m_autoSendBox, 0, wxEXPAND | wxALL, 5);
        main->Add(emailColumn, 0, wxEXPAND | wxALL, 5);
        main->Add(m_gauge, 0, wxEXPAND | wxALL, 5);
        main->Add(m_status, 0, wxEXPAND | wxALL, 5);
        buttons->Add(m_send, 0, wxALL, 3);
        buttons->Add(m_cancel, 0, wxALL, 3);
    }
    else
    {
        buttons->Add(m_ok, 0, wxALL, 3);
    }
    main->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(main);

    if (m_autoSendBox)
        m_autoSendBox->Bind(wxEVT_CHECKBOX, &wdCrashReporter::chkAutoSend, this);
    // Connected before the automatic click below is queued, so no progress of an automatic upload
    // is missed.
    m_slots.addSlot(m_upload.progress.connect(new Slot_2_MemFunc<wdCrashReporter, double, const wxString&>(
        &m_upload.progress, this, &wdCrashReporter::progress)));

    CentreOnScreen();
    Show();
    Raise();

    // Sends without the user by queueing a click on the Send button. It is handled by btnSend once
    // the event loop runs, after the constructor has returned. m_send is null in the outdated
    // layout, where nothing is uploaded.
    if (m_autoSend && m_send)
    {
        auto* click = new wxCommandEvent(wxEVT_BUTTON, m_send->GetId());
        click->SetEventObject(m_send);
        QueueEvent(click);
    }
}

// Cuts the signal connections before the members go away, so no signal can call into a destroyed
// dialog.
wdCrashReporter::~wdCrashReporter()
{
    m_slots.disconnectAll();
}

void wdCrashReporter::show(const Array<wxString>& bundles)
{
    auto* dialog = new wdCrashReporter(nullptr, bundles);
    dialog->ShowModal();
    dialog->Destroy();
}

void wdCrashReporter::createUploadControls()
{
    m_emailLabel = new wxStaticText(this, wxID_ANY, "Email:");
    m_initialEmail = Options::getString(kGroup, "Email", wxString());
    m_email = new wxTextCtrl(this, wxID_ANY, m_initialEmail);
    m_email->SetHint("Your email address");
    m_autoSendBox = new wxCheckBox(this, wxID_ANY, "Automatically send crash reports");
    m_autoSendBox->SetValue(m_autoSend);
    // The range of 1000 matches the scaling in progress, giving steps of a tenth of a percent.
    m_gauge = new wxGauge(this, wxID_ANY, 1000);
    m_gauge->Hide();
    m_status = new wxStaticText(this, wxID_ANY, wxString());
    m_status->Hide();
    m_send = new wxButton(this, wxID_APPLY, "&Send");
    m_cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
}

void wdCrashReporter::createOutdatedControls()
{
    m_ok = new wxButton(this, wxID_OK, "&Ok");
}

// Starts at most one upload: a second click finds m_sending set and returns. The address is passed
// to each bundle before the task starts, so the upload works on updated bundles.
void wdCrashReporter::btnSend(wxCommandEvent&)
{
    if (!m_send || m_sending)
        return;
    m_send->Disable();
    m_email->Disable();
    const wxString email = m_email->GetValue();
    for (const wxString& bundle : m_bundles)
        Log::updateCrashBundle(bundle, email, wxString());
    m_gauge->Show();
    m_status->Show();
    Layout();

    m_sending = true;
    auto* task = new LogUploadThread(&m_upload, m_bundles);
    // The finished signal is connected before the task is started, since a short task could
    // otherwise end before anyone listens and the dialog would stay blocked.
    m_slots.addSlot(task->finished.connect(
        new Slot_0_MemFunc<wdCrashReporter>(&task->finished, this, &wdCrashReporter::complete)));
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
}

void wdCrashReporter::chkAutoSend(wxCommandEvent&)
{
    Options::setBoolean(kGroup, "AutoSend", m_autoSendBox->GetValue());
}

// Called by the uploader while the task runs in the pool, so it touches no control and only queues
// an event. The fraction becomes a whole number of thousandths: 0.25 gives 250, and 0.9996 is cut
// to 999.
void wdCrashReporter::progress(double fraction, const wxString& status)
{
    auto* event = new wxCommandEvent(vnEVT_CRASH_PROGRESS);
    event->SetInt(static_cast<int>(fraction * 1000));
    event->SetString(status);
    QueueEvent(event);
}

// The task's end also goes through the event queue, so the dialog is closed from its own event
// loop.
void wdCrashReporter::complete()
{
    QueueEvent(new wxCommandEvent(vnEVT_CRASH_COMPLETE));
}

void wdCrashReporter::cmdProgress(wxCommandEvent& event)
{
    if (!m_gauge)
        return;
    m_gauge->SetValue(event.GetInt());
    m_status->SetLabel("Crash Reporter " + event.GetString() + " ...");
    Refresh();
}

void wdCrashReporter::cmdComplete(wxCommandEvent&)
{
    // Cleared first, which lifts the block in permitCancel and winClose. The bundles are removed
    // only now, when the task no longer needs them.
    m_sending = false;
    deleteBundles();
    EndModal(wxID_OK);
}

bool wdCrashReporter::permitCancel()
{
    // The task calls this dialog's uploader: the dialog ends when it has finished.
    return !m_sending;
}

// Refuses to close while an upload runs. A forced close cannot be vetoed and goes to the base
// class, as does a close with no upload running.
void wdCrashReporter::winClose(wxCloseEvent& event)
{
    if (m_sending && event.CanVeto())
    {
        event.Veto();
        return;
    }
    WindowDialog::winClose(event);
}

// Stores the address only if it differs from the one loaded at the start. In the outdated layout
// there is no address field, so only the bundles are removed.
void wdCrashReporter::postProcess()
{
    deleteBundles();
    if (m_email && m_email->GetValue() != m_initialEmail)
        Options::setString(kGroup, "Email", m_email->GetValue());
}

void wdCrashReporter::deleteBundles()
{
    // Silences the toolkit's log messages until the function returns, so a file that cannot be
    // removed raises no message. The existence test makes a second call harmless, for example
    // after cmdComplete has already deleted the bundles.
    wxLogNull quiet;
    for (const wxString& bundle : m_bundles)
        if (wxFileExists(bundle))
            wxRemoveFile(bundle);
}
