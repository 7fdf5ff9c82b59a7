#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"
#include "Core/SmartPointer.h"

class Connection;

// What the expression functions ask of subsystems that sit above the database layer (the
// players' buddy list, the hand tags, the add-on app host, the filter model's JSON form).
// Those layers install their functions at start-up; tests install their own. An empty
// entry answers as written beside it.
//
// The entries are read under a lock and called outside it, on the evaluating thread.
struct QE_FunctionServices
{
    // Player::isBuddy (player name, site id). Default: false.
    std::function<bool(const wxString& playerName, int siteId)> isBuddy;
    // TagManager::getHandTagIcons (connection, hand id, tournament hand, error out): the
    // icon file of every tag of the hand. Default: none.
    std::function<Array<wxString>(SmartPointer<Connection> connection, int handId, bool tournament,
                                  wxString& error)>
        handTagIcons;
    // vnApiAppManager::getAppRequestedApiVersion: the API version the app asked for
    // ("1.0", "1.1", ...). Default: empty (a later version).
    std::function<wxString(const wxString& app)> appApiVersion;
    // VelvaneApiSend::isAppValid: whether a running app server can take the app's
    // requests. Default: false (no app server runs).
    std::function<bool(const wxString& app)> appValid;
    // VelvaneApiSend::queryPlayer (game kind, statistic, site id, player, filter text and
    // the leading text) with the sender's last result and last error text. Default:
    // false with an empty error.
    std::function<bool(const wxString& app, const wxString& gameKind, const wxString& statistic,
                       const wxString& siteId, const wxString& player, const wxString& filters,
                       const wxString& leading, wxJSONValue& result, wxString& error)>
        queryPlayer;
    // Filter::saveAsJSON of the filter in its saved text form. Default: the empty text
    // (the JSON form of an empty filter).
    std::function<wxString(const wxString& savedFilter)> filterJson;

    // Installs the services and returns the ones replaced.
    static QE_FunctionServices set(QE_FunctionServices services);
    static QE_FunctionServices get();
};
