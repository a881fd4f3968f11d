#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace platform
{
// The environment variable naming a file of certificate authorities that replaces the system's ones for
// https (a test's own authority).
constexpr const char* HTTPS_AUTHORITIES_VARIABLE = "QTE_HTTPS_CA_FILE";

// One HTTPS GET as the update checker makes it: agent "TovrinnetExplorer", https only (redirects too),
// certificates checked, a stalled transfer given up.
struct HttpRequest
{
    std::string url;
    // "host:port" of a proxy; empty asks directly (the environment's proxies are never used).
    std::string proxy;
    // With begin >= 0 the request carries "Range: bytes=begin-end" and only a 206 answer is taken.
    int rangeBegin = -1;
    int rangeEnd = -1;
    // Read in the transfer's progress: set, the transfer ends as failed.
    const std::atomic<bool>* stop = nullptr;
};

// The body arrives piece by piece; the receiver answers false once it has all it wants, which ends the
// transfer as a success.
using HttpReceiver = std::function<bool(const char* data, size_t size)>;

// 0 when the answer was taken (to its end, or until the receiver had enough), otherwise an error code: the
// client's own, or the HTTP status of an answer that was not taken.
int HttpGet(const HttpRequest& request, const HttpReceiver& receive);

// Whether the URL names an https resource, the only kind HttpGet fetches.
bool HttpsUrl(const std::string& url);

// What a failure code of HttpGet means, for a status line, when it is a refused connection or a server
// not found or not answering; empty for others.
std::string HttpFailureText(int failure);
} // namespace platform
