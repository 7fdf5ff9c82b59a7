#pragma once

#include <string>

// The installation registry of the local PostgreSQL servers: an INI file with one group
// "[PostgreSQL/<name>]" per installation and the keys Version, InstallationDirectory,
// DataDirectory, ServiceID and Port, which the main program reads.
struct RegistryEntry
{
    std::string name; // the group's name below "PostgreSQL"
    std::string version;
    std::string installationDirectory;
    std::string dataDirectory;
    std::string serviceId;
    std::string port;
};

// VN_POSTGRES_REGISTRY when it is set (tests and private set-ups point it elsewhere),
// otherwise "/etc/postgres-reg.ini".
std::string registryPath();

// Rewrites the registry without the installations registered at the folder and, when an
// entry is given, with that entry added at the end. The new file replaces the old one
// through a temporary file beside it. False when it cannot be written.
bool updateRegistry(const std::string& path, const std::string& installationDirectory, const RegistryEntry* entry);
