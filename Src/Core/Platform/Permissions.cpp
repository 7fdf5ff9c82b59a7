/*
 * Answers permission questions through one replaceable set of functions, taking a permission as
 * granted when its function is empty. Checks and requests read that shared set on each call
 * without a lock, so replacing it must not overlap with them. The hash text does not use the
 * hooks: it joins the machine id to a constant.
 */
#include "Core/Platform/Permissions.h"

#include <fstream>
#include <string>

namespace
{
SystemPermissions::Hooks s_hooks;
}

const char* const SystemPermissions::kAppleDeveloperSignature = "VELVANE4LX";

SystemPermissions::Hooks SystemPermissions::setHooks(Hooks hooks)
{
    Hooks previous = std::move(s_hooks);
    s_hooks = std::move(hooks);
    return previous;
}

bool SystemPermissions::HasAccessibilityPermission()
{
    return s_hooks.hasAccessibility ? s_hooks.hasAccessibility() : true;
}

void SystemPermissions::RequestAccessibilityPermission()
{
    // With an empty hasAccessibility the check says granted, so requestAccessibility is then never
    // reached.
    if (HasAccessibilityPermission())
        return;
    if (s_hooks.requestAccessibility)
        s_hooks.requestAccessibility();
}

bool SystemPermissions::HasScreenRecordingPermission()
{
    return s_hooks.hasScreenRecording ? s_hooks.hasScreenRecording() : true;
}

void SystemPermissions::RequestScreenRecordingPermission()
{
    if (s_hooks.requestScreenRecording)
        s_hooks.requestScreenRecording();
}

bool SystemPermissions::HasSecurityPermissions(macos_security_info_t* info)
{
    // Both are asked before the && below, so `info` gets both real values even when the first is
    // false.
    const bool screenRecording = HasScreenRecordingPermission();
    const bool accessibility = HasAccessibilityPermission();
    if (info)
    {
        info->screenRecordingGranted = screenRecording;
        info->accessibilityGranted = accessibility;
    }
    return screenRecording && accessibility;
}

wxString SystemPermissions::machineId(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return wxString();
    wxString id = wxString::FromUTF8(line);
    id.Trim(true).Trim(false);
    return id;
}

wxString SystemPermissions::securityPermissionsHash()
{
    return wxString::Format("%s|%s", machineId(), kAppleDeveloperSignature);
}
