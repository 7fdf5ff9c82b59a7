#include "Gui/Database/wdDatabasePostgresPicker.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "Core/Signals.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/PostgresPickerLoader.h"

namespace
{
constexpr int ID_OK = 10531;
constexpr int ID_CANCEL = 10532;
constexpr int ID_TIMER = 10533;

// Shared by every picker of the process; GUI thread only.
int g_loadingStep = 3;

wxString emptyText(int flags)
{
    switch (flags)
    {
    case wdDatabasePostgresPicker::FLAG_VN4: return "No Velvane 4 databases found";
    case wdDatabasePostgresPicker::FLAG_VN3: return "No Velvane 3 databases found";
    case wdDatabasePostgresPicker::FLAG_VN2: return "No Velvane v2 databases found";
    default: return "No databases found";
    }
}

bool passes(int flags, const wxString& kind)
{
    switch (flags)
    {
    case wdDatabasePostgresPicker::FLAG_VN4: return kind == "VN4";
    case wdDatabasePostgresPicker::FLAG_VN3: return kind == "VN3";
    case wdDatabasePostgresPicker::FLAG_VN2: return kind == "VN2";
    default: return true;
    }
}
} // namespace

class wdDatabasePostgresPicker::Slots : public SlotContainer
{
};

// clang-format off
wxBEGIN_EVENT_TABLE(wdDatabasePostgresPicker, wxDialog)
    EVT_BUTTON(ID_OK, wdDatabasePostgresPicker::btnApply)
    EVT_BUTTON(ID_CANCEL, wdDatabasePostgresPicker::btnCancel)
    EVT_TIMER(ID_TIMER, wdDatabasePostgresPicker::tmrRefresh)
    EVT_CLOSE(wdDatabasePostgresPicker::winClose)
wxEND_EVENT_TABLE()
// clang-format on

wdDatabasePostgresPicker::wdDatabasePostgresPicker(wxWindow* parent, const wxString& server, int port,
                                                   const wxString& user, const wxString& password, int flags)
    : wxDialog(parent, wxID_ANY, "Select PostgreSQL Database", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
    , m_flags(flags)
    , m_slots(std::make_unique<Slots>())
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Databases");
    m_grid = new vnReportCtrl(box->GetStaticBox(), "{RPT-PSQL-DatabasePicker}");
    m_grid->allowRowHighlight(true);
    m_grid->drawGridLines(false);
    m_grid->addColumn("System", wxString(), 50, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->addColumn("Database Name", wxString(), 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    m_grid->addColumn("Database Description", wxString(), 250, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                      vnReportCtrl::ALIGN_LEFT, false);
    box->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    using RowSlot = Slot_1_MemFunc<wdDatabasePostgresPicker, int>;
    m_slots->addSlot(m_grid->sigRowActivated.connect(
        new RowSlot(&m_grid->sigRowActivated, this, &wdDatabasePostgresPicker::lstItemActivate)));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, ID_OK, "&OK");
    m_ok->SetDefault();
    m_ok->Disable();
    buttons->Add(m_ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, ID_CANCEL, "&Cancel"), 0, wxALL, 4);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxEXPAND | wxALL, 6);
    top->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM, 4);
    SetSizer(top);
    SetSize(500, 300);
    Centre();

    m_loader = std::make_unique<PostgresPickerLoader>(server, port, user, password,
                                                      PostgresPickerLoader::programKinds());
    if (m_loader->Create() != wxTHREAD_NO_ERROR || m_loader->Run() != wxTHREAD_NO_ERROR)
    {
        m_loader->error = "Unable to start the database list.";
        m_loader->finished = true;
    }
    m_timer.SetOwner(this, ID_TIMER);
    refresh();
    if (m_loader)
        m_timer.Start(750);
}

wdDatabasePostgresPicker::~wdDatabasePostgresPicker()
{
    m_timer.Stop();
    stopLoader();
}

void wdDatabasePostgresPicker::stopLoader()
{
    if (!m_loader)
        return;
    wxBusyCursor busy;
    m_loader->stopRequested = true;
    m_loader->Wait();
    m_loader.reset();
}

void wdDatabasePostgresPicker::refresh()
{
    if (!m_loader)
        return;
    if (!m_loader->finished)
    {
        g_loadingStep = (g_loadingStep + 1) % 4;
        m_grid->setEmptyText("{CLR:999999}Loading" + wxString('.', static_cast<size_t>(g_loadingStep)));
        m_grid->Refresh();
        return;
    }
    m_timer.Stop();
    m_loader->Wait();
    if (!m_loader->error.empty())
    {
        m_grid->setEmptyText("{CLR:990000}" + m_loader->error);
    }
    else
    {
        int added = 0;
        for (size_t i = 0; i < m_loader->names.size(); ++i)
        {
            if (!passes(m_flags, m_loader->kinds[i]))
                continue;
            const int id = added++;
            m_grid->addRow(id);
            m_grid->setData(id, 0, m_loader->kinds[i]);
            m_grid->setData(id, 1, m_loader->names[i]);
            m_grid->setData(id, 2, m_loader->descriptions[i]);
        }
        if (added == 0)
            m_grid->setEmptyText(emptyText(m_flags));
    }
    m_grid->recalcSize();
    m_grid->Refresh();
    m_loader.reset();
    m_ok->Enable(m_grid->getRowCount() > 0);
}

void wdDatabasePostgresPicker::tmrRefresh(wxTimerEvent&)
{
    refresh();
}

void wdDatabasePostgresPicker::btnApply(wxCommandEvent&)
{
    if (m_loader || m_grid->getRowCount() == 0)
        return;
    const int row = m_grid->getActiveRow() >= 0 ? m_grid->getActiveRow() : 0;
    m_database = m_grid->getDataIndex(row, 1);
    EndModal(resultChosen);
}

void wdDatabasePostgresPicker::lstItemActivate(int)
{
    if (m_timer.IsRunning() || m_loader)
        return;
    wxCommandEvent apply(wxEVT_BUTTON, ID_OK);
    btnApply(apply);
}

void wdDatabasePostgresPicker::btnCancel(wxCommandEvent&)
{
    Hide();
    m_timer.Stop();
    stopLoader();
    m_database.clear();
    if (IsModal())
        EndModal(resultCancelled);
    else
        SetReturnCode(resultCancelled);
}

void wdDatabasePostgresPicker::winClose(wxCloseEvent&)
{
    wxCommandEvent cancel(wxEVT_BUTTON, ID_CANCEL);
    btnCancel(cancel);
}
