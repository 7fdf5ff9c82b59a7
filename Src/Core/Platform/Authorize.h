#pragma once

#include <string>

#include <wx/string.h>

// Runs the program's root tool with administrator rights and collects what it prints.
//
// A run goes straight to the tool when the program already runs as root, and through
// pkexec (which asks for an administrator's password itself) otherwise. In test mode the
// tool runs directly as the current user, without any right. The tool is always started
// with an argument vector, never through a shell.
//
// One object serves one request and the runs made under it; it is not shared between
// threads.
class vnxAuthorize
{
public:
    enum request_e
    {
        // The administrator right, with a prompt and the path of the tool to run.
        requestAdministrator = 0,
        // The administrator and the task-port rights, without prompt.
        requestAdministratorTaskPort = 1,
    };

    // Statuses of execute besides 0 (the tool was started) and the statuses pkexec ends
    // with when it refuses (126: the password dialog was dismissed, 127: not authorised).
    enum
    {
        // No right was granted on this object.
        statusNotAuthorized = -1,
        // The tool (or pkexec) could not be started.
        statusCannotRun = -2,
    };

    vnxAuthorize();
    ~vnxAuthorize();
    vnxAuthorize(const vnxAuthorize&) = delete;
    vnxAuthorize& operator=(const vnxAuthorize&) = delete;

    // Kind 0 goes to requestAdmin; kind 1 is granted without a prompt; any other kind
    // gives false. Every request replaces the object's earlier one.
    bool request(request_e kind, const char* prompt, const char* value);
    // The administrator right: granted when the program runs as root, in test mode, or
    // when pkexec is there to ask for the password at each run. The prompt, with two line
    // feeds added, is kept as the text of the request (cut to 253 bytes at a character
    // boundary so that it fits the 256-byte buffer with its line feeds and end).
    bool requestAdmin(request_e kind, const char* prompt, const char* value);

    // Starts the tool with the arguments (a null-terminated list, the command word first)
    // and `input` on its standard input, makes one read of at most 16,384 bytes of its
    // standard output (which waits until the tool writes something or ends) and appends
    // what it read to `output`. The tool's end is not awaited. Returns 0 when the tool was
    // started; otherwise a status above, and `output` is untouched.
    int execute(const char* path, const char* const* arguments, std::string& output,
                const std::string& input = std::string());

    // The prompt of the last request with its two line feeds; empty for kind 1.
    const std::string& prompt() const { return m_prompt; }

    // Test mode: requests are granted without asking and the tool runs as the current
    // user. Process-wide.
    static void setTestMode(bool on);
    static bool testMode();

    // The Privacy panes of the system settings: there are none on this platform, so each
    // logs that it was asked for and does nothing.
    static void openSystemPreferencesSecurityPrivacy();
    static void openSystemPreferencesSecurityPrivacyAccessibility();
    static void openSystemPreferencesSecurityPrivacyScreenRecording();
    static void openSystemPreferencesSecurityPrivacyFilesAndFolders();
    static void openSystemPreferencesSecurityPrivacyAppManagement();

private:
    bool m_granted = false;
    std::string m_prompt;
};
