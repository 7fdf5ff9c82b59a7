/*
 * Keeps the tag list received by command and, indexed by overlay id, the hands tagged on each
 * overlay. A new tag list replaces the old one and is announced by sm_signalTagsUpdated. tagHand
 * flips a tag in the overlay's list and then emits the resulting state as a request, while chkHand
 * answers from that same list. The static check and toggle functions do the list work on whatever
 * list they are given and take no lock themselves.
 */
#include "HudApp/Menus/HudTagManager.h"

#include <algorithm>

#include "Core/BitmapManager.h"
#include "HudApp/Log.h"

namespace
{
const char* const kComponent = "HudTagManager";
constexpr size_t initialSlots = 64;
constexpr int maxHands = 5;

// Returns the index of the hand's record or -1. Comparing lengths first rejects most mismatches
// cheaply.
int findHand(const HudTagManager::HandList& hands, const wxString& hand)
{
    for (int i = 0; i < hands.getCount(); ++i)
    {
        if (hands[i].hand.length() == hand.length() && hands[i].hand == hand)
            return i;
    }
    return -1;
}

int findTag(const Array<wxString>& tags, const wxString& tag)
{
    for (int i = 0; i < tags.getCount(); ++i)
    {
        if (tags[i] == tag)
            return i;
    }
    return -1;
}
}

Signal_1<const HudCommand&> HudTagManager::sm_signalRequest;
Signal_0 HudTagManager::sm_signalTagsUpdated;

HudTagManager::HudTagManager()
    : m_hands(initialSlots)
{
}

HudTagManager& HudTagManager::inst()
{
    static HudTagManager manager;
    return manager;
}

void HudTagManager::onCommand(const HudCommand& cmd)
{
    inst().command(cmd);
}

void HudTagManager::command(const HudCommand& cmd)
{
    // A command with another mark leaves the current tags in place and emits nothing.
    if (cmd.param_uint8(0) != formatMark)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // A negative count reads as no tags.
    const int count = std::max(0, cmd.param_int32(1));
    Array<tag_info_t> tags;
    tags.allocate(0, std::max(count, 10));
    for (int i = 0; i < count; ++i)
    {
        tag_info_t tag;
        // After the mark and the count come pairs of name and image file: tag 0 is at 2 and 3, tag
        // 2 at 6 and 7.
        tag.name = cmd.param_string(static_cast<unsigned>(2 + 2 * i));
        const wxString file = cmd.param_string(static_cast<unsigned>(3 + 2 * i));
        tag.image = BitmapManager::inst().getUserBitmap("Tags/" + file);
        tag.checkedImage = BitmapManager::createCheckedBitmap(tag.image);
        // A bad image is only logged; the tag still enters the list under its name.
        if (!tag.image.IsOk())
            logMessage("HudTagManager (ERROR)", "Bad tag image: " + file);
        if (!tag.checkedImage.IsOk())
            logMessage("HudTagManager (ERROR)", "Bad tag image: " + file);
        tags.add(tag);
    }
    m_tags = tags;
    logMessage(kComponent, wxString::Format("Loaded %d tags", count));
    // Emitted with m_mutex still held. As the mutex is recursive, a slot running on this thread
    // can call getHandTags(), while other threads wait until the slots return.
    sm_signalTagsUpdated.emit();
}

Array<HudTagManager::tag_info_t> HudTagManager::getHandTags() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    Array<tag_info_t> copy;
    for (int i = 0; i < m_tags.getCount(); ++i)
        copy.add(m_tags[i]);
    return copy;
}

bool HudTagManager::checkHandTag(const HandList& hands, const wxString& hand, const wxString& tag)
{
    const int at = findHand(hands, hand);
    return at >= 0 && findTag(hands[at].tags, tag) >= 0;
}

// Flips one tag of one hand and returns the new state, true when the tag is now on.
bool HudTagManager::toggleHandTag(HandList& hands, const wxString& hand, const wxString& tag)
{
    const int at = findHand(hands, hand);
    if (at >= 0)
    {
        Array<wxString>& tags = hands[at].tags;
        const int found = findTag(tags, tag);
        if (found >= 0)
        {
            // Removing the last tag leaves the hand's record with an empty tag list, so it still
            // counts towards the maxHands limit.
            tags.removeAt(found);
            return false;
        }
        tags.add(tag);
        return true;
    }
    hand_info_t record;
    record.hand = hand;
    record.tags.add(tag);
    hands.add(record);
    // New hands go to the end, so index 0 is the one recorded first: adding a sixth drops the
    // first. Tagging a hand that is already listed does not move it.
    while (hands.getCount() > maxHands)
        hands.removeAt(0);
    return true;
}

bool HudTagManager::chkHand(uint32_t overlayId, const wxString& hand, const wxString& tag) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // An overlay id without a slot simply has no tags; asking does not grow the vector.
    return overlayId < m_hands.size() && checkHandTag(m_hands[overlayId], hand, tag);
}

void HudTagManager::tagHand(uint32_t overlayId, const wxString& hand, const wxString& tag)
{
    bool on;
    {
        std::lock_guard<std::recursive_mutex> guard(m_mutex);
        // Ids index the vector directly, so it grows to cover them with a few to spare: id 64
        // gives 68 slots, enough up to id 67. Widening before the addition avoids a wrap near the
        // top of the 32-bit range where size_t is larger.
        if (overlayId >= m_hands.size())
            m_hands.resize(static_cast<size_t>(overlayId) + 4);
        on = toggleHandTag(m_hands[overlayId], hand, tag);
    }
    HudCommand request(HUD_CMD_WINDOW_UPDATER_REQUEST);
    request.push(static_cast<unsigned char>(subTagHand));
    request.push(static_cast<unsigned int>(overlayId));
    request.push(hand);
    request.push(tag);
    // Sends the resulting state rather than a bare toggle, so the receiver need not know what the
    // tag was before.
    request.push(on);
    sm_signalRequest.emit(request);
    logMessage("TableMenu", wxString(on ? "Tagging" : "Untagging") + " Hand #" + hand + " with " + tag);
}

size_t HudTagManager::getSlotCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_hands.size();
}

void HudTagManager::reset()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_tags = Array<tag_info_t>();
    m_hands.assign(initialSlots, HandList());
}
