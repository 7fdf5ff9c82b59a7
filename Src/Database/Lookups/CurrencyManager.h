#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

#include <wx/buffer.h>
#include <wx/datetime.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"

struct SessionCurrencyInfo;

// The currency manager: which currencies the program handles, how each is written, the
// user's reporting (global) currency and the dated exchange rates learned so far. One
// instance, m_inst, lives for the whole process; the start-up worker calls init before
// the other services load and the application's exit calls shutdown.
//
// The lookups between codes, symbols and limit names are static so that the parsers reach
// them without the instance; they read the instance's definitions, and the built-in ones
// until init has loaded "Currencies.cfg". Every operation that touches the definitions,
// the global currency or the rates takes the manager's recursive lock; the money readers
// (CurrencyConversions.h) and the fixed-factor helpers take none.
class CurrencyManager
{
public:
    // One currency definition; the field names are the keys of "Currencies.cfg".
    struct currency_info
    {
        wxString currency; // the code, the record's identity ("USD")
        wxString symbol;   // the display symbol ("$"), may be empty
        wxString decimal;
        wxString thousands;
        int64_t grouping = 0;
        int64_t sign_posn = 0;
        int64_t curr_spacing = 0;
        bool sign_precedes = false;
    };

    // One dated rate: an amount in `from` times `rate` is the amount in `to`. Only the
    // local calendar day of `date` matters.
    struct rate_info
    {
        wxDateTime date;
        wxString from;
        wxString to;
        double rate = 0.0;
    };

    static CurrencyManager m_inst;

    // The currency signs, empty until init fills them (before any hand history is read):
    // "¥", "€", "£", "₹", "kr", "₮".
    static wxString sm_cny;
    static wxString sm_eur;
    static wxString sm_gbp;
    static wxString sm_inr;
    static wxString sm_sek;
    static wxString sm_tug;

    CurrencyManager();
    ~CurrencyManager();
    CurrencyManager(const CurrencyManager&) = delete;
    CurrencyManager& operator=(const CurrencyManager&) = delete;

    // ---- Life ---------------------------------------------------------------------------
    // Fills the signs, sets the global currency to US dollars, reads "Currencies.cfg" and
    // "RateInfo.dat" of the configuration folder, deletes the old "Rates.dat" and follows
    // the activations of databases. A second call reloads both files.
    void init();
    // Reads the definitions of "Currencies.cfg" (the built-ins when it gives none), then
    // the pseudo-currencies PLY and XSC.
    void loadCurrencyInfo();
    // The slot of the connection manager's active-database signal: the database's
    // "global_currency" (the general default when absent, US dollars when unknown).
    void databaseChanged(const wxString& database, const wxString& serverDatabase);
    // Stops following the databases and saves the rates; only after init, once.
    void shutdown();

    // ---- Codes, symbols and limit names -------------------------------------------------
    // Exact, case-sensitive comparisons over the definitions in load order, the first
    // match winning; an unknown input gives an empty text.

    // The code when a definition has it.
    static wxString getCurrencyFromCurrency(const wxString& code);
    // The definition's symbol, the code itself when that symbol is empty.
    static wxString getSymbol(const wxString& code);
    // "$" USD, "kr" SEK and "C$" CAD always; otherwise the first definition with that
    // symbol.
    static wxString getCurrencyFromSymbol(const wxString& symbol);
    // The characters before the first decimal digit, stripped at both ends ("$0.25/$0.50"
    // gives "$"; a name starting with a digit gives an empty text).
    static wxString getSymbolFromLimit(const wxString& limit);
    // The currency of that symbol, else the symbol read as a code ("USD 5/10").
    static wxString getCurrencyFromLimit(const wxString& limit);
    // Every defined code in load order but PLY, XSC and empty ones; duplicates stay.
    Array<wxString> getCurrencyList();

    // ---- The global currency -------------------------------------------------------------
    wxString getGlobalCurrency() const;
    wxString getGlobalCurrencySymbol() const;
    // A defined code becomes the global currency and the active database's
    // "global_currency"; an unknown code changes nothing.
    void setGlobalCurrency(const wxString& code);

    // ---- The exchange-rate store -----------------------------------------------------------
    // Stores a rate for its day and pair: true when new, false when it replaced the
    // stored one or was ignored (the same currency on both sides).
    bool rateAdd(const rate_info& rate);
    // The position of the day's rate for the pair, -1 when none is stored.
    int32_t rateIndex(const wxDateTime& date, const wxString& from, const wxString& to);
    // Whether a rate is known; the same currency, play money and an empty code always are,
    // StarsCoin goes through the US dollar.
    bool rateExists(const wxDateTime& date, const wxString& from, const wxString& to);
    bool rateExistsStarsCoin(const wxDateTime& date, const wxString& from, const wxString& to);
    // rateExists from the currency to the global currency.
    bool hasRate(const wxDateTime& date, const wxString& currency);
    // The rate: 1 for the same currency, 0 with play money, StarsCoin at 0.01 US dollar;
    // a missing stored rate is logged and gives -1 (0 when a code is empty).
    double getRate(const wxDateTime& date, const wxString& from, const wxString& to);
    // getRate from the currency to the global currency.
    double getRate(const wxDateTime& date, const wxString& currency);
    double getRateStarsCoin(const wxDateTime& date, const wxString& from, const wxString& to);
    // "RateInfo.dat" of the configuration folder. A save writes a file beside it and puts
    // it in place only when complete, so a failed save keeps the rates of the last one.
    void loadRateInfo();
    void saveRateInfo();

    // ---- The exchange-rate download (RateDownload.cpp) ------------------------------------------
    // The daily update of today's rates between the global currency and the fixed list
    // of currencies, under the lock for the whole exchange. The update counts as done
    // (and the rate file is saved) only when the answer added rates.
    void updateRates();
    // Whether a day (1440 minutes) has passed since the last update that added rates.
    bool shouldUpdate();
    // The rates of one currency from the day of `start` for up to 30 days. A download that
    // leaves the day's rate missing (the server could not be reached, or answered without
    // it) is not asked again for kRetryAfter; nor is any while the server could not be
    // reached. Downloads run one at a time, and one that waited finds what the one before
    // it brought or failed to bring.
    void downloadHistoricalRates(const wxDateTime& start, const wxString& currency);
    // The rates of each session's currency on its day, where the store has none; not asked
    // while the server could not be reached.
    void downloadHistoricalRates(const Array<SessionCurrencyInfo>& sessions);
    // How long a failed download holds back the next one, by utcNow.
    static const wxTimeSpan kRetryAfter;
    // Whether downloadHistoricalRates(date, currency) would ask the server now: a valid
    // date, codes a request can carry, and no failure within kRetryAfter. Waits for a
    // download that runs, so that its outcome counts.
    bool downloadDue(const wxDateTime& date, const wxString& currency);
    // Forgets the failed downloads (tests start from there).
    void forgetFailedDownloads();
    // What an import does about a day's rate the store may lack, whichever part of it needs
    // the rate: when `hasRate` says it is missing and a download is due, `status` gets
    // kDownloading (type 1, an information line) and `download` runs; when the rate is
    // still missing after it, `status` gets kUnavailable (type 3, a warning). The functions
    // are the caller's own (a test's, or the manager's); without `download` nothing is
    // asked or said. A day that failed is not asked again within kRetryAfter, so a run of
    // many hands of that day says each line once and goes on with getRate's answer.
    using HasRateFn = std::function<bool(const wxDateTime& date, const wxString& currency)>;
    using DownloadFn = std::function<void(const wxDateTime& date, const wxString& currency)>;
    using StatusFn = std::function<void(int type, const wxString& text)>;
    static const char* const kDownloading;
    static const char* const kUnavailable;
    static void seekRate(const wxDateTime& date, const wxString& currency, const HasRateFn& hasRate,
                         const DownloadFn& download, const StatusFn& status);
    // Reads a rate server's answer into the store; the number of new rates.
    int addRates(const wxMemoryBuffer& answer);
    // The request text of Convert elements (from, to, start day, end day; days as
    // "%Y-%m-%d").
    struct convert_request
    {
        wxString from;
        wxString to;
        wxString start;
        wxString end;
    };
    static wxString buildRateRequest(const Array<convert_request>& converts);
    // The current time shifted to UTC wall-clock time, by which rates are asked for and
    // the daily update is timed. Tests install a clock of their own (an empty one goes
    // back to the system's); returns the one replaced.
    using ClockFn = std::function<wxDateTime()>;
    static ClockFn setClock(ClockFn clock);
    static wxDateTime utcNow();
    // Forgets the last update, as on a first run (tests start from there).
    void clearLastUpdate();

    // ---- Stateless money helpers (no lock, no rates) ----------------------------------------
    // The amount in fixed-point notation with `decimals` digits after the point ("."
    // whatever the locale, no thousands separators, "-" in front of a negative number),
    // joined to the symbol without a space: "$1234.50", "5kr", "$-3.00".
    static wxString getCurrencyString(double amount, unsigned int decimals, wxString symbol, bool symbolFirst);
    // The amount in US dollars by a fixed factor of the currency code: SEK 0.08, INR
    // 0.0125, CNY 0.14, COP 0.000225; the play currencies PLY and XSC and an empty code
    // give 0; any other code keeps the amount. No rate store, no date.
    static double convertToUsd(const wxString& currency, double amount);
    // The same conversion as an SQL CASE expression over two SQL expressions of the
    // program's own statements (never outside text): the currency code and the amount.
    // Unlike convertToUsd, an empty code keeps the amount.
    static wxString convertBlindToUsdSql(const wxString& currency, const wxString& amount);

private:
    // The definitions the lookups scan: the loaded ones, the built-ins before init.
    static Array<currency_info> definitions();
    // A rate's key: the local calendar day as yyyymmdd (-1 for an invalid date) and the
    // pair. Looked up through a view of the caller's texts, so that a lookup builds no
    // text and allocates nothing.
    static int64_t rateDay(const wxDateTime& date);
    struct RateKey
    {
        int64_t day;
        wxString from;
        wxString to;
    };
    struct RateKeyView
    {
        int64_t day;
        const wxString& from;
        const wxString& to;
    };
    struct RateKeyHash
    {
        using is_transparent = void;
        size_t operator()(const RateKey& key) const { return hash(key.day, key.from, key.to); }
        size_t operator()(const RateKeyView& key) const { return hash(key.day, key.from, key.to); }
        static size_t hash(int64_t day, const wxString& from, const wxString& to);
    };
    struct RateKeyEqual
    {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const
        {
            return a.day == b.day && a.from == b.from && a.to == b.to;
        }
    };
    // Sets the global currency's text and its lock-free copy; under the lock.
    void setGlobalCode(const wxString& code);
    // The pair a historical download of the currency asks for; false when the request
    // cannot carry it. Under m_downloadMutex: whether a failure holds the day back at `now`.
    bool historicalPair(const wxString& currency, wxString& from, wxString& to) const;
    bool heldBack(int64_t day, const wxString& from, const wxString& to, const wxDateTime& now) const;
    bool unreachable(const wxDateTime& now) const;
    // Whether a failure at that time still holds downloads back at `now`.
    static bool recent(const wxDateTime& failure, const wxDateTime& now);
    void noteDownload(int64_t day, const wxString& from, const wxString& to, const wxDateTime& now, bool answered,
                      bool stored);

    mutable std::recursive_mutex m_mutex;
    bool m_initialized = false;
    Array<currency_info> m_currencies;
    wxDateTime m_lastUpdate;
    Array<rate_info> m_rates;
    std::unordered_map<RateKey, int32_t, RateKeyHash, RateKeyEqual> m_rateIndex;
    wxString m_globalCurrency;
    // The global currency for readers that take no lock: every rate lookup of every report
    // cell asks for it. It points to one of m_globalCodes, which are never changed or
    // removed once published, so a reader copies a text that stays whole.
    std::atomic<const wxString*> m_globalShared{nullptr};
    std::deque<wxString> m_globalCodes;
    wxString m_globalSymbol;
    SlotContainer m_slots;
    // One historical download (or seekRate) at a time; it guards the failures below: when
    // a download of a day and pair last left its rate missing, and when the server last
    // could not be reached (invalid once it answers again).
    std::recursive_mutex m_downloadMutex;
    std::unordered_map<RateKey, wxDateTime, RateKeyHash, RateKeyEqual> m_failedDays;
    wxDateTime m_unreachableAt;
};
