#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include "Net/LoopbackServer.h"
#include "Net/NetOptions.h"
#include "Support/LoggedUserFolder.h"

namespace NetTest
{
// A user folder of the test's own with the log on, a test authority whose certificate is
// the CA-file setting, and server contexts for "localhost" (trusted), for another host
// and for an authority nobody trusts.
class NetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_authority.writeCertificate(m_folder.path() + "/ca.pem"));
        NetOptions::caFile(m_folder.path() + "/ca.pem");
        m_localhost = LoopbackServer::serverContext(m_authority.issue("localhost"));
        m_otherHost = LoopbackServer::serverContext(m_authority.issue("other.example"));
        m_untrusted = LoopbackServer::serverContext(m_authority.issue("localhost", true));
    }
    void TearDown() override
    {
        SSL_CTX_free(m_localhost);
        SSL_CTX_free(m_otherHost);
        SSL_CTX_free(m_untrusted);
    }

    TestSupport::LoggedUserFolder m_folder;
    TestAuthority m_authority;
    SSL_CTX* m_localhost = nullptr;
    SSL_CTX* m_otherHost = nullptr;
    SSL_CTX* m_untrusted = nullptr;
};
}
