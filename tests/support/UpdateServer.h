#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server on 127.0.0.1 at a port of its own, serving one body (an update package) to every
// request, with byte ranges answered as 206. It records each request and can misbehave on purpose.
class UpdateServer
{
public:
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
        Stall
    };

    UpdateServer();
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    void setBody(const std::string& body);
    void setBehaviour(Behaviour behaviour, size_t truncateAt = 0);
    // Only the requests that carry a Range header misbehave.
    void setBehaviourForRanges(Behaviour behaviour, size_t truncateAt = 0);

    int port() const { return m_port; }
    std::string url(const std::string& path = "/update.gpup") const;
    std::vector<Request> requests() const;

private:
    void serve();
    void answer(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::string m_body;
    Behaviour m_behaviour = Behaviour::Normal;
    bool m_onlyRanges = false;
    size_t m_truncateAt = 0;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedLocalPort();
