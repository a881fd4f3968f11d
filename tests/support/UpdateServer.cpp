/*
 * Serves HTTP or HTTPS on a background thread, one connection at a time. serve accepts a
 * connection, does the TLS handshake when asked, and hands it to answer, which reads the request
 * head, records it and replies as the current behaviour says. The setters and requests share those
 * fields with the thread under m_lock. m_stop, set by the destructor, ends the accept, read and
 * stall loops within a 20 ms poll. Each Connection closes its socket when it goes out of scope.
 */
#include "tests/support/UpdateServer.h"

#include "tests/support/TestAuthority.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
int ListenOnLoopback(int& port)
{
    // SOCK_CLOEXEC keeps the listener out of programs a test starts.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The zeroed address asks for port 0, so the system picks a free port, and getsockname writes
    // the chosen one back into address.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        // On failure the result is -1 and port is left as it was.
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string HeaderValue(const std::string& head, const char* name)
{
    // Searching from a line break means the request line never matches, and the name must be
    // followed directly by a colon.
    const std::string key = std::string("\r\n") + name + ":";
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos)
    {
        // strncasecmp ignores case, so "range:" matches Range.
        if (strncasecmp(head.c_str() + at, key.c_str(), key.size()) == 0)
        {
            size_t start = at + key.size();
            // Only spaces after the colon are skipped: "\r\nRange:  bytes=0-9\r\n" gives
            // "bytes=0-9".
            while (start < head.size() && head[start] == ' ')
                ++start;
            return head.substr(start, head.find("\r\n", start) - start);
        }
        at += 2;
    }
    // Empty when the header is missing; answer treats an empty range as none.
    return {};
}
} // namespace

// One accepted connection, plain or, once its handshake is done, TLS.
class UpdateServer::Connection
{
public:
    explicit Connection(int fd) : m_fd(fd)
    {
        // A client that stops in the middle of a handshake must not hold the server for good.
        timeval limit{10, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    }
    ~Connection()
    {
        // Only a TLS connection sends a close notice; the socket is closed either way.
        if (m_tls)
        {
            SSL_shutdown(m_tls);
            SSL_free(m_tls);
        }
        close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool tls() const { return m_tls != nullptr; }
    // False when the client gave up the handshake (it did not trust the certificate).
    bool startTls(SSL_CTX* context)
    {
        // m_tls is kept even when the handshake fails, so the destructor frees it and tls()
        // reports true.
        m_tls = SSL_new(context);
        SSL_set_fd(m_tls, m_fd);
        return SSL_accept(m_tls) == 1;
    }
    // Whether bytes came within a short wait.
    bool readable() const
    {
        // Bytes that TLS has already decrypted wait in the SSL buffer, not in the socket, so poll
        // alone would miss them.
        if (m_tls && SSL_pending(m_tls) > 0)
            return true;
        pollfd waiting{m_fd, POLLIN, 0};
        return poll(&waiting, 1, 20) > 0;
    }
    ssize_t receive(char* buffer, size_t size)
    {
        // Gives the byte count, 0 when the peer closes, or a negative value on error, for either
        // transport.
        return m_tls ? SSL_read(m_tls, buffer, static_cast<int>(size)) : recv(m_fd, buffer, size, 0);
    }
    void send(const std::string& bytes)
    {
        size_t sent = 0;
        // Loops because one write may take only part of the bytes.
        while (sent < bytes.size())
        {
            // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE on the plain path.
            const ssize_t n =
                m_tls ? SSL_write(m_tls, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                      : ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            // On a failed write the rest is not sent, and the caller gets no result.
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

private:
    int m_fd;
    SSL* m_tls = nullptr;
};

int ClosedLocalPort()
{
    // Borrows a port the system chooses and closes it again, so a connection there is refused.
    int port = 0;
    const int fd = ListenOnLoopback(port);
    close(fd);
    return port;
}

UpdateServer::UpdateServer(Transport transport) : m_transport(transport)
{
    // Listener and port are set before the thread starts, so serve and url see them.
    m_listener = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { serve(); });
}

UpdateServer::~UpdateServer()
{
    m_stop = true;
    // join waits until serve notices m_stop; the listener is closed only afterwards, so serve
    // never polls a closed descriptor.
    m_thread.join();
    close(m_listener);
}

void UpdateServer::setBody(const std::string& body)
{
    std::lock_guard lock(m_lock);
    m_body = body;
}

void UpdateServer::setBehaviour(Behaviour behaviour, size_t truncateAt)
{
    std::lock_guard lock(m_lock);
    m_behaviour = behaviour;
    m_truncateAt = truncateAt;
    // Clears m_onlyRanges, so a plain setBehaviour applies to every request again.
    m_onlyRanges = false;
}

void UpdateServer::setBehaviourForRanges(Behaviour behaviour, size_t truncateAt)
{
    // Runs setBehaviour first because that call clears m_onlyRanges.
    setBehaviour(behaviour, truncateAt);
    std::lock_guard lock(m_lock);
    m_onlyRanges = true;
}

void UpdateServer::setRedirect(const std::string& location)
{
    // Also clears m_onlyRanges, so the redirect applies to every request.
    setBehaviour(Behaviour::Redirect);
    std::lock_guard lock(m_lock);
    m_location = location;
}

std::string UpdateServer::url(const std::string& path) const
{
    return std::string(m_transport == Transport::Plain ? "http" : "https") +
           "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<UpdateServer::Request> UpdateServer::requests() const
{
    std::lock_guard lock(m_lock);
    // Returns a copy taken under the lock, while the server thread may still append.
    return m_requests;
}

void UpdateServer::serve()
{
    // A client gone in the middle of an answer makes a write fail here instead of ending the process.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    // Blocks the signal only in this thread; other threads keep their mask.
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
    while (!m_stop)
    {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 20 ms poll lets the loop check m_stop between connections.
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Its destructor closes fd at the end of each pass, including the continue after a failed
        // handshake.
        Connection connection(fd);
        // A failed handshake drops the connection before anything is recorded.
        if (m_transport != Transport::Plain &&
            !connection.startTls(TestServerContext(m_transport == Transport::Trusted)))
            continue;
        answer(connection);
    }
}

void UpdateServer::answer(Connection& connection)
{
    std::string head;
    char buffer[1024];
    // Reads until the blank line that ends the headers; any request body is left unread.
    while (head.find("\r\n\r\n") == std::string::npos && !m_stop)
    {
        // readable waits up to 20 ms, so the loop checks m_stop again while the client is silent.
        if (!connection.readable())
            continue;
        const ssize_t n = connection.receive(buffer, sizeof(buffer));
        // When the client closes or an error occurs, nothing is recorded or answered.
        if (n <= 0)
            return;
        head.append(buffer, static_cast<size_t>(n));
    }
    // line holds the request line, such as "GET /update.gpup HTTP/1.1".
    Request request{head.substr(0, head.find("\r\n")), HeaderValue(head, "User-Agent"),
                    HeaderValue(head, "Range")};
    std::string body;
    Behaviour behaviour;
    size_t truncateAt;
    std::string location;
    {
        // Copies the settings under the lock, so each reply uses one consistent set even if a test
        // changes them meanwhile.
        std::lock_guard lock(m_lock);
        m_requests.push_back(request);
        body = m_body;
        // Under setBehaviourForRanges, a request with no Range header is answered normally.
        behaviour = m_onlyRanges && request.range.empty() ? Behaviour::Normal : m_behaviour;
        truncateAt = m_truncateAt;
        location = m_location;
    }

    // A CONNECT on a plain connection is answered as a proxy: after the 200 the same socket turns
    // to TLS under the trusted certificate, and a recursive call answers the tunnelled request,
    // which tls() keeps to one level. Both requests are recorded.
    if (request.line.rfind("CONNECT ", 0) == 0 && !connection.tls())
    {
        connection.send("HTTP/1.1 200 Connection established\r\n\r\n");
        if (connection.startTls(TestServerContext(true)))
            answer(connection);
        return;
    }
    if (behaviour == Behaviour::NotFound)
    {
        connection.send("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        return;
    }
    if (behaviour == Behaviour::Redirect)
    {
        connection.send("HTTP/1.1 302 Found\r\nLocation: " + location +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    std::string status = "200 OK";
    std::string extra;
    long long first = 0;
    // Without a usable range these span the whole body; for an empty body last is -1.
    long long last = static_cast<long long>(body.size()) - 1;
    // Only the bytes=first-last form counts: "bytes=100-" scans one number, so it gets the whole
    // body with 200.
    if (!request.range.empty() && behaviour != Behaviour::IgnoreRange &&
        sscanf(request.range.c_str(), "bytes=%lld-%lld", &first, &last) == 2)
    {
        // last is clamped to the body's end: on 1000 bytes, "bytes=900-1999" becomes 900-999 and
        // yields 100 bytes.
        last = std::min(last, static_cast<long long>(body.size()) - 1);
        // A start past the end, such as "bytes=1000-1100" on 1000 bytes, leaves last 999 below
        // first and gets 416.
        if (first > last)
        {
            connection.send(
                "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        status = "206 Partial Content";
        // "bytes=0-9" on 1000 bytes gives "Content-Range: bytes 0-9/1000".
        extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                std::to_string(body.size()) + "\r\n";
        body = body.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    }
    // Content-Length promises the full length even when CloseEarly or Stall then sends less.
    connection.send("HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                    extra + "Connection: close\r\n\r\n");
    if (behaviour == Behaviour::CloseEarly || behaviour == Behaviour::Stall)
    {
        // truncateAt is capped at the body's length, so a larger value sends all of it.
        connection.send(body.substr(0, std::min(truncateAt, body.size())));
        // Stall holds the connection open by not returning until m_stop; CloseEarly returns at
        // once, and the connection closes.
        while (behaviour == Behaviour::Stall && !m_stop)
            usleep(10000);
        return;
    }
    connection.send(body);
}
