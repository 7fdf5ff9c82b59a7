#pragma once

// A replayer control on the shipped Default theme and hands written for the test: the
// players of the record and its normalised text, one element a line.
#include <initializer_list>
#include <string>
#include <vector>

#include "Core/Settings/Options.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayer.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "ReplayerTableFixture.h"

class ReplayerScriptFixture : public ReplayerTableFixture
{
public:
    struct seat
    {
        const char* name;
        int seat;
        double stack;
        bool hero = false;
        const char* cards = ""; // "Ah Kd" or empty
    };

protected:
    static HandHistoryDatabase::hand_info hand(const std::vector<seat>& seats, const std::vector<std::string>& lines,
                                               const char* limit = "$0.50/$1.00 NL", const char* game = "Holdem")
    {
        HandHistoryDatabase::hand_info h;
        h.site_id = 0;
        h.hand_number = "1001";
        h.limit = limit;
        h.game = game;
        h.table_type = "Cash";
        h.big_blind = 1.0;
        h.dealer_seat = seats.empty() ? 0 : seats[0].seat;
        wxString text = wxString::Format("<Hand hand_no=\"1001\">\n<Game limit=\"%s\" type=\"%s\"/>\n", limit, game);
        for (const seat& s : seats)
        {
            HandHistoryDatabase::player_info p;
            p.name = s.name;
            p.seat = s.seat;
            p.stack = s.stack;
            p.is_hero = s.hero;
            const wxArrayString cards = wxSplit(s.cards, ' ', 0);
            for (size_t c = 0; c < cards.size() && c < 4; ++c)
                p.pocket_cards[c] = cards[c];
            h.players.add(p);
            text += wxString::Format("<Player name=\"%s\" seat=\"%d\" chips=\"%.2f\"/>\n", s.name, s.seat, s.stack);
        }
        for (const std::string& line : lines)
            text += wxString::FromUTF8(line) + "\n";
        text += "</Hand>";
        h.normalized_text = text;
        return h;
    }

    vnReplayer* makeReplayer(bool shown = false)
    {
        // The hands are of the generic site, whose seat maps the replayer asks for.
        SiteInterfaceManager& sites = SiteInterfaceManager::sm_inst;
        if (!sites.getInterfaceFromID(0))
            sites.addInterface(new GenericInterface());
        // A fresh main settings file for each test: every replayer option at its default.
        return makeTable<vnReplayer>(shown);
    }

    // The messages of the action log, one a line.
    static std::vector<std::string> messages(vnReplayer* r)
    {
        std::vector<std::string> out;
        for (const wxString& line : wxSplit(r->actionLog->GetValue(), '\n', 0))
            if (!line.empty())
                out.push_back(line.ToStdString());
        return out;
    }

    static bool logHas(const std::vector<std::string>& log, const std::string& text)
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    static const vnPokerTable::table_player* record(vnReplayer* r, int seat)
    {
        for (const vnPokerTable::table_player& p : r->players)
            if (p.seat == seat)
                return &p;
        return nullptr;
    }
};
