// The global currency of the active database: read from its "global_currency" setting
// whenever a database becomes active, and written back when the user picks another one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Database/ConnectionManager.h"
#include "Database/DataMaintenance.h"
#include "Database/LogCapture.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Support/PgFixture.h"

namespace
{
// Ties the currency manager to a real PostgreSQL database. SetUp builds the few tables that
// activation reads and registers the database as "Main"; a test stores the setting, activates the
// database and compares what the manager reports with what the table holds. Options, connections,
// the load hook and the manager belong to the whole process, which is why TearDown resets the
// manager, the connections and the hook.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

ConnectionManager& connections()
{
    return *ConnectionManager::inst();
}
} // namespace

class PgCurrencyGlobal : public PgFixture
{
protected:
    void SetUp() override
    {
        PgFixture::SetUp();
        // A skip or fatal failure in the base SetUp leaves just that function, so it has to be
        // checked here. Returning early keeps m_log null, which tells TearDown that there is
        // nothing to undo.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_log = std::make_unique<LogCapture>();
        // Keeps PostgreSQL from sending a notice about the objects that the cascading drop takes
        // along.
        exec("SET client_min_messages = warning");
        // Empties the whole public schema, so the fixture must point to a database kept for tests.
        exec("DROP SCHEMA public CASCADE");
        exec("CREATE SCHEMA public");
        // What activation reads of a tracker database.
        exec("CREATE TABLE settings (setting_name character varying(255) NOT NULL, setting_value text)");
        exec("CREATE TABLE lookup_sites (id_site integer PRIMARY KEY, site_abbrev character varying(10) NOT NULL, "
             "site_name character varying(64) NOT NULL)");
        exec("INSERT INTO settings VALUES ('dbversion-vn4', '400030')");

        DatabaseOptions::name(0, "Main");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, wxString::FromUTF8(PgFixture::databaseName()));
        DatabaseOptions::postgresServer(0, wxString::FromUTF8(PgFixture::host()));
        DatabaseOptions::postgresPort(0, PgFixture::port());
        DatabaseOptions::postgresUser(0, wxString::FromUTF8(PgFixture::user()));
        DatabaseOptions::postgresPassword(0, wxString::FromUTF8(PgFixture::password()));
        // The schema has no tables for the lookup caches, so their load is replaced by a function
        // that does nothing. The previous one is kept for TearDown.
        m_previousLoad = DataMaintenanceHooks::setLoadLookups([](SmartPointer<Connection>) {});
        // As the splash worker does before any database is made active.
        CurrencyManager::m_inst.init();
    }

    void TearDown() override
    {
        if (m_log)
        {
            // Stops the manager before its connections are cleared.
            CurrencyManager::m_inst.shutdown();
            DataMaintenanceHooks::setLoadLookups(m_previousLoad);
            connections().clearConnections(true);
            connections().setActiveDatabaseName(wxString());
            // The next users find the manager as a fresh start leaves it.
            CurrencyManager::m_inst.init();
            CurrencyManager::m_inst.shutdown();
            m_log.reset();
        }
        PgFixture::TearDown();
    }

    // Deletes before inserting, so one row remains at most; an empty value leaves the setting out
    // altogether.
    void storeSetting(const std::string& value)
    {
        exec("DELETE FROM settings WHERE setting_name = 'global_currency'");
        if (!value.empty())
            exec("INSERT INTO settings VALUES ('global_currency', '" + value + "')");
    }

    // A failed activation is reported with its error text, but the ASSERT ends just this helper
    // and the test goes on.
    void activate()
    {
        wxString error;
        ASSERT_TRUE(connections().setActiveDatabase("Main", error, true)) << utf8(error);
    }

    // Asks the table itself, so it shows what was really written and not what the manager
    // remembers.
    std::string stored()
    {
        return scalar("SELECT setting_value FROM settings WHERE setting_name = 'global_currency'");
    }

    std::unique_ptr<LogCapture> m_log;
    DataMaintenanceHooks::LoadLookupsFn m_previousLoad;
};

TEST_F(PgCurrencyGlobal, ActivationReadsTheDatabasesGlobalCurrency)
{
    // The order of the rows counts: the unknown code follows EUR and the missing setting follows
    // GBP, so USD in those rows shows that activation falls back to the default rather than
    // keeping the previous currency.
    const struct
    {
        const char* stored; // "" = no setting
        const char* code;
        const char* symbol;
    } cases[] = {
        {"EUR", "EUR", "€"},
        {"ZZZ", "USD", "$"}, // not a defined currency
        {"GBP", "GBP", "£"},
        {"", "USD", "$"},    // the general default
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        storeSetting(c.stored);
        activate();
        EXPECT_EQ(utf8(CurrencyManager::m_inst.getGlobalCurrency()), c.code);
        EXPECT_EQ(utf8(CurrencyManager::m_inst.getGlobalCurrencySymbol()), c.symbol);
        const std::vector<std::string> lines = m_log->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "[CurrencyManager] Database Global Currency: " + std::string(c.code)),
                  lines.end());
    }
}

// Here an unknown code keeps the current currency, whereas on activation it falls back to the
// default. Codes match in case, so "gbp" is refused like "QQQ", and neither reaches the table.
TEST_F(PgCurrencyGlobal, SetGlobalCurrencyStoresKnownCodesOnly)
{
    storeSetting("EUR");
    activate();
    CurrencyManager::m_inst.setGlobalCurrency("GBP");
    EXPECT_EQ(utf8(CurrencyManager::m_inst.getGlobalCurrency()), "GBP");
    EXPECT_EQ(stored(), "GBP");

    CurrencyManager::m_inst.setGlobalCurrency("QQQ");
    CurrencyManager::m_inst.setGlobalCurrency("gbp");
    EXPECT_EQ(utf8(CurrencyManager::m_inst.getGlobalCurrency()), "GBP");
    EXPECT_EQ(utf8(CurrencyManager::m_inst.getGlobalCurrencySymbol()), "£");
    EXPECT_EQ(stored(), "GBP");

    // Rates are asked against the global currency.
    CurrencyManager::rate_info rate;
    rate.date = wxDateTime(15, wxDateTime::May, 2024, 12, 0);
    rate.from = "EUR";
    rate.to = "GBP";
    rate.rate = 0.86;
    CurrencyManager::m_inst.rateAdd(rate);
    // The rate leads from EUR to GBP, so it is found just because GBP is the global currency now.
    // USD has no rate to GBP on that day.
    EXPECT_TRUE(CurrencyManager::m_inst.hasRate(rate.date, "EUR"));
    EXPECT_DOUBLE_EQ(CurrencyManager::m_inst.getRate(rate.date, "EUR"), 0.86);
    EXPECT_FALSE(CurrencyManager::m_inst.hasRate(rate.date, "USD"));
}
