#pragma once
// A TCP port on 127.0.0.1 for tests of servers that cannot be reached.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

// A TCP port on 127.0.0.1 that is bound but never listens: connections are refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), size);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    int port() const { return port_; }
    // Accepts connections into the backlog but never answers.
    void listenSilently() { ::listen(fd_, 4); }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace testing_support
