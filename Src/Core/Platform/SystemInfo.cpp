/*
 * Reads small text files of the system below a switchable root, picks out single values and turns
 * them into bytes, hertz or display texts. Most queries pass a path through the root prefix, load
 * the file whole or take its first line, and parse that local copy. The root is the only
 * changeable state they share, and its lock is held only while it is copied or set, not during
 * file reads. A missing file leads to the next source where there is one, otherwise to an empty or
 * zero result.
 */
#include "Core/Platform/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <wx/dir.h>

namespace
{
std::mutex g_rootLock;
wxString g_root;

// Joins by plain concatenation, so `path` must begin with a slash: root "/tmp/t" and
// "/proc/meminfo" give "/tmp/t/proc/meminfo". Functions that read several files call this again
// for each, so a root changed in between takes effect halfway through.
std::string rooted(const char* path)
{
    std::lock_guard<std::mutex> lock(g_rootLock);
    return g_root.utf8_string() + path;
}

// The whole file, or false with errno's value when it cannot be opened.
bool readText(const std::string& path, std::string& text, int* error = nullptr)
{
    // Cleared first so that a failed open cannot report a stale value from an earlier call; ENOENT
    // stands in if the stream leaves it at 0.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        if (error)
            *error = errno ? errno : ENOENT;
        return false;
    }
    // Reads to the end instead of asking for the size, because files in /proc commonly report a
    // size of 0. An empty file gives empty text and still counts as success.
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// The first line of a small file (sysfs values), without its line end.
std::string firstLine(const std::string& path)
{
    std::string text;
    if (!readText(path, text))
        return std::string();
    const size_t end = text.find('\n');
    if (end != std::string::npos)
        text.erase(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// os-release values may be quoted with double or single quotes and carry backslash escapes.
std::string osReleaseValue(std::string value)
{
    value = trimmed(value);
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    {
        const char quote = value[0];
        std::string out;
        for (size_t i = 1; i + 1 < value.size(); ++i)
        {
            // Only double quotes have escapes: "a\"b" in double quotes becomes a"b. The bound
            // keeps the closing quote out of an escape, so a backslash directly before it is kept
            // as a character.
            if (quote == '"' && value[i] == '\\' && i + 2 < value.size())
                ++i;
            out += value[i];
        }
        return out;
    }
    return value;
}

// The mount table writes blanks and backslashes in paths as octal escapes ("\040").
std::string mountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i)
    {
        const auto octal = [&](size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        // A first digit of at most 3 keeps the value within one byte (\377 is 255). For "\040" the
        // sum is 0*64 + 4*8 + 0 = 32, a blank; an incomplete escape is copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] <= '3' && octal(i + 1) && octal(i + 2) &&
            octal(i + 3))
        {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        }
        else
            out += field[i];
    }
    return out;
}

// File systems that hold no user data: the kernel's views of itself, memory-backed
// folders and read-only package images.
bool isHiddenFileSystem(const std::string& type)
{
    // Types are compared whole, so a FUSE type that is not listed, such as "fuse.sshfs", stays
    // visible.
    static const std::set<std::string> hidden = {
        "autofs",   "binfmt_misc", "bpf",       "cgroup",     "cgroup2",    "configfs", "debugfs",
        "devpts",   "devtmpfs",    "efivarfs",  "fusectl",    "hugetlbfs",  "mqueue",   "nsfs",
        "proc",     "pstore",      "ramfs",     "rpc_pipefs", "securityfs", "selinuxfs", "squashfs",
        "sysfs",    "tmpfs",       "tracefs",   "fuse.gvfsd-fuse", "fuse.portal"};
    return hidden.count(type) > 0;
}

// Text that is not valid UTF-8 comes out as an empty string.
wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// A sysfs id "0x8086" as "8086".
std::string hexId(const std::string& text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return text.substr(2);
    return text;
}
}

void vnxSetSystemInfoRoot(const wxString& root)
{
    std::lock_guard<std::mutex> lock(g_rootLock);
    g_root = root;
}

wxString vnxSystemInfoRoot()
{
    std::lock_guard<std::mutex> lock(g_rootLock);
    return g_root;
}

bool vnxParseVersionText(const wxString& text, int* major, int* minor, int* patch)
{
    int a = 0;
    int b = 0;
    int c = 0;
    const std::string utf8 = text.utf8_string();
    const int read = std::sscanf(utf8.c_str(), "%i.%i.%i", &a, &b, &c);
    // A text such as "12" converts one number only and fails here, before any output is written.
    if (read < 2)
        return false;
    if (read == 2)
        c = 0;
    if (major)
        *major = a;
    if (minor)
        *minor = b;
    if (patch)
        *patch = c;
    return true;
}

wxString vnxKernelRelease()
{
    utsname names {};
    return uname(&names) == 0 ? wxString::FromUTF8(names.release) : wxString();
}

wxString vnxKernelVersion()
{
    utsname names {};
    return uname(&names) == 0 ? wxString::FromUTF8(names.version) : wxString();
}

wxString vnxMachine()
{
    utsname names {};
    return uname(&names) == 0 ? wxString::FromUTF8(names.machine) : wxString();
}

vnxOsRelease vnxReadOsRelease()
{
    vnxOsRelease release;
    std::string text;
    // The second file is tried only when the first cannot be opened; a first file without the
    // wanted keys leaves those fields empty.
    if (!readText(rooted("/etc/os-release"), text) && !readText(rooted("/usr/lib/os-release"), text))
        return release;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // Splits at the first '=', so later ones stay in the value. A commented line gives a key
        // such as "#NAME", which matches nothing below.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, eq));
        const wxString value = fromUtf8(osReleaseValue(line.substr(eq + 1)));
        if (key == "NAME")
            release.name = value;
        else if (key == "PRETTY_NAME")
            release.prettyName = value;
        else if (key == "VERSION_ID")
            release.versionId = value;
    }
    return release;
}

wxString vnxHardwareModel()
{
    const std::string vendor = firstLine(rooted("/sys/devices/virtual/dmi/id/sys_vendor"));
    const std::string product = firstLine(rooted("/sys/devices/virtual/dmi/id/product_name"));
    // One of the two is enough; trimming removes the joining blank when the other is empty.
    if (!vendor.empty() || !product.empty())
        return fromUtf8(trimmed(vendor + " " + product));
    // The device tree's model ends in a NUL.
    std::string model;
    if (readText(rooted("/proc/device-tree/model"), model))
    {
        // Going through c_str() cuts the text at the first NUL, which trimmed() would leave in
        // place.
        model = model.c_str();
        return fromUtf8(trimmed(model));
    }
    return wxString();
}

int vnxProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 0;
}

uint64_t vnxProcessorFrequency()
{
    const std::string khz = firstLine(rooted("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    // cpufreq gives kHz: "4600000" becomes 4600000000 Hz.
    if (!khz.empty())
        return std::strtoull(khz.c_str(), nullptr, 10) * 1000;
    std::string text;
    if (!readText(rooted("/proc/cpuinfo"), text))
        return 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.compare(0, 7, "cpu MHz") != 0)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const double mhz = std::strtod(line.c_str() + colon + 1, nullptr);
        // The first "cpu MHz" line with a colon decides for the whole machine. Adding 0.5 rounds
        // to the nearest hertz, since the product may fall just below a whole number and the cast
        // truncates.
        return mhz > 0 ? static_cast<uint64_t>(mhz * 1e6 + 0.5) : 0;
    }
    return 0;
}

uint64_t vnxProcessorBaseFrequency()
{
    const std::string khz = firstLine(rooted("/sys/devices/system/cpu/cpu0/cpufreq/base_frequency"));
    return khz.empty() ? 0 : std::strtoull(khz.c_str(), nullptr, 10) * 1000;
}

bool vnxMemInfoValue(const wxString& key, uint64_t* bytes, int* error)
{
    std::string text;
    int openError = 0;
    if (!readText(rooted("/proc/meminfo"), text, &openError))
    {
        if (error)
            *error = openError;
        return false;
    }
    // The colon makes the match exact: "Active:" does not match the line "Active(anon):".
    const std::string wanted = key.utf8_string() + ":";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.compare(0, wanted.size(), wanted) != 0)
            continue;
        char* end = nullptr;
        // Skips the padding before the number and leaves `end` at the unit: "MemTotal:   16384 kB"
        // gives 16384, then 16384 * 1024 = 16777216 bytes.
        const uint64_t value = std::strtoull(line.c_str() + wanted.size(), &end, 10);
        // Sizes are in kB (1024 bytes); a few counters have no unit.
        const bool kilobytes = end && std::string(end).find("kB") != std::string::npos;
        if (bytes)
            *bytes = kilobytes ? value * 1024 : value;
        return true;
    }
    if (error)
        *error = ENOENT;
    return false;
}

uint64_t vnxInstalledMemory()
{
    const std::string folder = rooted("/sys/devices/system/memory");
    const std::string blockText = firstLine(folder + "/block_size_bytes");
    // The kernel writes this size in hexadecimal without a prefix, hence base 16: "8000000" is
    // 134217728 bytes (128 MiB), so 64 online blocks make 8589934592 bytes.
    const uint64_t blockSize = blockText.empty() ? 0 : std::strtoull(blockText.c_str(), nullptr, 16);
    if (blockSize > 0 && wxDir::Exists(fromUtf8(folder)))
    {
        wxDir dir(fromUtf8(folder));
        uint64_t blocks = 0;
        wxString name;
        for (bool more = dir.GetFirst(&name, "memory*", wxDIR_DIRS); more; more = dir.GetNext(&name))
        {
            if (firstLine(folder + "/" + name.utf8_string() + "/online") == "1")
                ++blocks;
        }
        if (blocks > 0)
            return blocks * blockSize;
    }
    // Reached when the block size is unknown or no block reads as online. MemTotal is somewhat
    // below the installed amount, as it leaves out memory the kernel reserves at boot.
    uint64_t total = 0;
    int error = 0;
    return vnxMemInfoValue("MemTotal", &total, &error) ? total : 0;
}

Array<wxString> vnxGraphicsDevices()
{
    Array<wxString> devices;
    const std::string folder = rooted("/sys/class/drm");
    if (!wxDir::Exists(fromUtf8(folder)))
        return devices;
    // "card0", "card1", ... are the devices; "card0-HDMI-A-1" and the like their outputs.
    std::vector<int> cards;
    wxDir dir(fromUtf8(folder));
    wxString name;
    for (bool more = dir.GetFirst(&name, "card*"); more; more = dir.GetNext(&name))
    {
        long number = 0;
        // ToLong needs the whole rest to be a number, so "0-HDMI-A-1" is rejected and outputs are
        // skipped.
        if (name.Mid(4).ToLong(&number) && number >= 0)
            cards.push_back(static_cast<int>(number));
    }
    // Directory order is arbitrary; sorting the numbers rather than the names puts card2 before
    // card10.
    std::sort(cards.begin(), cards.end());
    for (int card : cards)
    {
        const std::string device = folder + "/card" + std::to_string(card) + "/device";
        const std::string vendor = hexId(firstLine(device + "/vendor"));
        const std::string model = hexId(firstLine(device + "/device"));
        std::string driver;
        std::string uevent;
        if (readText(device + "/uevent", uevent))
        {
            std::istringstream lines(uevent);
            std::string line;
            while (std::getline(lines, line))
            {
                if (line.compare(0, 7, "DRIVER=") == 0)
                    driver = trimmed(line.substr(7));
            }
        }
        if (vendor.empty() && model.empty() && driver.empty())
            continue;
        // Missing parts still give a usable text: "unknown driver [8086:9bc4]" without a driver,
        // or the driver name alone without ids.
        std::string text = driver.empty() ? std::string("unknown driver") : driver;
        if (!vendor.empty() || !model.empty())
            text += " [" + vendor + ":" + model + "]";
        devices.add(fromUtf8(text));
    }
    return devices;
}

std::vector<VolumeInfo> vnxReadVolumes()
{
    std::vector<VolumeInfo> volumes;
    std::string text;
    if (!readText(rooted("/proc/self/mounts"), text))
        return volumes;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        std::string type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        // Decoded only after the split into fields, since a decoded blank would have ended the
        // path early.
        mountPoint = mountField(mountPoint);
        // The type is tested first, so a hidden file system does not mark its mount point as seen.
        // A real volume listed later on the same path, as under an autofs mount, is still
        // reported.
        if (isHiddenFileSystem(type) || !seen.insert(mountPoint).second)
            continue;
        struct statvfs stats {};
        if (statvfs(mountPoint.c_str(), &stats) != 0 || stats.f_blocks == 0)
            continue;
        VolumeInfo volume;
        volume.mountPath = fromUtf8(mountPoint);
        // Block counts are in units of f_frsize, and the cast widens them before the
        // multiplication. f_bavail leaves out blocks reserved for root, which therefore count as
        // used: with 1000 blocks and 50 available, 950 are used. The comparison below keeps the
        // unsigned subtraction from wrapping around.
        volume.totalBytes = static_cast<uint64_t>(stats.f_blocks) * stats.f_frsize;
        volume.freeBytes = static_cast<uint64_t>(stats.f_bavail) * stats.f_frsize;
        volume.usedBytes = volume.totalBytes >= volume.freeBytes ? volume.totalBytes - volume.freeBytes : 0;
        volumes.push_back(volume);
    }
    return volumes;
}
