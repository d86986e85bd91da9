// The floor a POP3 pickup is measured against: a bare loop on a plain socket that logs in,
// sends RETR for every message one after the other, writes each message as it came (dot-stuffed
// lines and all) to a file of its own, optionally removes them (DELE each) and optionally makes
// one sync of the file system before QUIT, which is the pickup's own safety model.
//
//     pop3fetch_bare FOLDER PORT USER PASSWORD keep|remove sync|nosync
//
// Prints "stored N syncs S". Exit status 0 when every message was written.
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int server = -1;
std::string buffered;

bool fill() {
    char block[65536];
    const ssize_t n = ::recv(server, block, sizeof block, 0);
    if (n <= 0) return false;
    buffered.append(block, size_t(n));
    return true;
}

bool line(std::string& out) {
    for (;;) {
        const size_t end = buffered.find("\r\n");
        if (end != std::string::npos) {
            out = buffered.substr(0, end);
            buffered.erase(0, end + 2);
            return true;
        }
        if (!fill()) return false;
    }
}

bool command(const std::string& text, std::string& reply) {
    const std::string wire = text + "\r\n";
    return ::send(server, wire.data(), wire.size(), MSG_NOSIGNAL) == ssize_t(wire.size()) &&
           line(reply) && reply.rfind("+OK", 0) == 0;
}

// The body of a multi-line reply, up to its "." line, written to `fd` as it comes.
bool body(int fd) {
    for (;;) {
        const size_t end = buffered.find("\r\n.\r\n");
        if (end != std::string::npos) {
            if (::write(fd, buffered.data(), end + 2) != ssize_t(end + 2)) return false;
            buffered.erase(0, end + 5);
            return true;
        }
        // Keep the last bytes: the end mark may straddle two reads.
        if (buffered.size() > 4) {
            const size_t out = buffered.size() - 4;
            if (::write(fd, buffered.data(), out) != ssize_t(out)) return false;
            buffered.erase(0, out);
        }
        if (!fill()) return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s FOLDER PORT USER PASSWORD keep|remove sync|nosync\n",
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool remove = std::strcmp(argv[5], "remove") == 0;
    const bool sync = std::strcmp(argv[6], "sync") == 0;
    server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(std::atoi(argv[2])));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !line(reply) || !command(std::string("USER ") + argv[3], reply) ||
        !command(std::string("PASS ") + argv[4], reply) || !command("STAT", reply)) {
        std::fprintf(stderr, "login failed: %s\n", reply.c_str());
        return 1;
    }
    const int count = std::atoi(reply.c_str() + 4);
    int stored = 0;
    for (int i = 1; i <= count; ++i) {
        if (!command("RETR " + std::to_string(i), reply)) break;
        const std::string path = folder + "/" + std::to_string(i) + ".eml";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = fd >= 0 && body(fd);
        if (fd >= 0) ::close(fd);
        if (!written) break;
        ++stored;
        if (remove && !command("DELE " + std::to_string(i), reply)) break;
    }
    int syncs = 0;
    if (sync) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0 && ::syncfs(dir) == 0) ++syncs;
        if (dir >= 0) ::close(dir);
    }
    command("QUIT", reply);
    ::close(server);
    std::printf("stored %d syncs %d\n", stored, syncs);
    return stored == count ? 0 : 1;
}
