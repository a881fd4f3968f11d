/*
 * Builds, once per process on first use, two TLS server contexts for 127.0.0.1. Each is signed by
 * its own freshly generated P-256 authority. Only the first authority's certificate is written to
 * a PEM file, so a client that trusts that file accepts the trusted context and rejects the other.
 * Make builds every certificate, with Require turning each failed OpenSSL step into a
 * runtime_error.
 */
#include "tests/support/TestAuthority.h"

#include "tests/support/TempDir.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace
{
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

void Require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Giving the issuer lets the "keyid" authority identifier copy the issuer's subject key
    // identifier. That is why Make adds the subject key identifier to every certificate first.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension && X509_add_ext(certificate, extension, -1), "extension");
    // X509_add_ext stores its own copy, so the extension is freed here either way.
    X509_EXTENSION_free(extension);
}

// A certificate for the key, signed by the issuer's key; an authority without an issuer signs itself.
Certificate Make(EVP_PKEY* key, const char* commonName, bool authority, X509* issuer, EVP_PKEY* issuerKey)
{
    // The counter spans every call, so each certificate gets a distinct serial: the trusted
    // authority 1, its server 2, and so on.
    static long serial = 1;
    Certificate certificate(X509_new());
    X509* c = certificate.get();
    // Version value 2 means X.509 v3. The certificate is valid from one day before now to 30 days
    // after.
    Require(c && X509_set_version(c, 2) && ASN1_INTEGER_set(X509_get_serialNumber(c), serial++) &&
                X509_gmtime_adj(X509_getm_notBefore(c), -24 * 3600) &&
                X509_gmtime_adj(X509_getm_notAfter(c), 30L * 24 * 3600) && X509_set_pubkey(c, key),
            "certificate");
    X509_NAME* name = X509_get_subject_name(c);
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                       reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0),
            "name");
    // With no issuer the certificate names and signs itself, using its own key in X509_sign below.
    X509* signer = issuer ? issuer : c;
    Require(X509_set_issuer_name(c, X509_get_subject_name(signer)), "issuer");
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    if (authority)
    {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        AddExtension(c, signer, NID_authority_key_identifier, "keyid");
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    Require(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return certificate;
}

// An authority and the server certificate it signs, in a server context.
SSL_CTX* ServerSignedBy(const char* authorityName, Certificate* authorityOut)
{
    Key authorityKey(EVP_EC_gen("P-256"));
    Key serverKey(EVP_EC_gen("P-256"));
    Require(authorityKey && serverKey, "keys");
    Certificate authority = Make(authorityKey.get(), authorityName, true, nullptr, nullptr);
    Certificate server = Make(serverKey.get(), "127.0.0.1", false, authority.get(), authorityKey.get());
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to the certificate and key, so the unique_ptrs can free
    // theirs on return.
    Require(context && SSL_CTX_use_certificate(context, server.get()) == 1 &&
                SSL_CTX_use_PrivateKey(context, serverKey.get()) == 1,
            "server context");
    if (authorityOut)
        *authorityOut = std::move(authority);
    return context;
}

struct Authorities
{
    TempDir folder;
    // Declared after folder, so it is initialised once the folder exists.
    std::string file = folder.file("authority.pem");
    SSL_CTX* trusted = nullptr;
    SSL_CTX* untrusted = nullptr;

    Authorities()
    {
        Certificate authority;
        trusted = ServerSignedBy("QTE test authority", &authority);
        // Only the trusted authority's certificate goes into the file below.
        untrusted = ServerSignedBy("QTE untrusted authority", nullptr);
        FILE* pem = fopen(file.c_str(), "wb");
        Require(pem != nullptr, "authority file");
        // The result is kept so the file is closed before Require can throw.
        const bool written = PEM_write_X509(pem, authority.get()) == 1;
        fclose(pem);
        Require(written, "authority file");
    }
    ~Authorities()
    {
        SSL_CTX_free(trusted);
        SSL_CTX_free(untrusted);
    }
};

Authorities& TheAuthorities()
{
    // Built on the first call, which C++ makes thread-safe, and destroyed at exit. The contexts
    // are freed then and the folder with the PEM file is removed.
    static Authorities authorities;
    return authorities;
}
} // namespace

const std::string& TestAuthorityFile()
{
    return TheAuthorities().file;
}

ssl_ctx_st* TestServerContext(bool trusted)
{
    // The context stays owned by the holder, which frees it at exit.
    return trusted ? TheAuthorities().trusted : TheAuthorities().untrusted;
}
