/*
 * Runs a hand history parser over a text and gives back the events it raised as readable strings,
 * which tests compare with expected ones. A test derives from the fixture: SetUp puts the currency
 * signs into static members, parse makes a parser that takes them over, attaches a recorder, feeds
 * the text and returns the recorded events, and named picks out those of one event. Tests that
 * must look at the parser's inner state make the derived parser class themselves. The signs are
 * static and so shared by the whole process, which is why they are put back after the test.
 */
#pragma once

// What the PokerStars tests share: the parser with its routines and state open to the
// test, the currency signs as the currency manager's start-up fills them, and a recorder
// run over a text.

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/string.h>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/ParseEventRecorder.h"

// Failures show texts rather than their code points.
static inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

namespace PokerStarsTest
{
// Reads the bytes as UTF-8 whatever the locale. FromUTF8 gives an empty string when they are not
// valid UTF-8, so a broken literal shows up as empty text.
inline wxString u8(const char* text)
{
    return wxString::FromUTF8(text);
}

// The using-declarations make inherited members public and add no behaviour. A name can be listed
// here if it is public or protected in the base; making it private there breaks this class at
// compile time.
class Parser : public PokerStarsHandHistory
{
public:
    using PokerStarsHandHistory::PokerStarsHandHistory;

    using PokerStarsHandHistory::adjustForDST;
    using PokerStarsHandHistory::boardIndex;
    using PokerStarsHandHistory::checkNextSection;
    using PokerStarsHandHistory::convertSCtoCurr;
    using PokerStarsHandHistory::csvFix;
    using PokerStarsHandHistory::extractBuyinRakeCurr;
    using PokerStarsHandHistory::extractCards;
    using PokerStarsHandHistory::fixBuyinCurrency;
    using PokerStarsHandHistory::flushBufferedTournamentSummaryPlaces;
    using PokerStarsHandHistory::getGameType;
    using PokerStarsHandHistory::isActionLine;
    using PokerStarsHandHistory::isRealMoney;
    using PokerStarsHandHistory::parseAction;
    using PokerStarsHandHistory::processUncalled;
    using PokerStarsHandHistory::setBuyinFee;
    using PokerStarsHandHistory::setTableTypeInfo;
    using PokerStarsHandHistory::showCards;
    using PokerStarsHandHistory::summarySuffix;
    using PokerStarsHandHistory::testBuyinRake;
    using PokerStarsHandHistory::tourneyHeader;
    using PokerStarsHandHistory::verifyLine;

    using PokerStarsHandHistory::audit_aliases;
    using PokerStarsHandHistory::audit_day_first;
    using PokerStarsHandHistory::buffered_places;
    using PokerStarsHandHistory::buyin;
    using PokerStarsHandHistory::buyin_dollars;
    using PokerStarsHandHistory::bounty_dollars;
    using PokerStarsHandHistory::cad_in_file_name;
    using PokerStarsHandHistory::cut_hand_number;
    using PokerStarsHandHistory::dead_blind_allin;
    using PokerStarsHandHistory::dead_blind_posters;
    using PokerStarsHandHistory::entrants;
    using PokerStarsHandHistory::fast_fold;
    using PokerStarsHandHistory::fee;
    using PokerStarsHandHistory::fee_dollars;
    using PokerStarsHandHistory::file_kind;
    using PokerStarsHandHistory::forced_post_allin;
    using PokerStarsHandHistory::game;
    using PokerStarsHandHistory::hand_number;
    using PokerStarsHandHistory::hand_time;
    using PokerStarsHandHistory::hero_place_index;
    using PokerStarsHandHistory::language;
    using PokerStarsHandHistory::limit_text;
    using PokerStarsHandHistory::list_first_pass;
    using PokerStarsHandHistory::list_rows;
    using PokerStarsHandHistory::list_sit_and_go;
    using PokerStarsHandHistory::max_ante;
    using PokerStarsHandHistory::name_has_bracket;
    using PokerStarsHandHistory::name_has_colon;
    using PokerStarsHandHistory::run_it_twice_showdown;
    using PokerStarsHandHistory::seat_names;
    using PokerStarsHandHistory::section;
    using PokerStarsHandHistory::summary_winners;
    using PokerStarsHandHistory::tourney_flags;
    using PokerStarsHandHistory::work_lines;

    void setFile(const wxString& name) { m_fileName = name; }
};

// The currency manager's signs for the test's life; the parser copies them when made.
class Fixture : public ::testing::Test
{
protected:
    // A derived fixture that overrides this must call it before it makes a parser, or that parser
    // copies whatever signs were there before.
    void SetUp() override
    {
        // Saved before the assignments below overwrite them; TearDown relies on the same index
        // order.
        m_saved[0] = CurrencyManager::sm_eur;
        m_saved[1] = CurrencyManager::sm_gbp;
        m_saved[2] = CurrencyManager::sm_inr;
        m_saved[3] = CurrencyManager::sm_cny;
        CurrencyManager::sm_eur = u8("€");
        CurrencyManager::sm_gbp = u8("£");
        CurrencyManager::sm_inr = u8("₹");
        CurrencyManager::sm_cny = u8("¥");
    }
    void TearDown() override
    {
        CurrencyManager::sm_eur = m_saved[0];
        CurrencyManager::sm_gbp = m_saved[1];
        CurrencyManager::sm_inr = m_saved[2];
        CurrencyManager::sm_cny = m_saved[3];
    }

    // The events of the text without the onLine reports.
    static std::vector<wxString> parse(const wxString& text, const wxString& fileName = wxString())
    {
        // A new parser per call keeps the member state of one text out of the next. Static state
        // of the parser class still carries over between calls.
        PokerStarsHandHistory parser;
        if (!fileName.empty())
            parser.setFileName(fileName);
        ParseEventRecorder recorder(parser);
        // Has to come before the text is fed, since events are recorded while feedText runs.
        recorder.skip("onLine");
        feedText(parser, text);
        return recorder.events();
    }

    // The events of one name among them.
    static std::vector<wxString> named(const std::vector<wxString>& events, const char* name)
    {
        std::vector<wxString> out;
        // The bracket ends the name, so asking for onTnySumRebuy finds "onTnySumRebuy(11)" but not
        // "onTnySumRebuys('Carol', ...)".
        const wxString prefix = wxString(name) + "(";
        for (const wxString& event : events)
            if (event.StartsWith(prefix))
                out.push_back(event);
        return out;
    }

    wxString m_saved[4];
};
}
