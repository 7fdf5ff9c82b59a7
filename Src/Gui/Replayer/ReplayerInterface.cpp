/*
 * Supplies the preferred-seat panel with the replayer's table sizes, stored seats, pictures and
 * seat positions. Building the panel reads the seats from ReplayerOptions and remembers them in
 * two static arrays; restoreOptions() writes these back, which undoes what was changed since the
 * last panel was built. The two hand history getters return default-constructed pointers.
 */
#include "Gui/Replayer/ReplayerInterface.h"

#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayerOptions.h"

// Index i of both arrays belongs to the same table size. Until a panel has been built both are
// empty, and restoreOptions() then writes nothing.
Array<int> ReplayerInterface::m_validSeats;
Array<int> ReplayerInterface::m_prefSeatBackup;

namespace
{
Array<wxPoint> points(std::initializer_list<std::pair<int, int>> seats)
{
    Array<wxPoint> result;
    for (const auto& [x, y] : seats)
        result.add(wxPoint(x, y));
    return result;
}
} // namespace

ReplayerInterface* ReplayerInterface::inst()
{
    // Created by the first call and never deleted.
    static ReplayerInterface* instance = new ReplayerInterface();
    return instance;
}

SmartPointer<HandHistory> ReplayerInterface::getHandHistory()
{
    return SmartPointer<HandHistory>();
}

SmartPointer<HandHistoryFeeder> ReplayerInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>();
}

vnSiteConfigPreferredSeat* ReplayerInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // A second panel replaces the backup with the seats stored at that time, so earlier changes
    // can no longer be undone.
    m_validSeats = Array<int>();
    m_prefSeatBackup = Array<int>();
    Array<wxString> pictures;
    // The order 10, 9, 6, 2 must match the order of the layouts added below, since entry i of each
    // array describes the same table.
    for (const int size : {10, 9, 6, 2})
    {
        m_validSeats.add(size);
        m_prefSeatBackup.add(ReplayerOptions::prefSeat(size));
        pictures.add(wxString::Format("Sites/PokerStars/PrefSeatCfg-PokerStars-%dm.png", size));
    }
    Array<Array<wxPoint>> layout;
    layout.add(points({{313, 9}, {416, 42}, {434, 131}, {383, 206}, {284, 216}, {171, 217}, {67, 205}, {6, 130},
                       {29, 42}, {134, 6}}));
    layout.add(points({{319, 7}, {417, 53}, {425, 170}, {328, 211}, {227, 210}, {123, 212}, {19, 170}, {23, 53},
                       {128, 7}}));
    layout.add(points({{319, 5}, {434, 122}, {299, 214}, {152, 215}, {6, 122}, {129, 5}}));
    layout.add(points({{434, 122}, {7, 123}}));
    Array<int> seats;
    for (int i = 0; i < m_prefSeatBackup.getCount(); ++i)
        seats.add(m_prefSeatBackup[i]);
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, m_validSeats, seats, pictures, layout, wxSize(58, 58), wxString());
    slots.addSlot(item->sigChanged.connect(
        new Slot_2_Func<int, int>(&item->sigChanged, &vnReplayerOptions::prefSeatChanged)));
    return item;
}

void ReplayerInterface::restoreOptions()
{
    for (int i = 0; i < m_validSeats.getCount() && i < m_prefSeatBackup.getCount(); ++i)
        ReplayerOptions::prefSeat(m_validSeats[i], m_prefSeatBackup[i]);
}
