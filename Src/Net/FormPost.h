#pragma once

#include <wx/buffer.h>
#include <wx/string.h>

class Headers;

// The one-call HTTP exchange: connects to `server`, POSTs `body` (its UTF-8 bytes) with
// `contentType` to `path`, or GETs `path` when the content type is empty, and copies the
// reply body into `response`. True when the connection was made and the exchange ran to
// its end; the HTTP status is for the caller to judge from the body (the client logs a
// failing one). A failed connection leaves `response` untouched.
//
// It belongs with the core runtime's functions by name but needs the HTTP client, so it
// lives beside it. Blocks the calling thread for the whole exchange; keeps no state, so
// calls on several threads do not meet.
bool vnxPostFormData(const wxString& server, const wxString& path, const wxString& contentType,
                     const wxString& body, int timeoutMs, wxMemoryBuffer& response, bool logAttempt,
                     Headers* headers);
