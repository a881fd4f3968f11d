#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTPS server on 127.0.0.1 at a port of its own, serving one body (an update package) to every
// request, with byte ranges answered as 206. It records each request and can misbehave on purpose. Its
// certificate is signed by the test authority (TestAuthority.h), by an authority nobody trusts, or it
// speaks plain HTTP; a plain one also serves as a proxy, tunnelling CONNECT to itself under the trusted
// certificate.
class UpdateServer
{
public:
    enum class Transport
    {
        Trusted,
        Untrusted,
        Plain
    };

    struct Request
    {
        std::string line;
        std::string agent;
        std::string range;
    };

    enum class Behaviour
    {
        Normal,
        // Answers every request with the whole body and 200.
        IgnoreRange,
        // Answers 404 with a small page.
        NotFound,
        // Promises the whole answer, sends truncateAt bytes of it and closes.
        CloseEarly,
        // Sends the headers and truncateAt bytes, then nothing until the server goes.
        Stall,
        // Answers 302 to the location set with setRedirect.
        Redirect
    };

    explicit UpdateServer(Transport transport = Transport::Trusted);
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    void setBody(const std::string& body);
    void setBehaviour(Behaviour behaviour, size_t truncateAt = 0);
    // Only the requests that carry a Range header misbehave.
    void setBehaviourForRanges(Behaviour behaviour, size_t truncateAt = 0);
    // Every request is redirected there.
    void setRedirect(const std::string& location);

    int port() const { return m_port; }
    std::string url(const std::string& path = "/update.gpup") const;
    std::vector<Request> requests() const;

private:
    class Connection;

    void serve();
    void answer(Connection& connection);

    const Transport m_transport;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::string m_body;
    Behaviour m_behaviour = Behaviour::Normal;
    bool m_onlyRanges = false;
    size_t m_truncateAt = 0;
    std::string m_location;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedLocalPort();
