#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

// Schema step 400025 fills the flop donk-bet columns of every stored hand by reading the
// stored hand text again. The hand-history parsers sit above the database layer, so the
// step reaches them through this hook, which the program installs at start (the same
// installer the tests call). Without it a database that holds hands cannot take the
// step: it fails with a reason rather than leave every donk-bet column unset.
namespace PostgresUpdateHooks
{
// One flop action record of a player, as far as the donk-bet action letter needs it.
struct FlopAction
{
    bool folded = false;
    bool called = false;
    bool raised = false;
};

// One player of a parsed hand: the three flop donk-bet flags and the flop actions.
struct DonkPlayer
{
    wxString name;
    bool donkBet = false;        // made a flop donk bet
    bool donkChance = false;     // had the opportunity
    bool donkDefence = false;    // faced one
    std::vector<FlopAction> flop;
};

// Parses one stored hand text; false when no parser accepts it. Called on pool threads
// at the same time: it must keep no shared state.
using ParseHandFn = std::function<bool(const wxString& text, std::vector<DonkPlayer>& players)>;

// Installs the parser and returns the one it replaces (empty: none).
ParseHandFn setParseHand(ParseHandFn fn);
// Whether a parser is installed.
bool hasParseHand();
// Calls the installed parser; false without one.
bool parseHand(const wxString& text, std::vector<DonkPlayer>& players);
}
