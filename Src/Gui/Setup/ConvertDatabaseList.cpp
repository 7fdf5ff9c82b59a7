/*
 * Fills a report with the databases of a PostgreSQL server, or reduces them to a mask of kinds for
 * a caller that can wait. connect() starts a loader thread and a 750 ms timer; tmrRefresh() polls
 * the loader's finished flag, animates the waiting text until it is set, then copies the result
 * into the report, drops the loader and emits loaded. The loader object is thus both the store of
 * the result and the sign that a listing is running. Its lists are read only after Wait().
 */
#include "Gui/Setup/ConvertDatabaseList.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/PostgresPickerLoader.h"

namespace
{
// Ties m_timer to its entry in the event table, so both have to use this id.
constexpr int ID_REFRESH = 10541;

// The dots of "Loading", shared by every list; GUI thread only.
int g_animation = 0;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(vnDatabaseList, wxPanel)
    EVT_TIMER(ID_REFRESH, vnDatabaseList::tmrRefresh)
    EVT_CLOSE(vnDatabaseList::winClose)
wxEND_EVENT_TABLE()
// clang-format on

vnDatabaseList::vnDatabaseList(wxWindow* parent, const wxString& server, int port, const wxString& user,
                               const wxString& password, int databaseTypes)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_timer(this, ID_REFRESH)
    , m_databaseTypes(databaseTypes)
{
    m_report = new vnReportCtrl(this, "RPT-PSQL-DatabasePicker");
    m_report->allowRowHighlight(true);
    m_report->drawGridLines(false);
    m_report->addColumn("System", wxString(), 50, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_report->addColumn("Database Name", wxString(), 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, false);
    m_report->addColumn("Database Description", wxString(), 250, vnReportCtrl::SORT_TEXT,
                        vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_report, 1, wxEXPAND | wxALL, 0);
    SetSizer(sizer);
    connect(server, port, user, password);
}

vnDatabaseList::~vnDatabaseList()
{
    // The loader writes only its own lists, but it must not outlive the list that owns it.
    m_timer.Stop();
    stopLoader();
}

// The flag is set before Wait(), which returns only once the thread has ended; the object is freed
// last because the thread uses it until then. With no loader it does nothing, so the close handler
// and the destructor can both call it.
void vnDatabaseList::stopLoader()
{
    if (!m_loader)
        return;
    m_loader->stopRequested = true;
    m_loader->Wait();
    m_loader.reset();
}

void vnDatabaseList::connect(const wxString& server, int port, const wxString& user, const wxString& password)
{
    m_server = server;
    m_port = port;
    m_user = user;
    m_password = password;
    m_report->clear();
    stopLoader();
    m_loader = std::make_unique<PostgresPickerLoader>(m_server, m_port, m_user, m_password,
                                                      PostgresPickerLoader::conversionKinds());
    if (m_loader->Create() != wxTHREAD_NO_ERROR || m_loader->Run() != wxTHREAD_NO_ERROR)
        m_loader.reset();
    // A timer still running from an earlier listing carries on and polls the new loader. Otherwise
    // one tick is made by hand, so the waiting text shows at once and not after 750 ms.
    if (!m_timer.IsRunning())
    {
        wxTimerEvent tick(m_timer);
        tmrRefresh(tick);
        m_timer.Start(750);
    }
}

int vnDatabaseList::kindBit(const wxString& label)
{
    if (label == "VN4")
        return KIND_VN4;
    if (label == "VN3")
        return KIND_VN3;
    if (label == "VN2")
        return KIND_VN2;
    if (label == "HM1")
        return KIND_HM1;
    if (label == "HM2")
        return KIND_HM2;
    if (label == "H2N")
        return KIND_H2N;
    return 0;
}

// The mask is compared as a whole, so a list for two kinds, such as KIND_HM1 | KIND_HM2 = 48, gets
// the general text.
wxString vnDatabaseList::emptyText(int databaseTypes)
{
    switch (databaseTypes)
    {
    case KIND_VN4: return "No Velvane 4 databases found";
    case KIND_VN3: return "No Velvane 3 databases found";
    case KIND_VN2: return "No Velvane v2 databases found";
    case KIND_HM1: return "No Holdem Manager 1 databases found";
    case KIND_HM2: return "No Holdem Manager 2 databases found";
    case KIND_H2N: return "No Hand2Note databases found";
    default: return "No databases found";
    }
}

void vnDatabaseList::tmrRefresh(wxTimerEvent&)
{
    if (!m_loader || !m_loader->finished)
    {
        // The count wraps from 3 to 0, so the text shows one, two and three dots, then none.
        g_animation = (g_animation + 1) % 4;
        m_report->setEmptyText("{CLR:999999}Loading" + wxString('.', static_cast<size_t>(g_animation)));
        m_report->Refresh();
        return;
    }
    m_timer.Stop();
    // The thread may still be on its way out when the flag is seen; joining it here makes its
    // lists safe to read and the object free to delete.
    m_loader->Wait();
    if (!m_loader->error.empty())
    {
        m_report->setEmptyText("{CLR:990000}" + m_loader->error);
    }
    else
    {
        m_report->clear();
        int added = 0;
        for (size_t i = 0; i < m_loader->names.size(); ++i)
        {
            // A label that kindBit() does not know gives 0, so its database is left out under
            // every mask.
            if ((kindBit(m_loader->kinds[i]) & m_databaseTypes) == 0)
                continue;
            // Row ids count only the databases kept: if entries 0 and 2 of the loader pass the
            // filter, their rows are 0 and 1.
            const int id = added++;
            m_report->addRow(id);
            m_report->setData(id, 0, m_loader->kinds[i]);
            m_report->setData(id, 1, m_loader->names[i]);
            m_report->setData(id, 2, m_loader->descriptions[i]);
        }
        if (added == 0)
            m_report->setEmptyText(emptyText(m_databaseTypes));
    }
    m_report->recalcSize();
    m_report->Refresh();
    // Dropped before the signal, so isLoading() is already false in the handlers and one of them
    // can call connect() again.
    m_loader.reset();
    loaded.emit();
}

void vnDatabaseList::winClose(wxCloseEvent& event)
{
    m_timer.Stop();
    stopLoader();
    event.Skip();
}

int vnDatabaseList::getExistingDatabaseTypes(const wxString& server, int port, const wxString& user,
                                             const wxString& password)
{
    PostgresPickerLoader loader(server, port, user, password, PostgresPickerLoader::conversionKinds());
    if (loader.Create() != wxTHREAD_NO_ERROR || loader.Run() != wxTHREAD_NO_ERROR)
        return 0;
    loader.Wait();
    if (!loader.error.empty())
        return 0;
    // Several databases of one kind set the same bit: two HM1 and one VN4 give 16 | 2 = 18.
    int mask = 0;
    for (const wxString& kind : loader.kinds)
        mask |= kindBit(kind);
    return mask;
}
