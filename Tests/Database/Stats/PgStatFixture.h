/*
 * Builds a statistic catalogue whose expressions can be checked on a live server, and takes the
 * global state down again after each test. SetUp points the process-wide options and the
 * connection manager at the suite's database before it fills the catalogue with two sections and
 * two columns. TearDown undoes this only if SetUp got as far as creating the log capture. Derived
 * fixtures call this SetUp first and then test for a skip or failure themselves. The free
 * functions turn wx values into standard ones that the assertions can compare and print.
 */
#pragma once

// A catalogue checked against a real database: the suite's database holds the shipped
// schema and is the active database "Main" of the connection manager; the user folder
// and the log are a temporary folder's; the table list of the expressions comes from the
// shipped schema script.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Database/LogCapture.h"
#include "Database/PostgresConnection.h"
#include "Database/Stats/StatManager.h"
#include "Support/PgFixture.h"

namespace PgStatSupport
{
inline std::string utf8(const wxString& text)
{
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so its bytes are
    // copied into the string before it goes.
    return std::string(text.utf8_str().data());
}

inline bool ok(const SmartPointer<ResultSet>& result)
{
    return static_cast<bool>(result);
}

inline ConnectionManager& connections()
{
    return *ConnectionManager::inst();
}

inline Array<StatManager::st_section> sections()
{
    Array<StatManager::st_section> set;
    for (const char* name : {"Cash Player", "Tournament Player"})
    {
        StatManager::st_section section;
        section.m_name = name;
        section.m_name2 = name;
        set.add(section);
    }
    return set;
}

inline std::vector<std::string> names(const Array<wxString>& list)
{
    std::vector<std::string> out;
    for (const wxString& name : list)
        out.push_back(utf8(name));
    return out;
}
} // namespace PgStatSupport

using namespace PgStatSupport;

class PgStatFixture : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here. m_log is then still null, which tells TearDown that there is nothing to
        // undo.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_log = std::make_unique<LogCapture>();
        // The table list of the expressions comes from the shipped schema script.
        m_previousApp = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        loadShippedSchema();
        DatabaseOptions::name(0, "Main");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(host()));
        DatabaseOptions::postgresPort(0, port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(password()));
        connections().setActiveDatabaseName("Main");

        m_stats.installSets(sections(), sections(), sections());
        m_stats.addColumn("Cash Player", "cnt_hands", "count(cash_hand_summary.id_hand)", false, "", "", 3,
                          StatManager::FLAG_BUILTIN);
        // The true marks a grouping column: it goes into GROUP BY when it stands beside an
        // aggregate such as cnt_hands.
        m_stats.addColumn("Cash Player", "id_limit", "cash_hand_summary.id_limit", true, "", "", 3,
                          StatManager::FLAG_BUILTIN);
    }
    void TearDown() override
    {
        if (m_log)
        {
            connections().clearConnections(true);
            connections().setActiveDatabaseName(wxString());
            Options::setAppDirectory(m_previousApp);
            // The capture is released last, after the connections are cleared and the options put
            // back.
            m_log.reset();
        }
        PgFixture::TearDown();
    }
    bool logged(const std::string& line) const
    {
        // The whole line must match, prefix included; part of a line is not found.
        const std::vector<std::string> lines = m_log->lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::unique_ptr<LogCapture> m_log;
    wxString m_previousApp;
    StatManager m_stats{"Checks"};
};
