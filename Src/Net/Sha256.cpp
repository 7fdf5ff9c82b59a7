#include "Net/Sha256.h"

#include <stdexcept>

#include <openssl/evp.h>

Buffer vnxSha256(const void* bytes, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return Buffer(static_cast<int>(length), digest);
}

Buffer vnxSha256(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return vnxSha256(utf8.data(), utf8.length());
}

wxString vnxSha256Hex(const wxString& text)
{
    const Buffer digest = vnxSha256(text);
    wxString hex;
    for (int i = 0; i < digest.getSize(); ++i)
        hex += wxString::Format("%02x", digest.getData()[i]);
    return hex;
}
