#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"

class Connection;

// What the expression functions ask of subsystems that sit above the database layer (the
// players' buddy list, the hand tags). Those layers install their functions at start-up;
// tests install their own. An empty entry answers as written beside it.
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

    // Installs the services and returns the ones replaced.
    static QE_FunctionServices set(QE_FunctionServices services);
    static QE_FunctionServices get();
};
