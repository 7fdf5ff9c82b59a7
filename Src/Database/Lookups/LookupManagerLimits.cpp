// The site list, the cash limits and the tournament blind levels of the lookup manager.
#include <algorithm>
#include <cmath>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
// Stands in as the name of site 1 when the site list has no entry for it.
const char* const kReplayerName = "Velvane Hand Replayer";

// The number of "(<n> max)" in a limit name, 0 without one.
int seatCount(const wxString& name)
{
    return wxGetAsInt(wxGetBetween(name, "(", " max)", 0, 0), 10, 0);
}

// The identifiers of a cache, in its order.
Array<int> identifiers(const Array<LookupManager::limit_info>& cache)
{
    Array<int> ids;
    // Room is reserved for at least 10 ids, and for the whole cache when it is larger.
    ids.allocate(0, std::max(10, cache.getCount()));
    for (const LookupManager::limit_info& each : cache)
        ids.add(each.id);
    return ids;
}

// Turns the three-way result of compareLimits into the "comes before" test that std::sort expects.
bool lessInStakesOrder(const LookupManager::limit_info& a, const LookupManager::limit_info& b)
{
    return LookupManager::compareLimits(&a, &b) < 0;
}
} // namespace

// ---- Sites ---------------------------------------------------------------------------------

void LookupManager::addSite(int siteId, const wxString& abbreviation, const wxString& name,
                            const wxString& displayName)
{
    // Entries are appended without a check for duplicates; the lookups below return the first
    // match. None of the site methods triggers a load, so they answer from what has been added so
    // far.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sites.add({siteId, abbreviation, name, displayName});
}

Array<int> LookupManager::getSites()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Array<int> ids;
    for (const site_info& site : m_sites)
        ids.add(site.id_site);
    return ids;
}

// Unlike the two name lookups, this has no fallback for site 1: an unlisted site gives an empty
// text.
wxString LookupManager::getSiteAbbr(int siteId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const site_info& site : m_sites)
    {
        if (site.id_site == siteId)
            return site.abbreviation;
    }
    return wxString();
}

wxString LookupManager::getSiteName(int siteId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const site_info& site : m_sites)
    {
        if (site.id_site == siteId)
            return site.name;
    }
    return siteId == 1 ? wxString(kReplayerName) : wxString();
}

wxString LookupManager::getSiteDisplayName(int siteId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const site_info& site : m_sites)
    {
        if (site.id_site == siteId)
            return site.displayName;
    }
    return siteId == 1 ? wxString(kReplayerName) : wxString();
}

// Accepts the name, abbreviation or display name in any letter case. The fallback to site 1
// compares exactly, and an unknown name gives -1.
int LookupManager::getSiteId(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const site_info& site : m_sites)
    {
        if (name.CmpNoCase(site.name) == 0 || name.CmpNoCase(site.abbreviation) == 0 ||
            name.CmpNoCase(site.displayName) == 0)
            return site.id_site;
    }
    return name == kReplayerName ? 1 : -1;
}

// ---- Limits ------------------------------------------------------------------------------------

int LookupManager::getFilterId(int gameClass, bool noLimit, bool potLimit, bool fullRing, bool shortHanded,
                               bool headsUp)
{
    // Packs the choices into one number: the low two bits hold the game class less one, then 4 is
    // no limit, 8 pot limit, 16 short-handed and 32 heads-up. Class 2 with pot limit and heads-up
    // gives 1 | 8 | 32 = 41. A class outside 1 to 3 starts at -1, which has every bit set and
    // therefore stays -1.
    int id = gameClass >= 1 && gameClass <= 3 ? gameClass - 1 : -1;
    if (noLimit)
        id |= 4;
    else if (potLimit)
        id |= 8;
    // Full ring has no bit of its own and takes precedence over the other two table sizes.
    if (fullRing)
        return id;
    if (shortHanded)
        id |= 16;
    else if (headsUp)
        id |= 32;
    return id;
}

// Reads the atomic maximum without the lock and reserves nothing: the same id is returned until
// setLimit stores a higher one.
int LookupManager::getNextLimitId() const
{
    return m_maxLimitId.load() + 1;
}

// Three-way comparison that defines the display order: lower game type first, then no-limit and
// pot-limit games, larger big blinds, entries without the lo flag, and finally more seats.
int LookupManager::compareLimits(const void* first, const void* second)
{
    const limit_info& a = *static_cast<const limit_info*>(first);
    const limit_info& b = *static_cast<const limit_info*>(second);
    if (a.id_gametype != b.id_gametype)
        return a.id_gametype < b.id_gametype ? -1 : 1;
    if (a.flg_nlpl != b.flg_nlpl)
        return a.flg_nlpl ? -1 : 1;
    if (std::isnan(a.amt_bb) || std::isnan(b.amt_bb))
        return 1;
    if (a.amt_bb != b.amt_bb)
        return a.amt_bb > b.amt_bb ? -1 : 1;
    if (a.flg_lo != b.flg_lo)
        return a.flg_lo ? 1 : -1;
    // The seat count is read from the name: with all else equal, "(9 max)" comes before "(6 max)",
    // and a name without a count is 0 and comes last.
    const int seatsA = seatCount(a.name);
    const int seatsB = seatCount(b.name);
    if (seatsA != seatsB)
        return seatsA > seatsB ? -1 : 1;
    return 0;
}

// Maps each limit id to its position in m_limits. It must run again whenever positions change.
// Because emplace keeps an existing key, the first of several rows with the same id is the one
// found.
void LookupManager::indexLimits()
{
    m_limitIndex.clear();
    for (int i = 0; i < m_limits.getCount(); ++i)
        m_limitIndex.emplace(m_limits[i].id, i);
}

void LookupManager::releaseLimits()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The manager's lock is taken before the writer, as in getLimits and setLimit; keep that
    // order. The array and its index are emptied under the same writer, so a reader can't follow a
    // position into an emptied array.
    LimitsWriter writer(*this);
    m_limits.release();
    m_limitIndex.clear();
}

void LookupManager::releaseBlinds()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_blinds.release();
}

// The pointer leads into the cache itself, so the caller must hold m_mutex or m_limitsLock for as
// long as it uses the result.
const LookupManager::limit_info* LookupManager::findLimit(int limitId)
{
    const auto found = m_limitIndex.find(limitId);
    return found == m_limitIndex.end() ? nullptr : &m_limits[found->second];
}

// Blind levels have no index and are scanned in order. The caller holds m_mutex while it uses the
// pointer.
const LookupManager::limit_info* LookupManager::findBlind(int blindsId)
{
    for (const limit_info& blinds : m_blinds)
    {
        if (blinds.id == blindsId)
            return &blinds;
    }
    return nullptr;
}

// Asking for sorted ids reorders the cache itself, so later unsorted calls see that order too. Ids
// are returned as a separate list, which stays usable after the lock is gone.
Array<int> LookupManager::getLimits(bool sorted)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    if (sorted && !m_limits.isEmpty())
    {
        // A caller may share the storage: the cache keeps its own reference meanwhile.
        LimitsWriter writer(*this);
        Array<limit_info> held = m_limits;
        std::sort(held.begin(), held.end(), lessInStakesOrder);
        // Sorting moved the rows, so the stored positions must be rebuilt before the writer ends;
        // otherwise findLimit would return the wrong limits.
        indexLimits();
    }
    return identifiers(m_limits);
}

int LookupManager::getLimitId(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (const limit_info& limit : m_limits)
    {
        if (limit.name == name)
            return limit.id;
    }
    return -1;
}

// Common path of the single-limit getters. Once the cache is loaded, readers share m_limitsLock
// and don't wait for m_mutex; before that they take m_mutex and load first. The read function runs
// while the lock is held and its result is returned by value, so no pointer into the cache
// escapes.
template <typename Read, typename Value> Value LookupManager::readLimit(int limitId, Read read, Value missing)
{
    // A thread that is itself the limits writer must not ask for the shared lock, because
    // std::shared_mutex can't be locked again by its owner. It takes the recursive mutex instead.
    if (m_loaded.load(std::memory_order_acquire) && m_limitsWriter.load() != std::this_thread::get_id())
    {
        std::shared_lock<std::shared_mutex> shared(m_limitsLock);
        const limit_info* limit = findLimit(limitId);
        return limit ? read(*limit) : missing;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const limit_info* limit = findLimit(limitId);
    return limit ? read(*limit) : missing;
}

wxString LookupManager::getLimitDesc(int limitId)
{
    return readLimit(limitId, [](const limit_info& limit) { return limit.name; }, wxString());
}

// The caller's limit is filled only on success; when the id is unknown it keeps its old contents.
bool LookupManager::getLimit(int limitId, limit_info& limit)
{
    return readLimit(
        limitId,
        [&limit](const limit_info& found) {
            limit = found;
            return true;
        },
        false);
}

double LookupManager::getLimitBetSmall(int limitId)
{
    return readLimit(limitId, [](const limit_info& limit) { return limit.amt_sb; }, 0.0);
}

double LookupManager::getLimitBetBig(int limitId)
{
    return readLimit(limitId, [](const limit_info& limit) { return limit.amt_bb; }, 0.0);
}

// The default applies only to an unknown id; a stored limit returns its own currency text.
wxString LookupManager::getLimitCurrency(int limitId)
{
    return readLimit(limitId, [](const limit_info& limit) { return limit.currency; }, wxString("USD"));
}

int LookupManager::getLimitGameType(int limitId)
{
    return readLimit(limitId, [](const limit_info& limit) { return static_cast<int>(limit.id_gametype); }, -1);
}

void LookupManager::setLimit(int limitId, const wxString& name, int gameType, const wxString& currency,
                             double smallBlind, double bigBlind, bool nlpl, bool lo, bool fr, bool sh, bool hu,
                             int filterId, bool notify)
{
    limit_info limit{limitId, name, gameType, currency, smallBlind, bigBlind, nlpl, lo, fr, sh, hu, filterId};
    // Without an explicit currency, it is derived from the limit's name.
    if (limit.currency.empty())
        limit.currency = CurrencyManager::getCurrencyFromLimit(name);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        LimitsWriter writer(*this);
        m_limits.add(limit);
        // The new row is last, so its position is the count less one, and the rest of the index
        // remains valid.
        m_limitIndex.emplace(limitId, m_limits.getCount() - 1);
        if (limitId > m_maxLimitId.load())
            m_maxLimitId.store(limitId);
    }
    // The signal is sent after the inner block has released its locks, so listeners don't run
    // inside this method's critical section.
    if (notify)
        m_limitsChanged.emit(limitId);
}

// ---- Blind levels ------------------------------------------------------------------------------

Array<int> LookupManager::getBlinds(bool sorted)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    // Unsorted ids follow the cache, which setBlind keeps by rising big blind and then by name.
    if (!sorted || m_blinds.isEmpty())
        return identifiers(m_blinds);
    Array<limit_info> copy = m_blinds;
    // Array copies can share storage. Without a private one, the sort would also reorder m_blinds
    // and break the order setBlind relies on for inserting.
    copy.makePrivate();
    std::sort(copy.begin(), copy.end(), lessInStakesOrder);
    Array<int> ids;
    ids.allocate(0, std::max(10, copy.getCount()));
    // Walking backwards reverses the order of compareLimits, so within a game type and betting
    // type the smallest big blind comes first, the opposite of getLimits.
    for (int i = copy.getCount() - 1; i >= 0; --i)
        ids.add(copy[i].id);
    return ids;
}

int LookupManager::getBlindId(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    for (const limit_info& blinds : m_blinds)
    {
        if (blinds.name == name)
            return blinds.id;
    }
    return -1;
}

wxString LookupManager::getBlindDesc(int blindsId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const limit_info* blinds = findBlind(blindsId);
    return blinds ? blinds->name : wxString();
}

double LookupManager::getBlindBetSmall(int blindsId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const limit_info* blinds = findBlind(blindsId);
    return blinds ? blinds->amt_sb : 0.0;
}

double LookupManager::getBlindBetBig(int blindsId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const limit_info* blinds = findBlind(blindsId);
    return blinds ? blinds->amt_bb : 0.0;
}

int LookupManager::getBlindGameType(int blindsId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    const limit_info* blinds = findBlind(blindsId);
    // An unknown level gives -1 here, whereas the two bet getters give 0.
    return blinds ? blinds->id_gametype : -1;
}

void LookupManager::setBlind(int blindsId, const wxString& name, int gameType, double smallBlind, double bigBlind,
                             bool nlpl, bool lo, bool fr, bool sh, bool hu, int filterId, bool notify)
{
    const limit_info blinds{blindsId, name, gameType, wxString(), smallBlind, bigBlind, nlpl, lo, fr, sh, hu,
                            filterId};
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (blindsId > m_maxBlindId)
            m_maxBlindId = blindsId;
        // Finds the insertion point: first past all smaller big blinds, then past equal ones whose
        // name is not greater. With 20 "A", 50 "B", 50 "D" and 100 "E" stored, a new 50 "C" stops
        // at position 2, before "D". An equal name goes after the existing one.
        int at = 0;
        const int count = m_blinds.getCount();
        while (at < count && m_blinds[at].amt_bb < bigBlind)
            ++at;
        while (at < count && m_blinds[at].amt_bb == bigBlind && m_blinds[at].name.compare(name) <= 0)
            ++at;
        if (at < count)
            m_blinds.insert(blinds, at);
        else
            m_blinds.add(blinds);
    }
    // As in setLimit, listeners are called once the lock has been released.
    if (notify)
        m_blindsChanged.emit(blindsId);
}

// Loads the cache first if needed and returns the highest id itself, not the next free one as
// getNextLimitId does.
int LookupManager::getBlindIdMax()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    checkLoad();
    return m_maxBlindId;
}
