/*
 * Lists statistics as rows of a link and a range bar and reports clicks on either together with
 * the current value. setStats stores the list, and createQuery builds the rows and a matching
 * report from it, so it must follow each setStats: m_stats, m_bars and m_results are all addressed
 * by the same row index. populate reads the numbers, postPopulate hands them to the bars, and
 * valueOf decides for both the bars and the click handlers whether a number counts or -1 is given
 * instead.
 */
#include "Gui/Reports/vnQueryLeaks.h"

#include <wx/hyperlink.h>

#include "Database/Query/Query.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnStatRangeBar.h"
#include "Gui/Reports/vnQueryGraphBase.h"

namespace
{
const char* const kSection = "Cash Player";
const int kRowHeight = 30;
const int kWidth = 375;
const int kBarX = 125;
} // namespace

wxBEGIN_EVENT_TABLE(vnQueryLeaks, vnQueryCtrlBase)
    EVT_HYPERLINK(vnQueryLeaks::ID_LINK, vnQueryLeaks::hlStatClicked)
wxEND_EVENT_TABLE()

vnQueryLeaks::vnQueryLeaks(wxWindow* parent, int id)
    : vnQueryCtrlBase(parent, id, "Query-Leaks")
{
    SetWindowVariant(wxWINDOW_VARIANT_SMALL);
    setMainControl(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE));
    clearOnPlayerChange(true);
}

vnQueryLeaks::~vnQueryLeaks()
{
    beingDestroyed();
}

void vnQueryLeaks::setStats(const Array<wxString>& stats, const Array<wxString>& descriptions,
                            const Array<ranges_info>& ranges)
{
    m_stats = Array<wxString>();
    m_descriptions = Array<wxString>();
    m_ranges = Array<ranges_info>();
    for (const wxString& stat : stats)
        m_stats.add(stat);
    for (const wxString& description : descriptions)
        m_descriptions.add(description);
    for (const ranges_info& range : ranges)
        m_ranges.add(range);
}

void vnQueryLeaks::createQuery()
{
    // The slots are tied to signals inside the bars, so they are disconnected while the bars still
    // exist. DestroyChildren also deletes the panel that was the main control, and the pointer
    // arrays are emptied because they would otherwise refer to deleted windows.
    m_slots.disconnectAll();
    DestroyChildren();
    m_links = Array<vnHyperlinkCtrl*>();
    m_bars = Array<vnStatRangeBar*>();

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    const int n = m_stats.getCount();
    for (int i = 0; i < n; ++i)
    {
        const int y = kRowHeight * i;
        // The statistic's name serves as the link's URL, which is how hlStatClicked tells the rows
        // apart although all links share one id. A row without a description shows that name as
        // its label.
        auto* link = new vnHyperlinkCtrl(panel, ID_LINK, i < m_descriptions.getCount() ? m_descriptions[i] : m_stats[i],
                                         m_stats[i]);
        auto* bar = new vnStatRangeBar(panel, wxID_ANY);
        m_slots.addSlot(bar->signalClickedBar.connect(
            new Slot_1_MemFunc<vnQueryLeaks, vnStatRangeBar*>(&bar->signalClickedBar, this, &vnQueryLeaks::srbClicked)));
        // Links of the leak groups read as plain labels.
        link->setUnderline(false);
        link->SetNormalColour(GetForegroundColour());
        link->SetVisitedColour(GetForegroundColour());
        // Fewer ranges than statistics is allowed; the remaining bars are left with the ranges
        // they were created with.
        if (i < m_ranges.getCount())
        {
            const ranges_info& range = m_ranges[i];
            bar->setValueRange(range.m_rangeLow, range.m_rangeHigh);
            bar->setIdealValueRange(range.m_idealLow, range.m_idealHigh);
            bar->setQuestionableValueRange(range.m_questionableLow, range.m_questionableHigh);
        }
        m_links.add(link);
        m_bars.add(bar);
        link->Move(0, y + 2);
        bar->Move(kBarX, y);
    }
    // The last row is 6 pixels shorter, so 3 rows give 84; an empty list gives 0 instead of -6.
    const wxSize size(kWidth, n > 0 ? kRowHeight * n - 6 : 0);
    panel->SetMinSize(size);
    panel->SetSize(size);
    SetSize(size);
    SetMinSize(size);
    setMainControl(panel);

    m_reportName = vnQueryGraphBase::temporaryName("vnQueryLeaks", this);
    Array<wxString> columns;
    for (const wxString& stat : m_stats)
        columns.add(stat);
    // The hand count goes last, behind the statistics, because populate looks for it in the final
    // column.
    columns.add("Hands");
    StatManager* manager = StatManager::inst();
    manager->remReport(kSection, m_reportName);
    manager->addReport(kSection, m_reportName, wxString(), columns, Array<wxString>(), true,
                       Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(), false,
                       true, 0, 0);
    const wxString queryName = wxString(kSection) + "/" + m_reportName;
    QueryManager::inst()->clearQuery(queryName);
    wxString error;
    setQuery(queryName, error, false);
}

void vnQueryLeaks::resetControl(bool)
{
    for (vnStatRangeBar* bar : m_bars)
        bar->setActualValue(-1);
    m_results = Array<double>();
}

// Works on local copies and stores them at the end, so a cancelled run leaves the earlier results
// and hand count as they were.
void vnQueryLeaks::populate(Array<SmartPointer<Query>> queries)
{
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        setEmptyTextError("Query does not have a result set.");
        return;
    }
    Query& query = *queries[0];
    const int k = query.getDisplayColCount();
    const int n = m_stats.getCount();
    Array<double> values;
    values.allocate(n, n);
    int hands = -1;
    while (query.next())
    {
        if (shouldCancelPopulate())
        {
            query.reset();
            return;
        }
        for (int j = 0; j < n && j < k; ++j)
            values[j] = query.getDouble(j);
        // With 4 statistics the report has 5 columns and the count is in column 4. If there is no
        // column beyond the statistics, the count becomes -1 and valueOf then rejects the whole
        // row.
        hands = k > n ? query.getInt(k - 1) : -1;
    }
    m_handCount = hands;
    m_results = values;
}

// Gives -1 when no hands were counted, when the index is out of range, or after resetControl has
// emptied the results.
double vnQueryLeaks::valueOf(int index) const
{
    if (m_handCount > 0 && index >= 0 && index < m_results.getCount())
        return m_results[index];
    return -1;
}

void vnQueryLeaks::postPopulate()
{
    Freeze();
    for (int i = 0; i < m_bars.getCount(); ++i)
    {
        m_bars[i]->setActualValue(valueOf(i));
        m_bars[i]->Refresh();
    }
    Thaw();
}

// Finds the row by the bar's address, so rows with the same statistic stay distinct.
void vnQueryLeaks::srbClicked(vnStatRangeBar* bar)
{
    for (int i = 0; i < m_bars.getCount(); ++i)
        if (m_bars[i] == bar)
        {
            m_signalStatClicked.emit(this, m_stats[i], valueOf(i));
            return;
        }
}

void vnQueryLeaks::hlStatClicked(wxHyperlinkEvent& event)
{
    const wxString url = event.GetURL();
    // The search is by name, so if a statistic is listed twice the value of its first row is
    // reported.
    for (int i = 0; i < m_stats.getCount(); ++i)
        if (m_stats[i] == url)
        {
            m_signalStatClicked.emit(this, url, valueOf(i));
            break;
        }
    // The link opens nothing else.
}
