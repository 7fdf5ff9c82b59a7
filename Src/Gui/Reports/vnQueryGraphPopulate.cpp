#include "Gui/Reports/vnQueryGraph.h"

#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Database/Connection.h"
#include "Database/Query/Query.h"

namespace
{
const char* const kComponent = "vnQueryGraph";
const char* const kNoResultSet = "Query does not have a result set.";

// An error text of a population thread, set on the GUI thread.
class vnQueryGraphError : public GuiThreadExecutor
{
public:
    vnQueryGraphError(vnQueryCtrlBase* control, const wxString& text)
        : m_control(control)
        , m_text(text)
    {
    }
    void execute() override
    {
        if (vnQueryCtrlBase::isAlive(m_control))
            m_control->setEmptyTextError(m_text);
    }

private:
    vnQueryCtrlBase* m_control;
    wxString m_text;
};

void showError(vnQueryCtrlBase* control, const wxString& text)
{
    if (wxThread::IsMain())
        control->setEmptyTextError(text);
    else
        (new vnQueryGraphError(control, text))->ready();
}

// "1,234"
wxString pointLabel(int number)
{
    wxString digits = wxString::Format("%d", number);
    wxString out;
    const int n = static_cast<int>(digits.length());
    for (int i = 0; i < n; ++i)
    {
        if (i > 0 && (n - i) % 3 == 0)
            out += ",";
        out += digits[i];
    }
    return out;
}
} // namespace

void vnQueryGraph::prePopulate()
{
    graph->clear();
    graph->setPopulating(true);
    data.release();
    loadConfig();
}

void vnQueryGraph::postPopulate()
{
    Freeze();
    graph->setPopulating(false);
    if (data && showData)
    {
        for (int a = 0; a < yAxes.getCount(); ++a)
        {
            const yaxis_info& axis = yAxes[a];
            graph->setYAxis(axis.title, axisFormatName(axis.format), axis.min, axis.max, a, axis.visible);
        }
        if (getQueries().getCount() < 2)
            graph->showInfo(false);
        if (!yAxes.isEmpty() && yAxes[0].visible)
            graph->setGraphData(data);
    }
    Thaw();
}

void vnQueryGraph::populate(Array<SmartPointer<Query>> queries)
{
    populateSlow(queries);
}

void vnQueryGraph::populateSlow(Array<SmartPointer<Query>>)
{
}
