#pragma once

#include <X11/Xlib.h>

// A connection of the program's own to the X server, beside the toolkit's. Asking about
// or restacking above a window that has just gone is an ordinary event on such a
// connection: the request's own result (or the next look) says so, and the error must not
// reach Xlib's default handler, which ends the process. Errors of every other connection
// (the toolkit's) go on to the handler that was there before the first one opened.
//
// Null without a display. Thread-safe; the connection itself is the caller's to guard.
Display* vnxOpenOwnDisplay();
// Closes a connection vnxOpenOwnDisplay gave; null does nothing.
void vnxCloseOwnDisplay(Display* display);
