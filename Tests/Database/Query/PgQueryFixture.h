#pragma once

// Queries run on a real database: the suite's database is the active database "Main" of
// the connection manager, the log goes to a temporary folder, and the table list that
// filter application reads comes from the shipped schema script.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/StringFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Database/Query/Query.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

// What a query keeps of its run, for the checks of the tests.
class QueryRunTestAccess
{
public:
    explicit QueryRunTestAccess(Query& query)
        : q(query)
    {
    }
    SmartPointer<Query::QueryThread> thread() const { return q.m_thread; }
    wxMutex& mutex() const { return q.m_mutex; }
    int32_t rowLimit() const { return q.m_rowLimit; }
    int32_t currentRow() const { return q.m_currentRow; }
    const wxString& pendingSql() const { return q.m_pendingSql; }
    Array<Query::display_info>& display() const { return q.m_displayColumns; }
    Array<Query::column_info>& columns() const { return q.m_columns; }
    Array<Query::column_info>& variables() const { return q.m_variables; }
    const Array<wxString>& parms() const { return q.m_parms; }
    const QueryFilter& filters() const { return q.m_filters; }
    QE_Predicate& predicate() const { return *q.m_predicate; }
    const wxString& sql() const { return q.m_sql; }
    const wxString& grouping() const { return q.m_grouping; }
    const Array<Query::group_info>& groups() const { return q.m_groups; }
    const Array<Query::column_info>& groupColumns() const { return q.m_groupColumns; }
    const Array<Query::column_info>& groupVariables() const { return q.m_groupVariables; }
    const Array<int>& sortColumns() const { return q.m_sortColumns; }
    const Array<bool>& sortAscending() const { return q.m_sortAscending; }
    bool summaryAverage() const { return q.m_summaryAverage; }
    const wxString& cacheSql() const { return q.m_cacheSql; }

private:
    Query& q;
};

namespace PgQuerySupport
{
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A definition of raw SQL with the given select columns ("name:type" pairs separated by
// blanks) and display columns (the XML of <column> elements).
inline wxString rawDefinition(const wxString& sql, const wxString& selects, const wxString& display,
                              const wxString& displayAttributes = wxString())
{
    wxString selectXml;
    for (const wxString& entry : wxTokenize(selects, " ", false))
        selectXml += "<select name='" + entry.BeforeFirst(':') + "' type='" + entry.AfterFirst(':') + "'/>";
    return "<query id='test' section='Cash Player'><sql><raw><![CDATA[" + sql + "]]></raw>" + selectXml +
           "</sql><display " + displayAttributes + ">" + display + "</display></query>";
}
} // namespace PgQuerySupport

using namespace PgQuerySupport;

class PgQueryFixture : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Background runs go to pool threads, which need the toolkit started.
        if (!wxAppConsole::GetInstance())
            wxInitialize();
        m_log = std::make_unique<LogCapture>();
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        DatabaseOptions::name(0, "Main");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(host()));
        DatabaseOptions::postgresPort(0, port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(password()));
        ConnectionManager::inst()->setActiveDatabaseName("Main");
    }
    void TearDown() override
    {
        if (m_log)
        {
            ConnectionManager::inst()->clearConnections(true);
            ConnectionManager::inst()->setActiveDatabaseName(wxString());
            Options::setAppDirectory(m_previousApp);
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    SmartPointer<Connection> connection()
    {
        wxString error;
        SmartPointer<Connection> c = ConnectionManager::inst()->getConnection("Main", error, false);
        EXPECT_TRUE(c) << utf8(error);
        return c;
    }

    // Polls a background run until it ends; false when it has not ended within the time.
    static bool collect(Query& query, wxString& error, int timeoutMs = 10000)
    {
        bool ok = false;
        const bool ended = TestSupport::eventually(
            [&]() {
                wxString e;
                if (!query.executeComplete(e))
                {
                    if (e.empty())
                        return false;
                    error = e;
                    return true;
                }
                error = e;
                ok = true;
                return true;
            },
            std::chrono::milliseconds(timeoutMs));
        return ended && ok;
    }

    bool logged(const std::string& component, const std::string& text) const { return m_log->has(component, text); }

    std::unique_ptr<LogCapture> m_log;
    wxString m_previousApp;
};
