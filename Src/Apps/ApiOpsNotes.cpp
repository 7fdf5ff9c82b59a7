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
bool isHandTournament(SmartPointer<Connection> connection, int siteId, const wxString& handNo, wxString& error,
                      int* handId)
{
    // The site is an integer and the number an escaped literal: the app's text cannot
    // change the statement.
    const wxString literal = "E'" + vnxSqlSafe(handNo) + "'";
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
    error = "Unable to grab id_hand from database.  Reason: " + reason;
    return false;
}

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

bool getHandTags(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues&)
{
    if (!params.HasMember("site_id") || !params.HasMember("hand_no"))
    {
        error = "Missing required parameters: site_id, hand_no";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    wxString reason;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), reason, "VelvaneApiRecv", true);
    if (!connection)
    {
        error = "Unable to establish connection to database.  Reason: " + reason;
        code = ERR_INTERNAL;
        return false;
    }
    const int siteId = params["site_id"].IsInt() ? params["site_id"].AsInt() : -1;
    wxString failed;
    int handId = 0;
    const bool tournament = isHandTournament(connection, siteId, params["hand_no"].AsString(), failed, &handId);
    if (!failed.empty())
    {
        error = failed;
        code = ERR_INTERNAL;
        return false;
    }
    const Array<wxString> tags = TagManager::m_inst.getHandTags(connection, handId, tournament, failed);
    if (!failed.empty())
    {
        error = "Unable to get hand tags from database.  Reason: " + failed;
        code = ERR_INTERNAL;
        return false;
    }
    result = ApiUtil::asJSONValue(tags);
    return true;
}

bool setHandTags(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                 const ApiConnectionValues&)
{
    if (!params.HasMember("site_id") || !params.HasMember("hand_no") || !params.HasMember("tags"))
    {
        error = "Missing required parameters: site_id, hand_no, tags";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    wxString reason;
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(
        ConnectionManager::inst()->getActiveDatabase(), reason, "VelvaneApiRecv", true);
    if (!connection)
    {
        error = "Unable to establish connection to database.  Reason: " + reason;
        code = ERR_REFUSED;
        return false;
    }
    const int siteId = params["site_id"].IsInt() ? params["site_id"].AsInt() : -1;
    const wxString handNo = params["hand_no"].AsString();
    wxString failed;
    const bool tournament = isHandTournament(connection, siteId, handNo, failed, nullptr);
    if (!failed.empty())
    {
        error = failed;
        code = ERR_INTERNAL;
        return false;
    }
    if (!TagManager::m_inst.setHandTags(connection, siteId, handNo, tournament, asTextList(params["tags"]), failed))
    {
        error = "Unable to set hand tags.  Reason: " + failed;
        code = ERR_INTERNAL;
        return false;
    }
    result = wxJSONValue("OK");
    return true;
}
} // namespace ApiOps
