#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Icm/ICMSpot.h"

class wxWindow;

// The push-or-fold ICM analysis of one spot: the ICM state of every player of the hand
// (opponent model, range model, range log, results) and the two result trees of the last
// evaluation. The replayer panel and the quiz own one each and fill its spot.
//
// Threading: the records are changed on the thread that calls (the GUI thread, or the
// evaluation's thread while it runs); the owner makes sure the two never overlap.
class ICMAnalysis
{
public:
    static constexpr const char* kOverride = "OVERRIDE";

    ICMSpot& spot() { return m_spot; }
    const ICMSpot& spot() const { return m_spot; }
    int playerCount() const { return m_spot.players.getCount(); }

    // ---- ICM players, opponent models and range logs ----------------------------------

    // Resets one record (results -1, log empty) and gives it the model (empty: the
    // default model). Ignored outside the records.
    void icmInit(int i, const wxString& name);
    // One fresh record per player of the hand, each with the default model; then the
    // ranges of both trees are logged.
    void initPlayers();
    // The same with one given model per player.
    void initPlayersQuiz(const Array<wxString>& names);
    // Stores the model and, unless it is "OVERRIDE", the range model it uses for the
    // player's seat. Ignored outside the records.
    void setOppModel(int i, const wxString& name);
    void setRangeModel(int i, int rangeModelIndex);
    int getRangeMethod(int i) const;
    Array<wdICMOppModel::range_log>& getRangeLog(int i);
    wxString& getOppModelString(int i);
    double icmgetResultPush(int i) const;
    double icmgetResultFold(int i) const;
    // Records the distinct ranges of a tree in the players' logs (reset: empty them first).
    void icmLogRanges(const Array<ICMResultNode>& rows, bool reset);
    // Sets the logged range whose text is `text` to v; the other logged ranges of the
    // player are moved so that none grows with the action kind.
    void icmSetRangeLog(int i, const wxString& text, double v);
    // Opens the model in the opponent-model store, for the player's seat.
    bool loadICMModel(wxWindow* parent, const wxString& name, int i);

    Array<ICMSeat>& players() { return m_players; }
    Array<ICMResultNode>& pushNodes() { return m_pushNodes; }
    Array<ICMResultNode>& foldNodes() { return m_foldNodes; }

private:
    ICMSpot m_spot;
    Array<ICMSeat> m_players;
    Array<ICMResultNode> m_pushNodes;
    Array<ICMResultNode> m_foldNodes;
};
