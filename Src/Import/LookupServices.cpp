/*
 * Connects the hand builder, the import writer, the readers and the site registry to one lookup
 * manager and one currency manager. The hooks are functions without captured state: a layer calls
 * its hook, which passes the arguments on to the manager and hands back any result. Hook sets are
 * either built afresh, which drops what was installed before, or taken over from the installed set
 * and changed in part, which keeps the other entries. Nothing here takes a lock, so installation
 * has to be finished before imports use the hooks.
 */
#include "Import/LookupServices.h"

#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/GenericHandHistory.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Import/ImportManual.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace
{
// The hooks look the manager up through this function at each call, so installing them stores no
// reference to it.
LookupManager& lookups()
{
    return LookupManager::sm_inst;
}

// One function serves the tournament, session and PokerStars hooks, so all three request rates
// from the same currency manager.
void downloadRates(const wxDateTime& date, const wxString& currency)
{
    CurrencyManager::m_inst.downloadHistoricalRates(date, currency);
}

void addSite(int id, const wxString& abbreviation, const wxString& name, const wxString& displayName)
{
    lookups().addSite(id, abbreviation, name, displayName);
}

// Starts from a copy of the current services, so entries not assigned here survive when the whole
// set is written back.
void installBuilder()
{
    HandHistoryDatabase::Services services = HandHistoryDatabase::services();
    services.siteName = [](int siteId) { return lookups().getSiteName(siteId); };
    services.siteDisplayName = [](int siteId) { return lookups().getSiteDisplayName(siteId); };
    services.tableTypeDescFor = [](int tables, int seats, const wxString& speed, const wxString& flags) {
        return LookupManager::getTableTypeDesc(tables, seats, speed, flags);
    };
    services.tableTypeDesc = [](int tableTypeId) { return lookups().getTableTypeDesc(tableTypeId); };
    services.tableTypeId = [](const wxString& description) { return lookups().getTableType(description); };
    services.addTableType = [](const wxString& description, int tables, int seats, const wxString& speed,
                               const wxString& flags) {
        return lookups().addTableType(description, tables, seats, speed, flags);
    };
    services.tourneyTableTypeInfo = [](const wxString& description, int& tables, int& seats, wxString& speed,
                                       wxString& flags) {
        lookups().getTourneyTableTypeInfo(description, tables, seats, speed, flags);
    };
    HandHistoryDatabase::setServices(services);
}

// The limit hooks replace the earlier set as a whole. The tournament and session sets are swapped
// out for an empty set, changed and put back; between the two calls the empty set is in force, so
// no import may run meanwhile.
void installWriter()
{
    HandHistoryDatabaseImport::LookupHooks limits;
    limits.filterId = [](int gameClass, bool nl, bool pl, bool fr, bool sh, bool hu) {
        return LookupManager::getFilterId(gameClass, nl, pl, fr, sh, hu);
    };
    limits.setLimit = [](const HandHistoryDatabaseImport::limit_info& limit) {
        lookups().setLimit(limit.id, limit.name, limit.gameClass, limit.currency, limit.amt_sb, limit.amt_bb,
                           limit.flg_nlpl, limit.flg_lo, limit.flg_fr, limit.flg_sh, limit.flg_hu, limit.id_filter,
                           true);
    };
    // Unlike setLimit, this passes no currency on: a blind level is recorded by its amounts and
    // flags alone.
    limits.setBlind = [](const HandHistoryDatabaseImport::limit_info& blinds) {
        lookups().setBlind(blinds.id, blinds.name, blinds.gameClass, blinds.amt_sb, blinds.amt_bb, blinds.flg_nlpl,
                           blinds.flg_lo, blinds.flg_fr, blinds.flg_sh, blinds.flg_hu, blinds.id_filter, true);
    };
    HandHistoryDatabaseImport::setLookupHooks(limits);

    using Variables = HandHistoryDatabaseImport::DatabaseVariables;
    // The rate entries stay as installed: they fall back to the currency manager's store.
    Variables::TourneyHooks tourneys = Variables::setTourneyHooks(Variables::TourneyHooks());
    tourneys.tourneyType = [](const wxString& description) { return lookups().getTourneyType(description); };
    // The hook receives a const pointer; the local copy gives getTableType one it may modify, and
    // the lookup runs with the caller's connection.
    tourneys.tableType = [](const SmartPointer<Connection>& connection, const wxString& description) {
        SmartPointer<Connection> own = connection;
        return lookups().getTableType(own, description);
    };
    tourneys.tableTypeDesc = [](int id) { return lookups().getTableTypeDesc(id); };
    tourneys.tableTypeInfo = [](const wxString& description, int& tables, int& seats, wxString& speed,
                                wxString& flags) {
        lookups().getTourneyTableTypeInfo(description, tables, seats, speed, flags);
    };
    tourneys.tableTypeMatches = [](int tables, int seats, const wxString& speed, const wxString& flags) {
        return lookups().getAllTableTypeMatches(tables, seats, speed, flags);
    };
    tourneys.addTableType = [](const wxString& description, int tables, int seats, const wxString& speed,
                               const wxString& flags) {
        return lookups().addTableType(description, tables, seats, speed, flags);
    };
    // Only announces the buy-in to the listeners of m_buyinSeen; this hook itself stores nothing.
    tourneys.newBuyin = [](double amount, const wxString& symbol) { lookups().m_buyinSeen.emit(amount, symbol); };
    tourneys.downloadHistoricalRates = downloadRates;
    Variables::setTourneyHooks(tourneys);

    Variables::SessionRateHooks sessions = Variables::setSessionRateHooks(Variables::SessionRateHooks());
    sessions.downloadHistoricalRates = downloadRates;
    Variables::setSessionRateHooks(sessions);
}

// The generic reader gets a fresh set holding just this lookup, while the PokerStars rates are
// swapped out and back so that their other entries are kept.
void installReaders()
{
    GenericHandHistory::Lookups generic;
    generic.tourneyType = [](const wxString& description) { return lookups().getTourneyType(description); };
    GenericHandHistory::setLookups(generic);

    PokerStarsServices::ExchangeRates rates = PokerStarsServices::setExchangeRates(PokerStarsServices::ExchangeRates());
    rates.downloadHistoricalRates = downloadRates;
    PokerStarsServices::setExchangeRates(rates);
}

void installSites()
{
    // The hook goes in before the loop, so that a later registration reaches addSite by itself and
    // the loop has only the existing sites to handle.
    SiteInterfaceManager::setSiteAddedHook(addSite);
    SiteInterfaceManager& registry = SiteInterfaceManager::sm_inst;
    const Array<int> known = lookups().getSites();
    const int count = registry.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = registry.getInterface(i);
        if (!site)
            continue;
        bool listed = false;
        // With known ids 1 and 2 and registered sites 2 and 5, site 2 is found and skipped and
        // only 5 is added.
        for (const int id : known)
            listed = listed || id == site->getSiteID();
        if (!listed)
            addSite(site->getSiteID(), site->getSiteAbbr(), site->getSiteName(), site->getSiteDisplayName());
    }
}
} // namespace

void LookupServices::install()
{
    LookupManager::installHooks();
    installBuilder();
    installWriter();
    installReaders();
    installSites();
    // Assigned in place on the manual import's services, leaving their other entries alone. The
    // connection argument is ignored, as the description comes from the lookup manager.
    ImportManual::services().tableTypeDesc = [](const SmartPointer<Connection>&, int tableTypeId) {
        return lookups().getTableTypeDesc(tableTypeId);
    };
}
