#pragma once

#include "HandHistory/Input/SiteInterface.h"

// What the interfaces of the closed sites share: their files are imported by hand from
// disk only, so none offers automatic import, a configuration page, an auto-importer or a
// table-window search. They hold no state; every factory call builds a new object.
class ClosedSiteInterface : public SiteInterface
{
public:
    SmartPointer<AutoImporter> getAutoImporter() override;
    bool allowAutoTreatAs(bool tournament) override;
    bool autoStartSuggestion() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    bool canOpenTable(int table) override;
    bool supportsAutoImport() override;
};

// Everleaf Gaming (id 2300, "EL"): its parser and the feeder that folds the tournament
// number blocks into the hands. Its ten-seat tables were often played short-handed, so
// the treat-as classing is offered and looks at the players, not the highest seat.
class EverleafInterface : public ClosedSiteInterface
{
public:
    static constexpr int SITE_ID = 2300;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    bool allowAutoTreatAs(bool tournament) override;
    bool ignoreSeatNumberTreatAs(bool tournament) override;
    wxString getActiveHero() override;
};

// The Cryptologic network (id 1500, "CRL"): its parser and the text feeder (UTF-8).
class CryptologicInterface : public ClosedSiteInterface
{
public:
    static constexpr int SITE_ID = 1500;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
};

// The Tribeca Tables Network (id 1900, "TT"): its parser and the text feeder (UTF-16).
class TribecaInterface : public ClosedSiteInterface
{
public:
    static constexpr int SITE_ID = 1900;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
};

// Absolute Poker before the Cereus network (id 1800, "AP"): its parser and the text feeder
// (UTF-16).
class OldAPInterface : public ClosedSiteInterface
{
public:
    static constexpr int SITE_ID = 1800;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
};

// UltimateBet before the Cereus network (id 1700, "UB"): its parser and the text feeder
// (UTF-16).
class OldUBInterface : public ClosedSiteInterface
{
public:
    static constexpr int SITE_ID = 1700;

    int getSiteID() override;
    wxString getSiteAbbr() override;
    wxString getSiteName() override;
    SmartPointer<HandHistory> getHandHistory() override;
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
};
