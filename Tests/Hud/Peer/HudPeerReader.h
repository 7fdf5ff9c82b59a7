#pragma once

#include <cstdint>
#include <vector>

#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"

// The HUD program's side of the channel as the peer program and the channel benchmark
// play it: take every unread command out of a pipe, holding its lock only while the bytes
// are copied, and apply them in order; write requests back.

// Applies each command of one batch; false as soon as `apply` returns false (the rest of
// the batch is dropped).
template <typename Apply>
bool readBatch(vnxPipe& pipe, std::vector<uint8_t>& batch, HudCommand& command, Apply&& apply)
{
    batch.clear();
    uint8_t* start = nullptr;
    if (uint8_t* end = pipe.FastReadBegin(&start))
    {
        batch.assign(start, end);
        pipe.FastReadEnd();
    }
    const uint8_t* at = batch.data();
    const uint8_t* stop = batch.data() + batch.size();
    while (at < stop && (at = command.read(at, stop)) != nullptr)
    {
        if (!apply(command))
            return false;
    }
    return true;
}

// Writes one request and wakes the main program; a full pipe drops it.
inline bool sendRequest(vnxPipe& pipe, const HudCommand& command)
{
    uint8_t* at = pipe.FastWriteBegin(command.size());
    if (at)
    {
        command.write(at);
        pipe.FastWriteEnd(command.size());
    }
    pipe.WakeUp();
    return at != nullptr;
}
