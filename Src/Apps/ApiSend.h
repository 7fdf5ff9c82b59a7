#pragma once

#include <mutex>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"

// A short-lived sender bound to one app by name: each call sends one request or event to
// the app over the app channel, waits for the answer on the caller's thread and keeps its
// "result" (m_result) or the error text (m_error).
class VelvaneApiSend
{
public:
    explicit VelvaneApiSend(const wxString& app);

    bool isAppValid() const;

    // The common exchange of the events.
    bool processRemoteRequest(const wxString& method, const wxJSONValue& params, bool longWait, unsigned ms);
    // Reads one answer text; true when it holds a "result".
    bool jsonResponseString(const wxString& text, int expectedId);

    bool sendImportStarted(const wxString& importType);
    bool sendImportStopped();
    bool sendHand(const wxString& handText, bool imported);
    bool sendTables(const wxJSONValue& tables);
    // Seat centres in pixels of a window of the given size.
    bool sendReplay(const wxSize& windowSize, const wxString& handText, const std::vector<wxPoint>& seatCentres);
    bool sendNote(const wxString& player, int siteId, const wxString& noteText, const Array<wxString>& cashAutoNotes,
                  const Array<wxString>& tournamentAutoNotes, const wxColour& colour);
    bool sendTags(int siteId, const wxString& handNumber, bool tournament, const Array<wxString>& tags);
    bool sendCallback(const wxString& name, const wxPoint& position, int windowId);
    bool sendMenuItem(const wxString& item);
    bool sendDatabaseRestoreBegin();
    bool sendDatabaseRestoreComplete();
    bool sendSleepBegin();
    bool sendSleepEnd();
    bool sendStatsChanged();
    bool sendSettingsChanged(const wxString& setting, const wxJSONValue& value);
    bool sendQuit();
    bool sendNoop();
    bool sendCallbackNotification(int callerId, const wxString& callerMethod, const wxJSONValue& result);
    bool sendCallbackNotificationSuccess(int callerId, const wxString& callerMethod);
    bool sendCallbackNotificationFailure(int callerId, const wxString& callerMethod, const wxString& message, int code);

    // Requests whose answer the caller reads.
    bool queryPlayer(const wxString& tableType, const wxString& stat, const wxString& siteId, const wxString& player,
                     const wxString& filters);
    bool queryPlayerMultiple(const wxString& tableType, const Array<wxString>& stats, const wxString& siteId,
                             const wxString& player, const wxString& filters);
    bool getPlayerNotes(int siteId, const wxString& player, const wxString& lastHandNumber, const wxString& tabName);
    bool getNoteHands(const wxString& noteId);

    // The note object of the "notes" event and of the answer to a notes query.
    static wxJSONValue buildNoteObject(const wxString& player, int siteId, const wxString& noteText,
                                       const Array<wxString>& cashAutoNotes, const Array<wxString>& tournamentAutoNotes,
                                       const wxColour& colour);
    // "%.4f,%.4f" of a point as fractions of the window's size.
    static wxString centrePoint(const wxSize& windowSize, const wxPoint& point);
    // "ff" and the colour's red, green and blue in lower-case hexadecimal.
    static wxString colourText(const wxColour& colour);
    // Base64 of the text's UTF-8 bytes.
    static wxString base64Text(const wxString& text);

    static void cancelCallback(const wxString& app, int callerId);
    // Consumes one cancellation of the pair; false when there is none.
    static bool isCallbackCancelled(const wxString& app, int callerId);

    wxString m_app;
    wxJSONValue m_result;
    wxString m_error;

private:
    bool directRequest(const wxString& method, const wxJSONValue& params, int ms);
    bool sendResultCallback(int callerId, const wxString& callerMethod, const wxJSONValue& params);

    static std::recursive_mutex sm_cs;
    static std::vector<std::pair<wxString, int>> sm_cancelledCallbacks;
};
