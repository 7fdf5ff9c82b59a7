// The notes and tags requests of the add-on apps: players' notes with their automatic
// notes, and the tags of one stored hand.

#include "Apps/ApiOps.h"
#include "Apps/ApiSend.h"
#include "Apps/ApiUtil.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Notes/NotesManager.h"
#include "Notes/TagManager.h"

namespace ApiOps
{
// Looks the hand up in both summary tables and returns true when the row found comes from the
// tournament one. False means either a cash hand or a failure, so a caller has to look at `error`
// to tell them apart. `handId` may be null; it is written only when a row is found.
bool isHandTournament(SmartPointer<Connection> connection, int siteId, const wxString& handNo, wxString& error,
                      int* handId)
{
    // The site is an integer and the number an escaped literal: the app's text cannot
    // change the statement.
    const wxString literal = "E'" + vnxSqlSafe(handNo) + "'";
    // Each half of the union carries its own constant as the second column, false for cash and
    // true for tournament, so a single query gives both the id and the kind of hand. The site and
    // number are passed twice, once for each half.
    const wxString sql = wxString::Format("SELECT id_hand, false FROM cash_hand_summary WHERE id_site = %d AND "
                                          "hand_no = %s UNION ALL SELECT id_hand, true FROM tourney_hand_summary "
                                          "WHERE id_site = %d AND hand_no = %s",
                                          siteId, literal, siteId, literal);
    wxString reason;
    SmartPointer<ResultSet> rows = connection ? connection->execute(sql, reason, nullptr) : SmartPointer<ResultSet>();
    if (rows && rows->next())
    {
        if (handId)
            *handId = rows->getInt(0);
        return rows->getBool(1);
    }
    // Reached with no connection, with a failed query and with a hand that isn't stored. In the
    // last case `reason` may add nothing, but the fixed text keeps `error` non-empty, and
    // findTaggedHand depends on that.
    error = "Unable to grab id_hand from database.  Reason: " + reason;
    return false;
}

// Builds one note object per requested player, in the order of the request. The first player whose
// notes can't be read fails the whole request, and since `result` is assigned only after the loop,
// no partial list is handed back.
bool queryNotes(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues&)
{
    if (!params.HasMember("site_id") || !params.HasMember("players"))
    {
        error = "Missing required parameters: site_id, players";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    wxString reason;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), reason, "ApiQueryNotes", true);
    if (!connection)
    {
        error = "Unable to grab connection to the database";
        code = ERR_INTERNAL;
        return false;
    }
    // A site id that is not an integer becomes -1 instead of being refused here.
    const int siteId = params["site_id"].IsInt() ? params["site_id"].AsInt() : -1;
    const Array<wxString> players = asTextList(params["players"]);
    NotesManager& notes = NotesManager::m_inst;
    wxJSONValue list(wxJSONTYPE_ARRAY);
    for (int i = 0; i < players.getCount(); ++i)
    {
        const wxString& player = players[i];
        int rating = 0;
        wxString note;
        if (!notes.getPlayerNote(connection, siteId, player, rating, note))
        {
            error = "Unable to get player notes for player: " + player;
            code = ERR_INTERNAL;
            return false;
        }
        Array<AutoNote> cash;
        Array<AutoNote> tournament;
        // The two calls differ only in the third argument: 1 fills the cash notes, 2 the
        // tournament notes. If the first fails, the second is not run.
        if (!notes.getPlayerAutoNotes(connection, siteId, 1, 0, player, cash) ||
            !notes.getPlayerAutoNotes(connection, siteId, 2, 0, player, tournament))
        {
            error = "Unable to get player auto notes for player: " + player;
            code = ERR_INTERNAL;
            return false;
        }
        list.Append(VelvaneApiSend::buildNoteObject(player, siteId, note, notes.convertAutoNotesToString(cash),
                                                    notes.convertAutoNotesToString(tournament),
                                                    notes.getRatingColor(rating)));
    }
    result = list;
    return true;
}

namespace
{
// The stored hand a tag request names, on a connection to the active database. False
// with the error (`noConnection` as the code when there is no connection).
struct TaggedHand
{
    // Kept with the hand so that the tag call that follows runs on the same connection as the
    // lookup.
    SmartPointer<Connection> connection;
    int siteId = -1;
    wxString handNo;
    bool tournament = false;
    int id = 0;
};

// Fills `hand` step by step: connection first, then site and number, then kind and id from
// isHandTournament. After a false return `hand` may be partly filled and must not be used. The
// callers check that the parameters are present before they call.
bool findTaggedHand(const wxJSONValue& params, int noConnection, TaggedHand& hand, wxString& error, int& code)
{
    wxString reason;
    hand.connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(),
                                                                   reason, "VelvaneApiRecv", true);
    if (!hand.connection)
    {
        error = "Unable to establish connection to database.  Reason: " + reason;
        code = noConnection;
        return false;
    }
    hand.siteId = params["site_id"].IsInt() ? params["site_id"].AsInt() : -1;
    hand.handNo = params["hand_no"].AsString();
    wxString failed;
    hand.tournament = isHandTournament(hand.connection, hand.siteId, hand.handNo, failed, &hand.id);
    // The error text is tested, not the returned flag, because false is also the normal answer for
    // a cash hand.
    if (!failed.empty())
    {
        error = failed;
        code = ERR_INTERNAL;
        return false;
    }
    return true;
}
} // namespace

// Reads the tags by the database id and kind that findTaggedHand found. getHandTags returns the
// list itself, so failure shows only in `failed`; an empty list without an error is a valid
// answer.
bool getHandTags(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues&)
{
    if (!params.HasMember("site_id") || !params.HasMember("hand_no"))
    {
        error = "Missing required parameters: site_id, hand_no";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    TaggedHand hand;
    if (!findTaggedHand(params, ERR_INTERNAL, hand, error, code))
        return false;
    wxString failed;
    const Array<wxString> tags = TagManager::m_inst.getHandTags(hand.connection, hand.id, hand.tournament, failed);
    if (!failed.empty())
    {
        error = "Unable to get hand tags from database.  Reason: " + failed;
        code = ERR_INTERNAL;
        return false;
    }
    result = ApiUtil::asJSONValue(tags);
    return true;
}

// Unlike getHandTags, it names the hand to the tag manager by site and number, not by database id.
// The lookup still comes first, because it supplies the tournament flag and stops the request when
// the hand isn't stored. A missing connection is reported as ERR_REFUSED here, where getHandTags
// reports ERR_INTERNAL.
bool setHandTags(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues&)
{
    if (!params.HasMember("site_id") || !params.HasMember("hand_no") || !params.HasMember("tags"))
    {
        error = "Missing required parameters: site_id, hand_no, tags";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    TaggedHand hand;
    if (!findTaggedHand(params, ERR_REFUSED, hand, error, code))
        return false;
    wxString failed;
    if (!TagManager::m_inst.setHandTags(hand.connection, hand.siteId, hand.handNo, hand.tournament,
                                        asTextList(params["tags"]), failed))
    {
        error = "Unable to set hand tags.  Reason: " + failed;
        code = ERR_INTERNAL;
        return false;
    }
    result = wxJSONValue("OK");
    return true;
}
} // namespace ApiOps
