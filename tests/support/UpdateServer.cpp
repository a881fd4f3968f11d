#include "tests/support/UpdateServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int ListenOnLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string HeaderValue(const std::string& head, const char* name)
{
    const std::string key = std::string("\r\n") + name + ":";
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos)
    {
        if (strncasecmp(head.c_str() + at, key.c_str(), key.size()) == 0)
        {
            size_t start = at + key.size();
            while (start < head.size() && head[start] == ' ')
                ++start;
            return head.substr(start, head.find("\r\n", start) - start);
        }
        at += 2;
    }
    return {};
}
} // namespace

int ClosedLocalPort()
{
    int port = 0;
    const int fd = ListenOnLoopback(port);
    close(fd);
    return port;
}

UpdateServer::UpdateServer()
{
    m_listener = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { serve(); });
}

UpdateServer::~UpdateServer()
{
    m_stop = true;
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
    m_onlyRanges = false;
}

void UpdateServer::setBehaviourForRanges(Behaviour behaviour, size_t truncateAt)
{
    setBehaviour(behaviour, truncateAt);
    std::lock_guard lock(m_lock);
    m_onlyRanges = true;
}

std::string UpdateServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<UpdateServer::Request> UpdateServer::requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

void UpdateServer::serve()
{
    while (!m_stop)
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        close(connection);
    }
}

void UpdateServer::answer(int connection)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && !m_stop)
    {
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, 20) <= 0)
            continue;
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return;
        head.append(buffer, static_cast<size_t>(n));
    }
    Request request{head.substr(0, head.find("\r\n")), HeaderValue(head, "User-Agent"),
                    HeaderValue(head, "Range")};
    std::string body;
    Behaviour behaviour;
    size_t truncateAt;
    {
        std::lock_guard lock(m_lock);
        m_requests.push_back(request);
        body = m_body;
        behaviour = m_onlyRanges && request.range.empty() ? Behaviour::Normal : m_behaviour;
        truncateAt = m_truncateAt;
    }

    if (behaviour == Behaviour::NotFound)
    {
        SendAll(connection,
                "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        return;
    }
    std::string status = "200 OK";
    std::string extra;
    long long first = 0;
    long long last = static_cast<long long>(body.size()) - 1;
    if (!request.range.empty() && behaviour != Behaviour::IgnoreRange &&
        sscanf(request.range.c_str(), "bytes=%lld-%lld", &first, &last) == 2)
    {
        last = std::min(last, static_cast<long long>(body.size()) - 1);
        if (first > last)
        {
            SendAll(connection,
                    "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        status = "206 Partial Content";
        extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                std::to_string(body.size()) + "\r\n";
        body = body.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    }
    SendAll(connection, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                            extra + "Connection: close\r\n\r\n");
    if (behaviour == Behaviour::CloseEarly || behaviour == Behaviour::Stall)
    {
        SendAll(connection, body.substr(0, std::min(truncateAt, body.size())));
        while (behaviour == Behaviour::Stall && !m_stop)
            usleep(10000);
        return;
    }
    SendAll(connection, body);
}
