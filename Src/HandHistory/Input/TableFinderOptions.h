#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// The options the shared table finders read of the site families whose modules are not
// in the program yet (app-club skins, and the Advanced Poker Tools converter, whose real
// options follow below): the
// site's name from the lookup tables, the seat centre points of "Sites.json" (the shared
// default when it has none) and no preferred seat. Each family's module replaces its
// class when it comes.
class EliteHudOptions
{
public:
    static wxString siteName(int site);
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
