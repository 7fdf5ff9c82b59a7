#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// What a site built on the app-club interface answers about its preferred seat by table
// size (the app clubs, CoinPoker and the sites of the same tool).
class EliteHudSeatAnswer
{
public:
    virtual ~EliteHudSeatAnswer() = default;
    virtual int preferredSeat(int seats) = 0;
};

// The settings of the app-club sites (and the other sites whose hands the EliteHud tool
// writes), each in the group "Site." + the site name: the hand-history folders
// ("HandHistoryDirectory", each folder followed by ";", "-" for an empty list) and the
// preferred seats ("Preferred.%d" by table size, empty for none). By site id through the
// site registry: the site's name, its preferred seat and its seat centre points (396,282
// for every seat when "Sites.json" has none). Nothing is kept in memory; any thread.
class EliteHudOptions
{
public:
    // The longest stored folder list the settings store keeps whole.
    static constexpr size_t MAX_STORED = 4095;

    static Array<wxString> handHistoryDirectories(const wxString& siteName);
    // False (nothing stored) when the list's text would be longer than MAX_STORED.
    static bool handHistoryDirectories(const Array<wxString>& folders, const wxString& siteName);
    static wxString siteName(int site);
    static int preferredSeat(int site, const wxString& siteName, int seats);
    static void preferredSeat(const wxString& siteName, int seats, int seat);
    static Array<wxPoint> centerPoints(int site, int seats, const wxString& skin);
    static int preferredSeat(int site, int seats);
};

// What the EvenBet table finder reads of an EvenBet site: its name, its seat centre points
// and the preferred seat. The EvenBet module installs its options at start; until then
// the lookup tables' name, the "Sites.json" points (the shared default when it has none)
// and no preferred seat.
struct EvenBetFinderOptions
{
    wxString (*siteName)(int site) = nullptr;
    Array<wxPoint> (*centerPoints)(int site, int seats, const wxString& skin) = nullptr;
    int (*preferredSeat)(int site, int seats) = nullptr;
};
void setEvenBetFinderOptions(const EvenBetFinderOptions& options);
EvenBetFinderOptions evenBetFinderOptions();

// The settings of the sites whose hands come through the Advanced Poker Tools converters
// (Adda52, Chico, PokerBaazi, Spartan, Vbet, Svenska Spel), each in the section "Site." +
// the site name: the hand-history folders ("HandHistoryDirectory", each folder followed by
// ";", "-" for a list the user emptied; the older key "HandHistoryDirectories" is read
// when it is empty) and the seat centre points ("CenterPoints.%d"). No folder detection,
// no preferred seat. Also the output folders that the Chico converter's configuration
// files name. Nothing is kept in memory; any thread.
class AdvancedPokerToolsOptions
{
public:
    static Array<wxString> handHistoryDirectories(const wxString& name);
    static void handHistoryDirectories(const Array<wxString>& folders, const wxString& name);
    static void handHistoryDirectoriesReset(const wxString& name);
    static Array<wxPoint> centerPoints(int seats, const wxString& name);
    static int preferredSeat(int seats);

    // The folder of the Chico converter's configuration files:
    // "AdvancedPokerTools/AdvancedChicoConverter/cfg" below the Chico client's home folder
    // (the "ClientFolder" setting of "Site.Chico" + "/Home", else the user's home).
    static wxString converterConfigFolder();
    // The "outDir" of each converter file ("BetonConverter", "SportsBetConverter",
    // "TigerConverter" + ".json"), in that order, each text once (letter case counts).
    static Array<wxString> converterOutputDirectories();
    // The "outDir" member of one converter file (JSON, comments allowed); empty when the
    // file is missing, unreadable, has a JSON error or no such member.
    static wxString readConverterOutDir(const wxString& path);
};

// The Chico folders: the configured ones followed by the converter's output folders,
// nothing removed (a folder in both lists stands twice).
Array<wxString> chicoHandHistoryDirectories();
void chicoHandHistoryDirectories(const Array<wxString>& folders);
