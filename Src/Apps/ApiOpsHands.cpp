// The hand requests of the add-on apps: stored hands as Base64 texts, written to a file,
// or (not on this platform) to shared memory.

#include <wx/file.h>

#include "Apps/ApiOps.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Log.h"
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

Buffer utf8Bytes(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return Buffer(static_cast<int>(bytes.length()), bytes.data());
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
    // Every pair is one condition; the numbers go in as escaped literals, the sites as
    // integers, so no text of the app changes the statement.
    wxString conditions;
    for (int i = 0; i < sites.getCount(); ++i)
    {
        if (!conditions.empty())
            conditions += " OR ";
        conditions += wxString::Format("(s.id_site = %d AND s.hand_no = E'%s')", sites[i], vnxSqlSafe(handNumbers[i]));
    }
    const wxString sql = "SELECT h.history FROM cash_hand_histories h JOIN cash_hand_summary s ON s.id_hand = "
                         "h.id_hand WHERE " +
                         conditions +
                         " UNION ALL SELECT h.history FROM tourney_hand_histories h JOIN tourney_hand_summary s ON "
                         "s.id_hand = h.id_hand WHERE " +
                         conditions;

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
    while (rows->next())
    {
        const wxString stored = rows->getString(0);
        HandHistoryDatabase::hand_info hand;
        if (vnHandHistoryParse(stored, hand, includeNative) && !hand.normalized_text.empty())
            hands.add(hand.normalized_text);
        else
            logMessage(kComponentError, "Unable to parse stored hand: " +
                                            (hand.hand_number.empty() ? stored.Left(80) : hand.hand_number));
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
