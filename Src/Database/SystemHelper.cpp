#include "Database/SystemHelper.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <limits.h>
#include <unistd.h>

#include "Core/Platform/Authorize.h"

namespace
{
// What the tool finds in a password's place: the password follows on standard input.
const char* const passwordFromInput = "-";

std::mutex s_toolPathLock;
wxString s_toolPath;

wxString programFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return wxString();
    path[n] = '\0';
    return wxString::FromUTF8(path).BeforeLast('/');
}

// The tool's output in the current locale's encoding; bytes that do not decode are taken
// one character each, so that a result line is never lost to a stray byte.
wxString decoded(const std::string& bytes)
{
    wxString text(bytes.c_str(), *wxConvCurrent, bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.c_str(), wxConvISO8859_1, bytes.size());
    return text;
}

// The number at the front of the text: an optional minus and decimal digits. False when
// there is none.
bool leadingNumber(const wxString& text, long& number)
{
    size_t end = 0;
    if (end < text.size() && text[end] == '-')
        ++end;
    const size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end > digits && text.substr(0, end).ToLong(&number);
}
}

vnxSystemHelper::vnxSystemHelper(vnxAuthorize* authorize)
    : m_authorize(authorize)
{
}

vnxSystemHelper::~vnxSystemHelper() = default;

wxString vnxSystemHelper::getToolPath()
{
    std::lock_guard<std::mutex> lock(s_toolPathLock);
    if (s_toolPath.empty())
        s_toolPath = programFolder() + "/Velvane4Helper";
    return s_toolPath;
}

void vnxSystemHelper::setToolPath(const wxString& path)
{
    std::lock_guard<std::mutex> lock(s_toolPathLock);
    s_toolPath = path;
}

wxString vnxSystemHelper::escapePath(const wxString& path)
{
    wxString out = path;
    out.Replace("//", "/");
    out.Replace(" ", "\\ ");
    return out;
}

wxString vnxSystemHelper::resultMessage(long result)
{
    switch (result)
    {
    case 1: return "Invalid Parameters";
    case 2: return "Invalid Command";
    case 3: return "Bad Parameters";
    case 4: return "Access Denied";
    case 5: return "Root Denied";
    case 6: return "Exec Denied";
    case 7: return "Set UserID Denied";
    default: return "Unknown";
    }
}

bool vnxSystemHelper::preAuthorize(vnxAuthorize* authorize, const wxString& prompt)
{
    if (!authorize)
        return false;
    return authorize->request(vnxAuthorize::requestAdministrator, prompt.utf8_str(), getToolPath().utf8_str());
}

bool vnxSystemHelper::authorize(const wxString& prompt)
{
    return preAuthorize(m_authorize, prompt);
}

bool vnxSystemHelper::execute(const char* const* arguments, const std::string& input)
{
    if (!m_authorize)
    {
        m_error = wxString::Format("macos [%i]", static_cast<int>(vnxAuthorize::statusNotAuthorized));
        return false;
    }
    std::string output;
    const int status = m_authorize->execute(getToolPath().utf8_str(), arguments, output, input);
    if (status != 0)
    {
        m_error = wxString::Format("macos [%i]", status);
        return false;
    }
    m_output = decoded(output);

    // The tool's last act is its result line. A run without one did not finish (the tool
    // crashed or was killed, or printed nothing we could read) and is no success.
    const size_t at = m_output.rfind("result: ");
    long result = 0;
    if (at == wxString::npos || !leadingNumber(m_output.Mid(at + 8), result))
    {
        m_error = "SystemHelper: No result from the tool";
        return false;
    }
    if (result == 0)
        return true;
    m_error = wxString::Format("SystemHelper: %s [%i]", resultMessage(result), static_cast<int>(result));
    return false;
}

bool vnxSystemHelper::run(const char* command, std::initializer_list<wxString> arguments, const wxString* password)
{
    std::vector<std::string> texts;
    texts.emplace_back(command);
    for (const wxString& argument : arguments)
        texts.emplace_back(argument.utf8_string());
    std::vector<const char*> argv;
    for (const std::string& text : texts)
        argv.push_back(text.c_str());
    argv.push_back(nullptr);
    std::string input = password ? password->utf8_string() : std::string();
    const bool ok = execute(argv.data(), input);
    std::fill(input.begin(), input.end(), '\0');
    return ok;
}

bool vnxSystemHelper::postgresCtl(const wxString& action, const wxString& installationDirectory)
{
    if (m_authorize)
        return run("postgres.ctl", {action, installationDirectory});
    // Server menu items, the tuner and the recovery after a lost connection have no
    // authorization of their own: ask for the right as the management dialog does.
    vnxAuthorize own;
    const wxString prompt =
        action == "restart" ? "Restart PostgreSQL Database Service" : "Start/Stop PostgreSQL Database Service";
    m_authorize = &own;
    bool ok = authorize(prompt);
    if (ok)
        ok = run("postgres.ctl", {action, installationDirectory});
    else
        m_error = wxString::Format("macos [%i]", static_cast<int>(vnxAuthorize::statusNotAuthorized));
    m_authorize = nullptr;
    return ok;
}

bool vnxSystemHelper::postgresInstall(const wxString& installer, const wxString& prefix, const wxString& account,
                                      const wxString& password, int port)
{
    return run("postgres.install",
               {escapePath(installer), escapePath(prefix), account, passwordFromInput, wxString::Format("%i", port)},
               &password);
}

bool vnxSystemHelper::postgresUninstall(const wxString& installationDirectory)
{
    return run("postgres.uninstall", {escapePath(installationDirectory)});
}

bool vnxSystemHelper::postgresUpgrade(const wxString& oldDirectory, const wxString& newDirectory,
                                      const wxString& password)
{
    return run("postgres.upgrade", {oldDirectory, newDirectory, passwordFromInput}, &password);
}

bool vnxSystemHelper::postgresVacuum(const wxString& installationDirectory, const wxString& password)
{
    return run("postgres.vacuum", {installationDirectory, passwordFromInput}, &password);
}

bool vnxSystemHelper::writeStarsAuditFile(const wxString& settingsFile, const wxString& auditFolder)
{
    return run("stars.config", {"\"" + settingsFile + "\"", "\"" + auditFolder + "\""});
}
