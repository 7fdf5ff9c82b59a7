/*
 * Links the producers of hands to the HUD controller through process-wide state: an atomic pointer
 * for the receiver and a mutex-guarded set of hooks for the start and stop calls.
 */
#include "HandHistory/Input/TableManager.h"

#include <mutex>
#include <utility>

#include "Core/Log.h"
#include "Core/Settings/HudOptions.h"

namespace
{
std::mutex g_lifecycleLock;
TableManager::Lifecycle g_lifecycle;

// Returns a copy, so that a hook runs after the lock is released and may itself call setLifecycle
// without deadlocking on this non-recursive mutex.
TableManager::Lifecycle lifecycle()
{
    std::lock_guard<std::mutex> guard(g_lifecycleLock);
    return g_lifecycle;
}
}

std::atomic<int> TableManager::sm_runState{TableManager::STATE_STOPPED};
std::atomic<TableManager::Receiver*> TableManager::sm_inst{nullptr};

wxSize TableManager::table_detail::scaleOrigSizeToPokerStars() const
{
    // A zero width would be a division by zero below.
    if (!HudOptions::useNewFontScaling() || reference_size.x == 0)
        return reference_size;
    // A nominal 1000 x 700 gives 792 x 554, cut from 554.4.
    return wxSize(792, static_cast<int>(static_cast<double>(reference_size.y) * 792.0 / reference_size.x));
}

TableManager::Receiver* TableManager::setInstance(Receiver* receiver)
{
    return sm_inst.exchange(receiver);
}

void TableManager::processHand(const HandHistoryDatabase::hand_info& hand)
{
    if (hand.players.getCount() > 10)
    {
        logMessage("TableManager (ERROR)", "Received hand with too many players: " + hand.normalized_text);
        return;
    }
    // One load serves both test and call, so a concurrent setInstance(nullptr) cannot null the
    // pointer between them.
    if (Receiver* receiver = sm_inst.load())
        receiver->processHand(hand);
}

TableManager::Lifecycle TableManager::setLifecycle(Lifecycle replacement)
{
    std::lock_guard<std::mutex> guard(g_lifecycleLock);
    // After the swap the parameter holds the former hooks.
    std::swap(g_lifecycle, replacement);
    return replacement;
}

void TableManager::startup()
{
    if (const Lifecycle hooks = lifecycle(); hooks.startup)
        hooks.startup();
}

void TableManager::shutdown()
{
    if (const Lifecycle hooks = lifecycle(); hooks.shutdown)
        hooks.shutdown();
}

void TableManager::autoImportShutdown()
{
    if (const Lifecycle hooks = lifecycle(); hooks.autoImportShutdown)
        hooks.autoImportShutdown();
}

void TableManager::replayerShutdown(void* replayer)
{
    if (const Lifecycle hooks = lifecycle(); hooks.replayerShutdown)
        hooks.replayerShutdown(replayer);
}
