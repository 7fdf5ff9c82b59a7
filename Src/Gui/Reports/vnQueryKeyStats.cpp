/*
 * Fills a strip of named values from the control's first query. settingQueries builds the strip
 * and records the column names, populate collects one text and one number per column, and
 * postPopulate writes them to the strip by name. The three arrays share the display column index,
 * which is what ties a value to its statistic.
 */
#include "Gui/Reports/vnQueryKeyStats.h"

#include "Database/Query/Query.h"
#include "Database/Connection.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnKeyStats.h"

vnQueryKeyStats::vnQueryKeyStats(wxWindow* parent, int id, const wxString& name, const wxString& title)
    : vnQueryCtrlBase(parent, id, name)
{
    m_keyStats = new vnKeyStats(this, wxID_ANY, title);
    setMainControl(m_keyStats);
}

vnQueryKeyStats::~vnQueryKeyStats()
{
    beingDestroyed();
}

void vnQueryKeyStats::resetControl(bool keepStatistics)
{
    m_keyStats->clear();
    if (!keepStatistics)
        m_keyStats->reset();
}

void vnQueryKeyStats::settingQueries()
{
    SmartPointer<Query> query = getQuery();
    if (!query)
        return;
    m_statNames = Array<wxString>();
    m_keyStats->reset();
    const wxString section = query->getSection();
    for (int i = 0; i < query->getDisplayColCount(); ++i)
    {
        const wxString name = query->getDisplayColStatName(i);
        // Columns of zero width are recorded too, although they are not added to the strip;
        // skipping them would shift the names against the values.
        m_statNames.add(name);
        if (query->getDisplayColWidth(i) > 0)
            m_keyStats->addKeyStat(name, 0, wxString(), StatManager::inst()->getStatDesc(section, name),
                                   StatManager::inst()->getStatDetails(section, name), query->getDisplayColTitle(i));
    }
}

void vnQueryKeyStats::prePopulate()
{
    m_texts = Array<wxString>();
    m_values = Array<double>();
}

void vnQueryKeyStats::populate(Array<SmartPointer<Query>> queries)
{
    if (queries.isEmpty() || !queries[0] || !queries[0]->getResultSet())
    {
        (new vnQueryKeyStatsError(this, "Query does not have a result set."))->ready();
        return;
    }
    Query& query = *queries[0];
    const int rows = query.getRowCount();
    const int count = query.getDisplayColCount();
    Array<wxString> texts;
    Array<double> values;
    for (int i = 0; i < count; ++i)
    {
        texts.add(wxString());
        values.add(0.0);
    }
    // Each row overwrites the one before, so a single row leaves its own values; with no rows the
    // texts stay empty and the numbers 0.
    while (query.next())
    {
        if (shouldCancelPopulate())
        {
            query.reset();
            break;
        }
        for (int i = 0; i < count; ++i)
        {
            texts[i] = query.getFormatted(i, -1);
            values[i] = query.getDouble(i);
        }
    }
    // With several rows the summary replaces the last row's text, except in a string column whose
    // number is 0, which keeps that text.
    if (rows > 1)
        for (int i = 0; i < count; ++i)
            if (!(values[i] == 0 && query.getDisplayColType(i) == Query::VALTYPE_STRING))
                texts[i] = query.getFormattedSummary(i, -1);
    m_texts = texts;
    m_values = values;
}

void vnQueryKeyStats::postPopulate()
{
    Freeze();
    m_keyStats->clear();
    // After a failed population the arrays are still empty from prePopulate, so the counts differ
    // and the strip stays cleared.
    if (m_texts.getCount() == m_statNames.getCount())
        for (int i = 0; i < m_statNames.getCount(); ++i)
            m_keyStats->setKeyStatValue(m_statNames[i], m_values[i], m_texts[i]);
    Thaw();
}

vnQueryKeyStatsError::vnQueryKeyStatsError(vnQueryCtrlBase* control, const wxString& message)
    : m_control(control)
    , m_message(message)
{
}

void vnQueryKeyStatsError::execute()
{
    if (vnQueryCtrlBase::isAlive(m_control))
        m_control->setEmptyTextError(m_message);
}
