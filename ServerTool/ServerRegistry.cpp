#include "ServerRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The value as the main program's INI reader gives it back: an optional pair of
// surrounding double quotes, and the escapes \\ \" \n \r \t.
std::string readValue(const std::string& raw)
{
    std::string text = trim(raw);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        }
        else
            out += text[i];
    }
    return out;
}

std::string writeValue(const std::string& value)
{
    const bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ' || value.front() == '"' ||
                                          value.front() == '\t' || value.back() == '\t');
    std::string out;
    if (quote)
        out += '"';
    for (const char c : value)
    {
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"':
            out += quote ? "\\\"" : "\"";
            break;
        default: out += c;
        }
    }
    if (quote)
        out += '"';
    return out;
}

struct Group
{
    std::string header; // the "[...]" line, empty for the lines before the first group
    std::vector<std::string> lines;
};

std::vector<Group> readGroups(const std::string& path)
{
    std::vector<Group> groups(1);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = trim(line);
        if (!t.empty() && t.front() == '[')
            groups.push_back(Group{t, {}});
        else
            groups.back().lines.push_back(line);
    }
    return groups;
}

std::string groupName(const Group& group)
{
    const size_t close = group.header.find(']');
    return close == std::string::npos ? group.header.substr(1) : group.header.substr(1, close - 1);
}

std::string keyValue(const Group& group, const std::string& key)
{
    for (const std::string& line : group.lines)
    {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && trim(line.substr(0, eq)) == key)
            return readValue(line.substr(eq + 1));
    }
    return std::string();
}

bool isInstallationAt(const Group& group, const std::string& folder)
{
    const std::string name = groupName(group);
    if (name.rfind("PostgreSQL/", 0) != 0)
        return false;
    std::string registered = keyValue(group, "InstallationDirectory");
    while (registered.size() > 1 && (registered.back() == '/' || registered.back() == '\\'))
        registered.pop_back();
    return registered == folder;
}
}

std::string registryPath()
{
    const char* path = getenv("VN_POSTGRES_REGISTRY");
    return path && *path ? std::string(path) : std::string("/etc/postgres-reg.ini");
}

bool updateRegistry(const std::string& path, const std::string& installationDirectory, const RegistryEntry* entry)
{
    // Taking an entry out of a registry that does not exist leaves nothing to write: an
    // empty file would only stand where no installation was ever registered.
    struct stat existing;
    if (!entry && stat(path.c_str(), &existing) != 0 && errno == ENOENT)
        return true;
    std::vector<Group> groups = readGroups(path);
    std::ostringstream text;
    for (const Group& group : groups)
    {
        if (!group.header.empty() &&
            (isInstallationAt(group, installationDirectory) ||
             (entry && groupName(group) == "PostgreSQL/" + entry->name)))
            continue;
        if (!group.header.empty())
            text << group.header << '\n';
        for (const std::string& line : group.lines)
            text << line << '\n';
    }
    if (entry)
    {
        text << "[PostgreSQL/" << entry->name << "]\n"
             << "Version=" << writeValue(entry->version) << '\n'
             << "InstallationDirectory=" << writeValue(entry->installationDirectory) << '\n'
             << "DataDirectory=" << writeValue(entry->dataDirectory) << '\n'
             << "ServiceID=" << writeValue(entry->serviceId) << '\n'
             << "Port=" << writeValue(entry->port) << '\n';
    }

    const std::string bytes = text.str();
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The registry names the user's server folders and ports: it is its owner's alone.
    // A registry that belongs to the user who asked (one in the user's Data folder) stays
    // theirs when root rewrites it.
    bool ok = fchmod(fd, 0600) == 0;
    if (ok && stat(path.c_str(), &existing) == 0 && (existing.st_uid != geteuid() || existing.st_gid != getegid()))
        ok = fchown(fd, existing.st_uid, existing.st_gid) == 0;
    size_t done = 0;
    while (ok && done < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}
