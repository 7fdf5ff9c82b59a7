#include "Gui/wdImportEmail.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/DateFunctions.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Net/MailBox.h"

wxBEGIN_EVENT_TABLE(wdImportEmail, WindowDialog)
    EVT_TIMER(wxID_ANY, wdImportEmail::tmrUpdate)
    EVT_BUTTON(wdImportEmail::ID_MARK_ALL, wdImportEmail::btnMarkAll)
    EVT_BUTTON(wdImportEmail::ID_UNMARK_ALL, wdImportEmail::btnUnmarkAll)
wxEND_EVENT_TABLE()

wdImportEmail::wdImportEmail(wxWindow* parent, MailBox* mailbox)
    : WindowDialog(parent, "Import Emails", true, false, false, true, false, false)
    , m_mailbox(mailbox)
    , m_timer(this, wxID_ANY)
{
    using R = vnReportCtrl;
    m_list = new vnReportCtrl(this, "{RPT-ImportEmailList}", wxID_ANY);
    m_list->addColumn("ID", wxString(), 0, R::SORT_TEXT, R::ALIGN_LEFT, R::ALIGN_CENTER, false);
    m_list->addColumn("From", "Sender of Email", 150, R::SORT_TEXT, R::ALIGN_LEFT, R::ALIGN_CENTER, false);
    m_list->addColumn("Subject", "Subject of Email", 394, R::SORT_TEXT, R::ALIGN_LEFT, R::ALIGN_CENTER, false);
    m_list->addColumn("Date", "Date Received", 125, R::SORT_TEXT, R::ALIGN_LEFT, R::ALIGN_CENTER, false);
    m_list->addColumn("Size", "Size of Email", 55, R::SORT_TEXT, R::ALIGN_RIGHT, R::ALIGN_CENTER, false);
    m_list->allowRowHighlight(true);
    m_list->allowRowBookmark(true);

    m_gauge = new wxGauge(this, wxID_ANY, 0, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_gauge->SetMinSize(wxSize(-1, m_gauge->GetBestSize().GetHeight() / 2));
    m_status = new wxStaticText(this, wxID_ANY, " ");
    auto* hint = new wxStaticText(this, wxID_ANY, "Double-click an email to mark it for import");
    m_markAll = new wxButton(this, ID_MARK_ALL, "&Mark All");
    m_unmarkAll = new wxButton(this, ID_UNMARK_ALL, "&Unmark All");
    m_delete = new wxCheckBox(this, wxID_ANY, "&Delete marked messages after import");
    m_import = new wxButton(this, wxID_OK, "&Import Selected");
    auto* cancel = new wxButton(this, wxID_CANCEL, "&Cancel");

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 10);
    auto* progress = new wxBoxSizer(wxHORIZONTAL);
    progress->Add(m_gauge, 1, wxEXPAND | wxALL, 3);
    progress->Add(m_status, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->Add(progress, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(hint, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->Add(m_markAll, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->Add(m_unmarkAll, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->AddStretchSpacer();
    buttons->Add(m_delete, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->AddStretchSpacer();
    buttons->Add(m_import, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    buttons->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(top);
    top->Fit(this);
    SetSize(GetSize().GetWidth(), 300);
    Centre();

    refresh();
}

wdImportEmail::~wdImportEmail()
{
    m_timer.Stop();
}

void wdImportEmail::enableButtons(bool enable)
{
    m_import->Enable(enable);
    m_markAll->Enable(enable);
    m_unmarkAll->Enable(enable);
}

void wdImportEmail::refresh()
{
    m_next = 0;
    wxString error;
    if (!m_mailbox || !m_mailbox->refresh(error))
    {
        wxMessageBoxVN3(error, "Unable to Refresh", wxOK | wxICON_ERROR, this, false, wxOK, 0, "&OK", "&Cancel",
                        "&Yes", "&No");
        return;
    }
    enableButtons(false);
    m_gauge->SetRange(m_mailbox->getMessageCount());
    m_gauge->SetValue(0);
    m_list->clear();
    m_timer.StartOnce(1);
}

void wdImportEmail::tmrUpdate(wxTimerEvent&)
{
    const int count = m_mailbox->getMessageCount();
    m_gauge->SetValue(std::min(m_next, m_gauge->GetRange()));
    if (m_next >= count)
    {
        enableButtons(true);
        m_status->SetLabel(wxString::Format("Downloaded %d of %d. All messages have been downloaded.", m_next, count));
        Layout();
        return;
    }
    m_status->SetLabel(
        wxString::Format("Downloading %d of %d.  Please wait until all messages have been downloaded.", m_next, count));
    Layout();

    const int number = m_next++;
    wxString error;
    const wxString from = m_mailbox->getMessageFrom(number, error);
    const wxString subject = m_mailbox->getMessageSubject(number, error);
    const wxDateTime date = m_mailbox->getMessageDate(number, error);
    const int64_t size = m_mailbox->getMessageSize(number, error);
    if ((!from.IsEmpty() || !subject.IsEmpty()) && date.IsValid())
    {
        m_list->addRow(number);
        m_list->setData(number, 0, wxString::Format("%d", number));
        m_list->setData(number, 1, from, wxString(), from);
        m_list->setData(number, 2, subject);
        m_list->setData(number, 3, wxFormatDateTime(date, "datetimes"));
        m_list->setData(number, 4,
                        wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long long>(std::max<int64_t>(size, 0))),
                                                         _("Not available"), 1, wxSIZE_CONV_TRADITIONAL));
        if (m_list->getRowCount() == 1)
            m_list->sort(0, true, false);
        else
            m_list->sort();
    }
    m_timer.StartOnce(1);
}

void wdImportEmail::btnMarkAll(wxCommandEvent&)
{
    for (int row = 0; row < m_list->getRowCount(); ++row)
    {
        if (!m_list->isBookmarked(row))
            m_list->bookmarkRow(row);
    }
}

void wdImportEmail::btnUnmarkAll(wxCommandEvent&)
{
    const Array<int> marked = m_list->getBookmarkedRows();
    for (int i = 0; i < marked.getCount(); ++i)
        m_list->bookmarkRow(marked[i]);
}

Array<int> wdImportEmail::getMessages()
{
    Array<int> numbers;
    const Array<int> marked = m_list->getBookmarkedRows();
    for (int i = 0; i < marked.getCount(); ++i)
    {
        long number = 0;
        if (!m_list->getDataIndex(marked[i], 0).ToLong(&number))
            number = 0;
        numbers.add(static_cast<int>(number));
    }
    return numbers;
}

bool wdImportEmail::removeMessages() const
{
    return m_delete->GetValue();
}

void wdImportEmail::postProcess()
{
    m_timer.Stop();
    WindowDialog::postProcess();
}
