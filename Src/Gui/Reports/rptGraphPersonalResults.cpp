/*
 * Connects one graph query to an options panel and turns their signals into reloads, a hand lookup
 * or margin text. createReports must run before createOptionsControl, which uses m_graph to
 * connect the click and zoom signals. Option, player and refresh events all funnel into
 * graphOptionsChanged, which passes the graph to the panel's loadGraph; the panel decides what is
 * drawn. The connections are kept in m_slots for as long as the report lives.
 */
#include "Gui/Reports/rptGraphPersonalResults.h"

#include <wx/checkbox.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Players/Player.h"
#include "Gui/Reports/cbiReportOptions.h"
#include "Gui/Reports/rptGraphPersonalResultsOptions.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/vnQueryReportHands.h"

namespace
{
const char* const kComponent = "rptGraphPersonalResults";
} // namespace

rptGraphPersonalResults::rptGraphPersonalResults(wxWindow* parent, int id, const wxString& section)
    : rptReportBase(parent, id, "GraphGameStats-" + section)
    , m_section(section)
{
}

// The player signal belongs to the object behind Player::inst(), not to this report, so its slot
// must be cut here or a later player change would call a destroyed report.
rptGraphPersonalResults::~rptGraphPersonalResults() { m_slots.disconnectAll(); }

void rptGraphPersonalResults::createReports()
{
    m_graph = new vnQueryGraph(this, -1, "GRP-PersonalResults-" + m_section, m_section, true);
    addQuery(m_graph);
    wxString error;
    m_graph->load(Array<wxString>(), error, false, false);
    setPanelSizerAndControl(this, m_graph, 0);
}

wxPanel* rptGraphPersonalResults::createOptionsControl(cbiReportOptions* item)
{
    m_options = new rptGraphPersonalResultsOptions(item, getReportName(), m_section);
    m_slots.addSlot(m_options->sigChanged.connect(new SlotT_MemFunc<rptGraphPersonalResults, bool, bool>(
        &m_options->sigChanged, this, &rptGraphPersonalResults::graphOptionsChanged)));
    m_slots.addSlot(Player::inst()->sigChanged.connect(new SlotT_MemFunc<rptGraphPersonalResults>(
        &Player::inst()->sigChanged, this, &rptGraphPersonalResults::graphPlayerChanged)));
    // The value of this column at the clicked point is what graphClick looks up as id_hand.
    Signal_1<vnGraphCtrl::click_info&>& click = m_graph->setGraphClickSignal("_IdHand");
    m_slots.addSlot(click.connect(new SlotT_MemFunc<rptGraphPersonalResults, vnGraphCtrl::click_info&>(
        &click, this, &rptGraphPersonalResults::graphClick)));
    Signal_1<vnGraphCtrl::zoom_info&>& zoom = m_graph->setGraphZoomSignal();
    m_slots.addSlot(zoom.connect(new SlotT_MemFunc<rptGraphPersonalResults, vnGraphCtrl::zoom_info&>(
        &zoom, this, &rptGraphPersonalResults::graphZoomHands)));
    // The panel's constructor restores the saved choices but emits nothing, so the first load has
    // to be started here.
    graphOptionsChanged(false, true);
    return m_options;
}

void rptGraphPersonalResults::graphOptionsChanged(bool unzoom, bool reload)
{
    if (!m_options || !m_graph)
        return;
    wxBusyCursor busy;
    if (m_graph->getGraph())
        m_graph->getGraph()->showInfo(m_options->getInfoBox()->GetValue() && m_options->getInfoBox()->IsEnabled());
    // Must precede loadGraph, so that the rebuilt graph starts without the old range.
    if (unzoom)
        m_graph->unzoom(false);
    m_options->loadGraph(m_graph, reload);
}

// A range picked among one player's points does not fit another's, so the zoom is dropped.
void rptGraphPersonalResults::graphPlayerChanged() { graphOptionsChanged(true, true); }

void rptGraphPersonalResults::processRefresh()
{
    if (m_options)
        graphOptionsChanged(false, true);
    if (m_graph && m_graph->getGraph())
    {
        // The reload above keeps the zoom, so the margin text is written again from the graph's
        // current range.
        vnGraphCtrl::zoom_info zoom = m_graph->getGraph()->getZoomInfo();
        graphZoomHands(zoom);
    }
}

void rptGraphPersonalResults::graphClick(vnGraphCtrl::click_info& info)
{
    wxBusyCursor busy;
    if (info.id == -1)
    {
        logMessage(kComponent, "graphClick: Invalid ID");
        return;
    }
    const bool tourney = m_options ? m_options->isTournament() : m_section == "Tournament";
    const wxString prefix = tourney ? "tourney" : "cash";
    ConnectionManager* manager = ConnectionManager::inst();
    wxString error;
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "", true);
    if (!connection)
        return;
    // The prefix picks the table: id 42 in a tournament report reads from tourney_hand_summary
    // where id_hand is '42'.
    const wxString sql = "SELECT hand_no, id_site FROM " + prefix + "_hand_summary WHERE id_hand='" +
                         wxString::Format("%d", static_cast<int>(info.id)) + "';";
    logMessage(kComponent, "graphClick: " + sql);
    SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
    if (!result)
        return;
    vnHandSelection hands;
    // One row is read at most, and the three lists grow together so that one index describes one
    // hand.
    if (result->next())
    {
        hands.handNumbers.add(result->getString(0));
        hands.siteIds.add(result->getInt(1));
        hands.kinds.add(prefix);
    }
    // Result and connection are let go before the replayer starts, so this method does not hold
    // them while it runs.
    result.release();
    connection.release();
    const auto& replayer = vnQueryReportHands::hooks().replayer;
    if (!replayer)
    {
        logMessage(kComponent, "graphClick: the hand replayer is not available");
        return;
    }
    replayer(hands, tourney, Array<wxString>());
}

void rptGraphPersonalResults::graphZoomHands(vnGraphCtrl::zoom_info& info)
{
    if (!m_graph || !m_graph->getGraph())
        return;
    // An index of -1 means that no range is selected; the empty text also removes the Unzoom link.
    if (info.indexBegin == -1 || info.indexEnd == -1)
    {
        m_graph->getGraph()->setLowerMarginText("");
        return;
    }
    if (!info.dateBegin.IsValid() || !info.dateEnd.IsValid())
        return;
    // The dates hold UTC clock times: 18:00 is shown as 20:00 on a machine two hours ahead of UTC.
    const wxDateTime start = info.dateBegin.FromTimezone(wxDateTime::UTC);
    const wxDateTime end = info.dateEnd.FromTimezone(wxDateTime::UTC);
    m_graph->getGraph()->setLowerMarginText(
        wxString::Format("Graph Zoom Filter %s - %s  <a href='Unzoom'>Unzoom</a><br>",
                         start.Format("%c", wxDateTime::Local), end.Format("%c", wxDateTime::Local)));
}
