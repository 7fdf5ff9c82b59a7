#pragma once

// What the hand record builder's tests share: a parser that only emits what a test tells
// it to, a fixture with a builder connected to it, and a guard for the builder's
// services.

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace BuilderTest
{
// A parser without a format of its own: tests emit its events; it counts its resets.
class StubParser : public HandHistory
{
public:
    explicit StubParser(int siteId = 100)
        : HandHistory(siteId, "TestSite", "Test Site")
    {
    }
    bool nextLine(wxString) override { return true; }
    bool supportsHistory(const wxString&, const wxString&) override { return false; }
    void reset() override
    {
        ++resets;
        HandHistory::reset();
    }

    int resets = 0;
};

// Installs services for one test and puts the previous ones back.
class ServicesGuard
{
public:
    explicit ServicesGuard(const HandHistoryDatabase::Services& services)
        : m_previous(HandHistoryDatabase::setServices(services))
    {
    }
    ~ServicesGuard() { HandHistoryDatabase::setServices(m_previous); }
    ServicesGuard(const ServicesGuard&) = delete;
    ServicesGuard& operator=(const ServicesGuard&) = delete;

private:
    HandHistoryDatabase::Services m_previous;
};

inline wxDateTime handTime()
{
    return wxDateTime(5, wxDateTime::Mar, 2024, 18, 30, 0);
}

// A builder listening to a stub parser; events go in through the parser's signals as a
// site parser would send them.
class BuilderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The signs the currency manager's start-up fills.
        m_euro = CurrencyManager::sm_eur;
        CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
        builder.listenTo(&parser, false, false);
    }
    void TearDown() override { CurrencyManager::sm_eur = m_euro; }

    // Hand begin and hand information through the parser (which then knows the hand
    // number and adds it to error messages).
    void beginHand(const wxString& number = "1001", unsigned long long flags = 0)
    {
        parser.onHandBegin(number, handTime(), flags);
    }
    void cashInfo(const wxString& limit = "$0.50/$1 NL", int seats = 6, const wxString& table = "Alpha")
    {
        parser.signalHandInfo.emit("Holdem", "Cash", table, limit, limit, "", seats);
    }
    void tourneyInfo(const wxString& limit, const wxString& number = "3456789", int seats = 9)
    {
        parser.signalHandInfo.emit("Holdem", "Tournament", "T 1", limit, limit, number, seats);
    }
    void seat(int seat, const wxString& name, double stack = 100)
    {
        parser.signalPlayerInfo.emit(seat, name, stack, 0, false, "", 0);
    }
    void actionBegin(unsigned long long flags = 0) { parser.signalActionBegin.emit(flags); }

    HandHistoryDatabase::player_info& player(const wxString& name)
    {
        for (HandHistoryDatabase::player_info& p : builder.hand.players)
            if (p.name == name)
                return p;
        ADD_FAILURE() << "no player " << name;
        static HandHistoryDatabase::player_info none;
        return none;
    }

    StubParser parser;
    HandHistoryDatabase builder;

private:
    wxString m_euro;
};
} // namespace BuilderTest
