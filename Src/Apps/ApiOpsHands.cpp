// The hand requests of the add-on apps: stored hands as Base64 texts, written to a file,
// or (not on this platform) to shared memory.

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include <wx/file.h>

#include "Apps/ApiOps.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/Platform/Threads.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/HandHistoryParseText.h"

namespace ApiOps
{
namespace
{
const char* const kComponent = "vnApiRequest";
const char* const kComponentError = "vnApiRequest (ERROR)";
const char* const kHandsFailed = "Unable to retrieve hands from database.  Reason: ";

// Hands a parsing thread takes on at the least: below that a thread costs more than it
// saves.
constexpr size_t kHandsPerThread = 8;
constexpr unsigned kMostParseThreads = 8;

Buffer utf8Bytes(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return Buffer(static_cast<int>(bytes.length()), bytes.data());
}

// The stored texts parsed again into their normalised texts, in their order; a text whose
// parse fails leaves its normalised text empty and names itself in `failures`. Each parse
// has its own parser, builder and feeder, so larger selections are shared out among a few
// threads.
void parseStored(const std::vector<wxString>& stored, bool includeNative, std::vector<wxString>& texts,
                 std::vector<wxString>& failures)
{
    texts.assign(stored.size(), wxString());
    failures.assign(stored.size(), wxString());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < stored.size(); i = next++)
        {
            // A parse that throws is a parse that failed: it must not end a helper thread
            // (and the program with it).
            try
            {
                const SmartPointer<HandHistoryDatabase> builder =
                    vnHandHistoryParseReturnHHDB(stored[i], includeNative);
                if (builder && !builder->hand.normalized_text.empty())
                    texts[i] = builder->hand.normalized_text;
                else
                    failures[i] = !builder || builder->hand.hand_number.empty() ? stored[i].Left(80)
                                                                                : builder->hand.hand_number;
            }
            catch (const std::exception&)
            {
                failures[i] = stored[i].Left(80);
            }
        }
    };
    const size_t wanted = std::min<size_t>({stored.size() / kHandsPerThread, kMostParseThreads,
                                            static_cast<size_t>(vnx::thread::getHardwareConcurrencyCount())});
    vnx::thread::runOnThreads(static_cast<unsigned int>(wanted), work);
}
} // namespace

bool getXmlHands(const Array<int>& sites, const Array<wxString>& handNumbers, bool includeNative,
                 Array<wxString>& hands, wxString& error)
{
    hands = Array<wxString>();
    if (sites.getCount() != handNumbers.getCount())
    {
        logMessage(kComponentError, "Site ID array size does not match Hand Number array");
        return true;
    }
    if (sites.isEmpty())
        return true;
    // One list of the requested (site, number) pairs that both halves look up through the
    // summary tables' hand number index; the numbers go in as escaped literals, the sites as
    // integers, so no text of the app changes the statement. As a semi-join it returns each
    // stored hand once, however often it is asked for.
    wxString pairs;
    for (int i = 0; i < sites.getCount(); ++i)
        pairs += wxString::Format("%s(%d, E'%s')", pairs.empty() ? "" : ", ", sites[i], vnxSqlSafe(handNumbers[i]));
    const wxString wanted = "(s.id_site, s.hand_no) IN (VALUES " + pairs + ")";
    const wxString sql = "SELECT h.history FROM cash_hand_histories h JOIN cash_hand_summary s ON s.id_hand = "
                         "h.id_hand WHERE " +
                         wanted +
                         " UNION ALL SELECT h.history FROM tourney_hand_histories h JOIN tourney_hand_summary s ON "
                         "s.id_hand = h.id_hand WHERE " +
                         wanted;

    const wxString database = ConnectionManager::inst()->getActiveDatabase();
    wxString reason;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnection(database, reason, false);
    if (!connection)
    {
        logMessage(kComponentError, "Unable to get connection to active database: " + database);
        error = reason.empty() ? "Unable to get connection to active database: " + database : reason;
        return false;
    }
    SmartPointer<ResultSet> rows = connection->execute(sql, reason, nullptr);
    if (!rows)
    {
        logMessage(kComponentError, "Unable to get retrieve hands from database.  Reason: " + reason);
        error = reason;
        return false;
    }
    std::vector<wxString> stored;
    while (rows->next())
        stored.push_back(rows->getString(0));
    rows.release();
    connection.release();
    std::vector<wxString> texts;
    std::vector<wxString> failures;
    parseStored(stored, includeNative, texts, failures);
    for (size_t i = 0; i < stored.size(); ++i)
    {
        if (!texts[i].empty())
            hands.add(texts[i]);
        else
            logMessage(kComponentError, "Unable to parse stored hand: " + failures[i]);
    }
    return true;
}

bool extractHands(const wxJSONValue& params, wxString& error, int& code, Array<wxString>& hands)
{
    if (ConnectionManager::inst()->isUpdating())
    {
        error = "The database is currently being updated";
        code = ERR_REFUSED;
        return false;
    }
    if (!params.HasMember("hands"))
    {
        error = "Parameter 'hands' required";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    Array<int> sites;
    Array<wxString> numbers;
    const wxJSONValue& list = params["hands"];
    for (int i = 0; i < list.Size(); ++i)
    {
        const wxJSONValue& entry = list[static_cast<unsigned>(i)];
        if (entry.HasMember("site_id") && entry.HasMember("hand_no") && entry["site_id"].IsInt())
        {
            sites.add(entry["site_id"].AsInt());
            numbers.add(entry["hand_no"].AsString());
        }
        else
            logMessage(kComponent, wxString::Format("'get_hands' array entry %d missing site_id/hand_no", i));
    }
    const wxJSONValue& native = params["include_native"];
    const bool includeNative = native.IsBool() ? native.AsBool() : false;
    wxString reason;
    if (!getXmlHands(sites, numbers, includeNative, hands, reason))
    {
        error = kHandsFailed + reason;
        code = ERR_INTERNAL;
        return false;
    }
    return true;
}

bool getHands(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
              const ApiConnectionValues&)
{
    Array<wxString> hands;
    if (!extractHands(params, error, code, hands))
        return false;
    wxJSONValue list(wxJSONTYPE_ARRAY);
    for (int i = 0; i < hands.getCount(); ++i)
        list.Append(wxJSONValue(vnxBase64Encode(utf8Bytes(hands[i]))));
    result = list;
    return true;
}

bool getHandsToFile(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                    const ApiConnectionValues&)
{
    Array<wxString> hands;
    if (!extractHands(params, error, code, hands))
        return false;
    const wxString name = params["file_name"].AsString();
    wxFile file;
    if (name.empty() || !file.Create(name, true, wxS_DEFAULT))
    {
        error = "Unable to write to file: '" + name + "'";
        code = ERR_FAILED;
        return false;
    }
    bool written = true;
    for (int i = 0; i < hands.getCount() && written; ++i)
    {
        const wxScopedCharBuffer bytes = (hands[i] + "\n\n").utf8_str();
        written = file.Write(bytes.data(), bytes.length()) == bytes.length();
    }
    written = file.Close() && written;
    if (!written)
    {
        error = "Unable to write to file: '" + name + "'";
        code = ERR_FAILED;
        return false;
    }
    result = wxJSONValue(hands.getCount());
    return true;
}

bool getHandsToSharedMemory(const wxJSONValue& params, wxJSONValue&, wxString& error, int& code,
                            const ApiConnectionValues&)
{
    Array<wxString> hands;
    if (!extractHands(params, error, code, hands))
        return false;
    error = "Not supported on this platform";
    code = ERR_FAILED;
    return false;
}
} // namespace ApiOps
