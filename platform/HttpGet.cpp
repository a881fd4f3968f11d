/*
 * Performs one HTTPS GET with libcurl, streaming the body to a receiver callback. Transfer holds
 * the request, the receiver, the handle and the outcome flags; Write and Progress read or set
 * these during curl_easy_perform, and HttpGet reads them afterwards. The result is 0 on success or
 * when the receiver stops the transfer. A refused answer gives its HTTP status, or -1 when there
 * is none. Any other failure gives a CURLcode, so HTTP statuses and curl codes share one int.
 * HttpFailureText gives text for some curl codes.
 */
#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <strings.h>

namespace platform
{
namespace
{
// Seconds without a byte before a transfer counts as stalled.
constexpr long STALL_SECONDS = 30;

struct Transfer
{
    const HttpRequest* request;
    const HttpReceiver* receive;
    CURL* curl;
    // Status of an answer that was refused, 0 while it is taken.
    long refusedStatus = 0;
    bool checkedStatus = false;
    bool enough = false;
};

// With a range, only 206 is taken. A server that ignores Range and answers 200 would send the
// whole body from byte 0, so such an answer is refused.
bool StatusTaken(const HttpRequest& request, long status)
{
    if (request.rangeBegin >= 0)
        return status == 206;
    return status >= 200 && status < 300;
}

// Runs for each received chunk. The status is checked once, before the first byte reaches the
// receiver. Returning 0 makes curl end with a write error; HttpGet checks the flags set here
// before it looks at that result.
size_t Write(char* data, size_t, size_t size, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer->checkedStatus)
    {
        transfer->checkedStatus = true;
        long status = 0;
        curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
        if (!StatusTaken(*transfer->request, status))
        {
            // A missing status becomes -1, because 0 in this field means the answer was taken.
            transfer->refusedStatus = status ? status : -1;
            return 0;
        }
    }
    if (!(*transfer->receive)(data, size))
    {
        transfer->enough = true;
        return 0;
    }
    return size;
}

// Lets another thread cancel by setting the request's stop flag. Curl then ends with an
// aborted-by-callback code, which HttpGet returns.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const Transfer*>(user)->request->stop;
    return stop && stop->load() ? 1 : 0;
}

struct CurlDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
} // namespace

int HttpGet(const HttpRequest& request, const HttpReceiver& receive)
{
    static std::once_flag initialised;
    // curl_global_init must run once, before any handle is created, even when several threads
    // start transfers.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return CURLE_FAILED_INIT;
    // The transfer lives on this stack frame until curl_easy_perform returns, so the callbacks'
    // pointers stay valid.
    Transfer transfer{&request, &receive, curl.get()};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TovrinnetExplorer");
    // Anyone on the network path could hand over a plain-text answer: https only, redirects too.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A non-empty environment variable replaces the default certificate bundle; when it is empty
    // or unset, the default is used.
    if (const char* authorities = getenv(HTTPS_AUTHORITIES_VARIABLE); authorities && *authorities)
        curl_easy_setopt(c, CURLOPT_CAINFO, authorities);
    // An empty proxy also switches off the environment's proxy variables.
    curl_easy_setopt(c, CURLOPT_PROXY, request.proxy.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    // Without signals, timeouts do not rely on signal handlers, which matters when transfers run
    // on several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, STALL_SECONDS);
    // Less than 1 byte per second for 30 seconds counts as a stall and ends the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, STALL_SECONDS);
    // A small receive buffer keeps the chunks handed to the receiver small.
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 1024L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    if (request.rangeBegin >= 0)
    {
        char range[64];
        // Both ends are inclusive: a begin of 0 and an end of 1023 ask for the first 1024 bytes.
        snprintf(range, sizeof(range), "Range: bytes=%d-%d", request.rangeBegin, request.rangeEnd);
        headers.reset(curl_slist_append(nullptr, range));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    }

    const CURLcode result = curl_easy_perform(c);
    // A refusal is checked first, because the write error curl reports then only follows from it.
    // A stop by the receiver counts as success.
    if (transfer.refusedStatus)
        return static_cast<int>(transfer.refusedStatus);
    if (transfer.enough)
        return 0;
    if (result != CURLE_OK)
        return static_cast<int>(result);
    // An answer without a body never reached the status check.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (!StatusTaken(request, status))
        return static_cast<int>(status ? status : -1);
    return 0;
}

bool HttpsUrl(const std::string& url)
{
    return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
}

std::string HttpFailureText(int failure)
{
    // Other codes, HTTP statuses included, give an empty text, and the caller words those itself.
    switch (failure)
    {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "имя сервера не найдено";
    case CURLE_COULDNT_CONNECT:
        return "сервер не отвечает";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "адрес или переадресация не по https отклонены";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "сертификат сервера не прошёл проверку";
    case CURLE_SSL_CONNECT_ERROR:
        return "не удалось установить защищённое соединение";
    default:
        return {};
    }
}
} // namespace platform
