#include "Sites/MicroGaming/MicroGamingInterface.h"

#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Common/SiteText.h"
#include "Sites/MicroGaming/MicroGamingHandHistory.h"
#include "Sites/MicroGaming/MicroGamingHandHistoryFeeder.h"
#include "Sites/MicroGaming/MicroGamingOptions.h"

using namespace SiteText;

namespace
{
// Seconds of the local clock's face since 1 January 1970: summer time and the zone the
// program runs in never move a tournament's number.
long long wallSeconds(const wxDateTime& local)
{
    const wxDateTime::Tm tm = local.GetTm(wxDateTime::Local);
    // Days from the civil date (proleptic Gregorian calendar).
    long long y = tm.year;
    const int m = static_cast<int>(tm.mon) + 1;
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + tm.mday - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = era * 146097 + doe - 719468;
    return days * 86400 + tm.hour * 3600 + tm.min * 60 + tm.sec;
}
}

MicroGamingInterface::~MicroGamingInterface() = default;

int MicroGamingInterface::getSiteID()
{
    return SITE_ID;
}

wxString MicroGamingInterface::getSiteAbbr()
{
    return "PNL";
}

wxString MicroGamingInterface::getSiteName()
{
    return "MicroGaming";
}

wxString MicroGamingInterface::getSiteDisplayName()
{
    return "MicroGaming (MPN)";
}

SmartPointer<HandHistory> MicroGamingInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new MicroGamingHandHistory());
}

SmartPointer<HandHistoryFeeder> MicroGamingInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new MicroGamingHandHistoryFeeder(false));
}

bool MicroGamingInterface::allowAutoTreatAs(bool)
{
    return true;
}

int MicroGamingInterface::getExportEncoding()
{
    return 1;
}

bool MicroGamingInterface::isLobbyOpen()
{
    return false;
}

bool MicroGamingInterface::autoStartSuggestion()
{
    return false;
}

wxWindow* MicroGamingInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

bool MicroGamingInterface::verifyTableWindow(const HandHistoryDatabase::hand_info& hand)
{
    return has(hand.table_name, "Anonymous");
}

bool MicroGamingInterface::canOpenTable(int)
{
    return false;
}

bool MicroGamingInterface::hasUniqueTourneyIds()
{
    return false;
}

bool MicroGamingInterface::supportsAutoImport()
{
    return false;
}

void MicroGamingInterface::endTourney(wxString& tourneyNumber)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (unique_tourney& tourney : m_tourneys)
        if (tourney.uniqueNumber == tourneyNumber)
        {
            tourney.ended = true;
            break;
        }
}

wxString MicroGamingInterface::generateUniqueTourneyNo(wxString siteNumber, wxString dateText, double bigBlind,
                                                       bool reuseEnded)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_baseDate.IsValid())
        m_baseDate = wxDateTime(1, wxDateTime::Jan, 2003, 0, 0, 0);
    wxDateTime handTime;
    // A text the free-form reading cannot take counts as the base date, so that the hand
    // still gets a number of its own tournament.
    if (!handTime.ParseDateTime(dateText) || !handTime.IsValid())
        handTime = m_baseDate;
    for (unique_tourney& tourney : m_tourneys)
    {
        if (tourney.siteNumber != siteNumber || tourney.bigBlind > bigBlind || (tourney.ended && !reuseEnded))
            continue;
        if ((wallSeconds(handTime) - wallSeconds(tourney.lastSeen)) / 60 >= 16)
            continue;
        tourney.lastSeen = handTime;
        tourney.bigBlind = bigBlind;
        return tourney.uniqueNumber;
    }
    unique_tourney made;
    const long long minutes = (wallSeconds(handTime) - wallSeconds(m_baseDate)) / 60;
    made.uniqueNumber = siteNumber + wxString::Format("%d", static_cast<int>(minutes));
    made.siteNumber = siteNumber;
    made.lastSeen = handTime;
    made.bigBlind = bigBlind;
    m_tourneys.push_back(made);
    return made.uniqueNumber;
}
