#pragma once

#include <initializer_list>
#include <string>

#include <wx/string.h>

class vnxAuthorize;

// The client of the root tool Velvane4Helper: builds a command's argument vector, runs
// the tool once under the caller's authorization, reads what it printed and turns its
// result number into a message.
//
// Passwords never go onto the tool's command line: their place holds "-" and the password
// goes to the tool's standard input.
//
// A client object serves one caller's sequence of commands on one thread.
class vnxSystemHelper
{
public:
    // The message of the last failed run; empty until a run fails.
    wxString m_error;
    // What the tool printed in the last run that reached it.
    wxString m_output;
    // The caller's authorization, not owned. Null: the commands that may run without one
    // ("postgres.ctl") ask for the right themselves; the others fail.
    vnxAuthorize* m_authorize;

    explicit vnxSystemHelper(vnxAuthorize* authorize);
    ~vnxSystemHelper();

    // Asks for the administrator right on the authorization with the prompt, for the tool.
    static bool preAuthorize(vnxAuthorize* authorize, const wxString& prompt);
    bool authorize(const wxString& prompt);

    // Runs the tool with the argument vector (null-terminated UTF-8 texts, the command
    // word first) and `input` on its standard input; true when it reported result 0.
    bool execute(const char* const* arguments, const std::string& input = std::string());

    bool postgresCtl(const wxString& action, const wxString& installationDirectory);
    bool postgresInstall(const wxString& installer, const wxString& prefix, const wxString& account,
                         const wxString& password, int port);
    bool postgresUninstall(const wxString& installationDirectory);
    bool postgresUpgrade(const wxString& oldDirectory, const wxString& newDirectory, const wxString& password);
    bool postgresVacuum(const wxString& installationDirectory, const wxString& password);
    bool writeStarsAuditFile(const wxString& settingsFile, const wxString& auditFolder);

    // The tool's path: the folder of the running program + "/Velvane4Helper", worked
    // out once. setToolPath puts another in its place (tests, other layouts).
    static wxString getToolPath();
    static void setToolPath(const wxString& path);

    // A path as the tool expects the escaped arguments: "//" made "/", then every space
    // written as a backslash and a space.
    static wxString escapePath(const wxString& path);
    // The message of a result number ("Unknown" outside 1 to 7).
    static wxString resultMessage(long result);

private:
    bool run(const char* command, std::initializer_list<wxString> arguments, const wxString* password = nullptr);
};
