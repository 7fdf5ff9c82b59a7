#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"

// Facts about the computer for the log and the query limits, read from the places Linux
// keeps them: /proc, /sys, /etc/os-release, uname and statvfs. Nothing is cached; every
// call reads anew.
//
// The files are read below a root folder, "" (the real system) by default, so that tests
// can lay out proc, sys and etc in a temporary folder. uname, sysconf and statvfs always
// ask the running system.

// One mounted volume; used = total - free, where free is what an ordinary user may still
// write.
struct VolumeInfo
{
    wxString mountPath;
    uint64_t freeBytes = 0;
    uint64_t usedBytes = 0;
    uint64_t totalBytes = 0;
};

// Points the file reads at another root folder (empty: the real system).
void vnxSetSystemInfoRoot(const wxString& root);
wxString vnxSystemInfoRoot();

// The numbers of a version text: "%i.%i.%i", else "%i.%i" (patch 0); anything after the
// numbers ("6.1.0-18-amd64") is ignored. False, and nothing written, when the text begins
// with neither. Null pointers are skipped.
bool vnxParseVersionText(const wxString& text, int* major, int* minor, int* patch);

// The kernel's release ("6.1.0-18-amd64"), version ("#1 SMP ...") and machine ("x86_64")
// as uname gives them; empty when uname fails.
wxString vnxKernelRelease();
wxString vnxKernelVersion();
wxString vnxMachine();

// The distribution as /etc/os-release (or /usr/lib/os-release) describes it.
struct vnxOsRelease
{
    wxString name;       // NAME: "Debian GNU/Linux"
    wxString prettyName; // PRETTY_NAME: "Debian GNU/Linux 12 (bookworm)"
    wxString versionId;  // VERSION_ID: "12"
};
vnxOsRelease vnxReadOsRelease();

// The machine's maker and model from the firmware tables (DMI), "<vendor> <product>", or
// the device tree's model on boards without DMI; empty when neither is readable.
wxString vnxHardwareModel();

// The number of processors online (sysconf).
int vnxProcessorCount();

// The processor's top frequency (cpufreq's cpuinfo_max_freq, else the "cpu MHz" of
// /proc/cpuinfo) and its base (nominal) frequency where the driver reports one, in hertz;
// 0 when unknown.
uint64_t vnxProcessorFrequency();
uint64_t vnxProcessorBaseFrequency();

// One value of /proc/meminfo in bytes ("MemTotal", "MemAvailable", "Active", ...). On
// failure returns false and sets `error` to the system error number: the one of opening
// the file, or ENOENT when the file lacks the key.
bool vnxMemInfoValue(const wxString& key, uint64_t* bytes, int* error);

// The installed memory in bytes: the online memory blocks of /sys/devices/system/memory
// times their block size, else MemTotal; 0 when neither is readable.
uint64_t vnxInstalledMemory();

// The graphics devices the kernel's display drivers handle (/sys/class/drm/card<N>), one
// text each: "<driver> [<vendor id>:<device id>]" ("i915 [8086:9bc4]"), in card order.
Array<wxString> vnxGraphicsDevices();

// The mounted volumes in mount-table order (/proc/self/mounts), leaving out the kernel's
// virtual file systems, memory-backed ones, volumes without blocks, a mount point seen
// before and volumes whose size statvfs cannot read.
std::vector<VolumeInfo> vnxReadVolumes();
