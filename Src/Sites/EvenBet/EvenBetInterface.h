#pragma once

#include "HandHistory/Input/SiteInterface.h"

// What every EvenBet skin's site shares: the text feeder (UTF-8 when the bytes are valid
// UTF-8, else Windows-1252), exports with the UTF-8 byte-order mark, automatic import off
// until the user turns it on, the configuration page of the skin (folders, preferred
// seat), the shared EvenBet table finder on the skin's options, and no file-in-use check
// when a processed file is archived. Each skin gives its id, names, parser and importer.
class EvenBetInterface : public SiteInterface
{
public:
    EvenBetInterface();

    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override;
    int getExportEncoding() override;
    bool autoStartSuggestion() override;
    wxWindow* getConfiguration(wxWindow* parent) override;
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override;
    bool supportsFileInUseCheck() override;
    vnSiteConfigPreferredSeat* getConfigPreferredSeat(SlotContainer& slots) override;

    // The seat boxes of the preferred-seat picture of a table size, seat 1 first.
    static Array<wxPoint> pictureSeats(int size);
};
