#pragma once

// The hand records a detection run keeps, and the instantiation of the detector's
// hand-record operations on HandHistoryDatabase::hand_info (definitions in
// TourneyDetectHands.cpp). Include this where those operations are called.
#include <map>

#include "Core/SmartPointer.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

struct TourneyDetect::HandState
{
    using Hand = HandHistoryDatabase::hand_info;

    // The feeder and builder through which stored hand texts are parsed again.
    SmartPointer<HandHistoryFeederMemory> memoryFeeder;
    SmartPointer<HandHistoryDatabase> handBuilder;
    Hand lastHand;
    Hand firstHand;
    // Hands already parsed in this run, by stored id; at most 200.
    std::map<int, Hand> handCache;
};

template <>
bool TourneyDetect::loadHandInfo<HandHistoryDatabase::hand_info>(SmartPointer<Connection> conn,
                                                                 HandHistoryDatabase::hand_info& hand, int handId,
                                                                 bool tourney, wxString& error);
template <>
bool TourneyDetect::handGapTest<HandHistoryDatabase::hand_info>(const HandHistoryDatabase::hand_info& earlier,
                                                                const HandHistoryDatabase::hand_info& later);
template <>
void TourneyDetect::firstHandRules<HandHistoryDatabase::hand_info>(const HandHistoryDatabase::hand_info& hand);
template <>
void TourneyDetect::calcRebuyAddon<HandHistoryDatabase::hand_info>(
    const HandHistoryDatabase::hand_info& hand, const HandHistoryDatabase::hand_info& later, int playerIndex,
    int64_t& gapMs, bool gap, double& lastChips, bool& suspected, bool& repeated, bool bustedSeenLater);
template <>
void TourneyDetect::parseRebuyAddon<HandHistoryDatabase::hand_info>(
    wxStringArray& lines, const HandHistoryDatabase::hand_info& hand, const HandHistoryDatabase::hand_info& later,
    int playerIndex, int64_t& gapMs, bool gap, double& lastChips, bool& suspected, bool& repeated,
    bool bustedSeenLater);
template <>
void TourneyDetect::setIntrahandICMPctChange<HandHistoryDatabase::hand_info>(
    SmartPointer<Connection> conn, const HandHistoryDatabase::hand_info& hand, int handId);
