// The currency manager's life and its definitions: start-up, the currencies of
// "Currencies.cfg" with their built-in fallback, the global currency of each database and
// the end of the run.
#include "Database/Lookups/CurrencyManager.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/filefn.h>

#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"

CurrencyManager CurrencyManager::m_inst;

namespace
{
const char* const kComponent = "CurrencyManager";

CurrencyManager::currency_info definition(const wxString& code, const wxString& symbol, int64_t grouping)
{
    CurrencyManager::currency_info info;
    info.currency = code;
    info.symbol = symbol;
    info.decimal = ".";
    info.thousands = ",";
    info.grouping = grouping;
    info.sign_posn = 1;
    info.curr_spacing = 0;
    info.sign_precedes = true;
    return info;
}

void appendBuiltIns(Array<CurrencyManager::currency_info>& list)
{
    list.add(definition("USD", "$", 3));
    list.add(definition("EUR", CurrencyManager::sm_eur, 3));
    list.add(definition("GBP", CurrencyManager::sm_gbp, 3));
    list.add(definition("INR", CurrencyManager::sm_inr, 2));
    list.add(definition("CNY", CurrencyManager::sm_cny, 3));
}

void appendPseudoCurrencies(Array<CurrencyManager::currency_info>& list)
{
    list.add(definition("PLY", "P", 3));
    list.add(definition("XSC", "SC", 3));
}

// An integer entry: decimal digits only, anything else counts as missing.
int64_t readInteger(wxFileConfig& config, const wxString& key)
{
    wxString text;
    if (!config.Read(key, &text))
        return 0;
    text.Trim(true).Trim(false);
    long long value = 0;
    if (text.empty() || !text.ToLongLong(&value))
        return 0;
    return value;
}
} // namespace

// US dollars from the start: the import asks for rates against the global currency even
// where (tests) no start-up ran.
CurrencyManager::CurrencyManager()
    : m_globalSymbol("$")
{
    setGlobalCode("USD");
}

void CurrencyManager::setGlobalCode(const wxString& code)
{
    m_globalCurrency = code;
    // Only a few codes are ever global: each is kept once for the whole run.
    for (const wxString& kept : m_globalCodes)
    {
        if (kept == code)
        {
            m_globalShared.store(&kept, std::memory_order_release);
            return;
        }
    }
    m_globalCodes.push_back(code);
    m_globalShared.store(&m_globalCodes.back(), std::memory_order_release);
}

CurrencyManager::~CurrencyManager()
{
    m_slots.disconnectAll();
}

void CurrencyManager::init()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    sm_cny = wxString::FromUTF8("\xC2\xA5");
    sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    sm_gbp = wxString::FromUTF8("\xC2\xA3");
    sm_inr = wxString::FromUTF8("\xE2\x82\xB9");
    sm_sek = wxString::FromUTF8("kr");
    sm_tug = wxString::FromUTF8("\xE2\x82\xAE");

    setGlobalCode("USD");
    m_globalSymbol = "$";
    loadCurrencyInfo();
    loadRateInfo();

    // Written by earlier versions; its rates were never carried over.
    const wxString oldRates = Options::getConfigDirectory() + vnxPathSeparator + "Rates.dat";
    if (wxFileExists(oldRates))
        wxRemoveFile(oldRates);

    // A second start (tests) must not follow the activations twice.
    m_slots.disconnectAll();
    Signal_2<wxString const&, wxString const&>& changed = ConnectionManager::inst()->databaseChanged();
    m_slots.addSlot(changed.connect(new Slot_2_MemFunc<CurrencyManager, wxString const&, wxString const&>(
        &changed, this, &CurrencyManager::databaseChanged)));
    m_initialized = true;
}

void CurrencyManager::loadCurrencyInfo()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const wxString path = Options::getConfigDirectory() + vnxPathSeparator + "Currencies.cfg";

    // A fresh list: readers that still hold the former one keep it whole.
    Array<currency_info> list;
    if (wxFileExists(path))
    {
        wxLogNull quiet; // an unreadable file reads as empty
        wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        for (int n = 1;; ++n)
        {
            const wxString prefix = wxString::Format("/Currencies/Currency%d.", n);
            currency_info info;
            if (!config.Read(prefix + "currency", &info.currency) || info.currency.empty())
                break;
            config.Read(prefix + "symbol", &info.symbol);
            config.Read(prefix + "decimal", &info.decimal);
            config.Read(prefix + "thousands", &info.thousands);
            info.grouping = readInteger(config, prefix + "grouping");
            info.sign_posn = readInteger(config, prefix + "sign_posn");
            info.curr_spacing = readInteger(config, prefix + "curr_spacing");
            info.sign_precedes = readInteger(config, prefix + "sign_precedes") != 0;
            list.add(info);
        }
    }
    if (list.isEmpty())
        appendBuiltIns(list);
    appendPseudoCurrencies(list);
    m_currencies = list;
}

Array<CurrencyManager::currency_info> CurrencyManager::definitions()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_inst.m_mutex);
        if (!m_inst.m_currencies.isEmpty())
            return m_inst.m_currencies;
    }
    // Before start-up (parsers run by tests): the built-ins with the signs as they stand.
    Array<currency_info> list;
    appendBuiltIns(list);
    appendPseudoCurrencies(list);
    return list;
}

void CurrencyManager::databaseChanged(const wxString& database, const wxString& serverDatabase)
{
    (void)serverDatabase;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const wxString code =
        ConnectionManager::inst()->getSetting(database, "global_currency", GeneralOptions::defaultGlobalCurrency());
    if (!getCurrencyFromCurrency(code).empty())
    {
        setGlobalCode(code);
        m_globalSymbol = getSymbol(code);
    }
    else
    {
        setGlobalCode("USD");
        m_globalSymbol = "$";
    }
    if (shouldUpdate())
        updateRates();
    logMessage(kComponent, "Database Global Currency: " + m_globalCurrency);
}

void CurrencyManager::shutdown()
{
    if (!m_initialized)
        return;
    m_slots.disconnectAll();
    saveRateInfo();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_initialized = false;
}

Array<wxString> CurrencyManager::getCurrencyList()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Array<currency_info> list = definitions();
    Array<wxString> codes;
    for (int i = 0; i < list.getCount(); ++i)
    {
        const wxString& code = list[i].currency;
        if (!code.empty() && code != "PLY" && code != "XSC")
            codes.add(code);
    }
    return codes;
}

// Database activations on other threads change the global currency: its lock-free copy
// is a text that is never changed once published (see setGlobalCode).
wxString CurrencyManager::getGlobalCurrency() const
{
    return *m_globalShared.load(std::memory_order_acquire);
}

// The symbol is written by the same activations: a copy taken while it is assigned would
// read a text being freed, so the lock is taken here.

wxString CurrencyManager::getGlobalCurrencySymbol() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_globalSymbol;
}

void CurrencyManager::setGlobalCurrency(const wxString& code)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (getCurrencyFromCurrency(code).empty())
        return;
    ConnectionManager* connections = ConnectionManager::inst();
    connections->setSetting(connections->getActiveDatabase(), "global_currency", code);
    setGlobalCode(code);
    m_globalSymbol = getSymbol(code);
    updateRates();
}
