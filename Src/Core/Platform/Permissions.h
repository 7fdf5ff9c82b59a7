#pragma once

#include <functional>

#include <wx/string.h>

// The privacy permissions the program needs to find poker-table windows and draw the HUD
// (Accessibility and Screen Recording), and the text that records on which computer they
// were last confirmed. This platform has no such permissions: both are reported granted
// and the requests do nothing, unless hooks (tests, or another desktop's checks) answer
// instead.
//
// The class System offers these operations as its own by deriving from this one.
class SystemPermissions
{
public:
    SystemPermissions() = delete;

    // Filled by HasSecurityPermissions.
    struct macos_security_info_t
    {
        bool screenRecordingGranted;
        bool accessibilityGranted;
    };

    // The product's signer identity, the second half of securityPermissionsHash.
    static const char* const kAppleDeveloperSignature;

    static bool HasAccessibilityPermission();
    // Asks for the permission when it is missing; otherwise nothing.
    static void RequestAccessibilityPermission();
    static bool HasScreenRecordingPermission();
    static void RequestScreenRecordingPermission();
    // Screen Recording and Accessibility both granted; fills `info` when it is not null.
    static bool HasSecurityPermissions(macos_security_info_t* info);

    // "<computer id>|<signer>": the computer id is the first line of /etc/machine-id,
    // empty when it cannot be read, so the text then begins with "|".
    static wxString securityPermissionsHash();
    // The computer id as read from the file (for tests and other files).
    static wxString machineId(const wxString& path = "/etc/machine-id");

    // Answers in place of the platform. An empty function keeps the default (granted;
    // requests do nothing).
    struct Hooks
    {
        std::function<bool()> hasAccessibility;
        std::function<bool()> hasScreenRecording;
        std::function<void()> requestAccessibility;
        std::function<void()> requestScreenRecording;
    };
    // Installs the hooks and returns the ones they replace. GUI thread.
    static Hooks setHooks(Hooks hooks);
};
