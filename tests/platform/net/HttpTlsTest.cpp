/*
 * Proves that the HTTP client rejects a server whose certificate no authority has signed. A local
 * HTTPS server is built with a fresh key and certificate, the client requests a page from it, and
 * the test expects a trust error as well as a handler that was never reached.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/tasks/BlockingWait.h"

namespace {

// A loopback HTTPS server with a self-signed certificate made on the spot: the client
// must refuse it, since nothing vouches for that certificate.
class SelfSignedServer {
public:
    // The order matters: the certificate is complete before it is signed, the port is bound before
    // the listening thread starts, and the constructor returns only once the server is running.
    SelfSignedServer() {
        m_key = EVP_EC_gen("P-256");
        m_cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), 0);
        // Valid from now for 3600 seconds, so expiry cannot be the reason for the refusal.
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using its own subject as issuer makes the certificate self-signed. The signature covers
        // the fields set above, so signing comes last.
        X509_set_issuer_name(m_cert, name);
        X509_sign(m_cert, m_key, EVP_sha256());
        m_server = std::make_unique<httplib::SSLServer>(m_cert, m_key);
        m_server->Get("/secret", [this](const httplib::Request&, httplib::Response& res) {
            ++m_served;
            res.set_content("secret", "text/plain");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running()) std::this_thread::yield();
    }
    ~SelfSignedServer() {
        // Stopping makes the listening thread return; joining first would wait forever.
        m_server->stop();
        m_thread.join();
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }
    int Port() const { return m_port; }
    int Served() const { return m_served; }

private:
    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
    std::unique_ptr<httplib::SSLServer> m_server;
    int m_port = 0;
    // Atomic because the handler runs on a server thread while the test reads the count.
    std::atomic<int> m_served{0};
    std::thread m_thread;
};

TEST(HttpTlsTest, AnUntrustedCertificateIsRefused) {
    SelfSignedServer server;
    ASSERT_GT(server.Port(), 0);
    platform::HttpClient client;
    platform::HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/secret";
    try {
        platform::BlockingWait(client.SendAsync(request));
        FAIL() << "the self-signed server was trusted";
    } catch (const platform::HttpError& e) {
        EXPECT_EQ(e.Kind(), platform::HttpErrorKind::TrustFailure) << e.what();
        EXPECT_EQ(e.StatusName(), "TrustFailure");
    }
    // The error alone would not show when the client gave up; a count of zero shows that no
    // request was served.
    EXPECT_EQ(server.Served(), 0);
}

}  // namespace
