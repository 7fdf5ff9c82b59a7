#pragma once

// The quick-filter file forms written and read with the shipped key, for fixtures that the
// golden files do not cover.
#include <string>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Filters/FilterManager.h"

namespace QuickFilterFiles
{
inline std::string scrambled(const wxString& plain)
{
    return std::string(vnxBase64Encode(wxEncryptXOR(Buffer(plain), FilterManager::defaultQuickFilterKey)).utf8_str());
}

inline wxString plainOf(const wxString& path)
{
    return wxDecryptXOR(vnxBase64Decode(wxReadFile(path)), FilterManager::defaultQuickFilterKey).toString();
}
} // namespace QuickFilterFiles
