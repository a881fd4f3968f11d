#pragma once

#include <string>

struct ssl_ctx_st;

// Certificates the test process makes for its TLS servers on 127.0.0.1: an authority whose certificate
// file the tests trust, the server certificate it signs, and a server certificate of another authority,
// which nobody trusts. Made once, on first use, and kept for the whole process.

// The PEM file of the trusted authority's certificate.
const std::string& TestAuthorityFile();

// A server context presenting the certificate for 127.0.0.1 of the trusted or of the untrusted authority.
ssl_ctx_st* TestServerContext(bool trusted);
