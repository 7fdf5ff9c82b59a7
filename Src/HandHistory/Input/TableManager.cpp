#include "HandHistory/Input/TableManager.h"

#include "Core/Log.h"

std::atomic<int> TableManager::sm_runState{TableManager::STATE_STOPPED};
std::atomic<TableManager::Receiver*> TableManager::sm_inst{nullptr};

TableManager::Receiver* TableManager::setInstance(Receiver* receiver)
{
    return sm_inst.exchange(receiver);
}

void TableManager::processHand(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.players.getCount() > 10)
    {
        logMessage("TableManager", wxString::Format("Received hand with too many players: %d", hand.players.getCount()));
        return;
    }
    if (Receiver* receiver = sm_inst.load())
        receiver->processHand(hand);
}
