#include "tests/support/BlockedOn.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <algorithm>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

namespace {

QByteArray processFolder(pid_t pid) {
    return "/proc/" + QByteArray::number(pid);
}

QList<pid_t> numbersIn(const QByteArray& folder) {
    QList<pid_t> numbers;
    for (const QString& name : QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries)) {
        bool ok = false;
        const int number = name.toInt(&ok);
        if (ok) numbers << number;
    }
    return numbers;
}

QList<pid_t> threadsOf(pid_t pid) {
    return numbersIn(processFolder(pid) + "/task");
}

// The processes this process started, and theirs in turn, that run in its session.
QList<pid_t> sessionDescendants() {
    QList<pid_t> found;
    QList<pid_t> parents{::getpid()};
    const pid_t session = ::getsid(0);
    while (!parents.isEmpty()) {
        const pid_t parent = parents.takeLast();
        for (pid_t tid : threadsOf(parent)) {
            QFile children(processFolder(parent) + "/task/" + QByteArray::number(tid) +
                           "/children");
            if (!children.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& pid : children.readAll().simplified().split(' ')) {
                const pid_t child = pid.toInt();
                if (child > 0 && ::getsid(child) == session) {
                    found << child;
                    parents << child;
                }
            }
        }
    }
    return found;
}

void addThreadsOf(pid_t pid, std::set<Task>& helpers) {
    for (pid_t tid : threadsOf(pid)) {
        QFile name(processFolder(pid) + "/task/" + QByteArray::number(tid) + "/comm");
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != kLookerName)
            helpers.insert({pid, tid});
    }
}

// Reads this process's own memory without faulting on an address that went meanwhile.
template <typename T>
std::optional<T> readOwn(unsigned long address) {
    T value{};
    iovec local{&value, sizeof(T)};
    iovec remote{reinterpret_cast<void*>(address), sizeof(T)};
    if (::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) != ssize_t(sizeof(T)))
        return std::nullopt;
    return value;
}

// The system call thread `tid` is in and its arguments; nothing when it runs or is in none.
std::optional<std::vector<unsigned long>> systemCallOf(pid_t tid) {
    QFile file(processFolder(::getpid()) + "/task/" + QByteArray::number(tid) + "/syscall");
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() < 7) return std::nullopt; // "running", or "-1 sp pc" outside a call
    std::vector<unsigned long> call;
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        call.push_back(fields[i].toULong(&ok, 0));
        if (!ok) return std::nullopt;
    }
    return call;
}

// The inode of the unix socket connected to socket `inode`, as the kernel's socket diagnostics
// give it; 0 when it has none.
unsigned socketPeer(unsigned inode) {
    const int diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diag < 0) return 0;
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family = AF_UNIX;
    ask.request.udiag_states = ~0u;
    ask.request.udiag_ino = inode;
    ask.request.udiag_show = UDIAG_SHOW_PEER;
    ask.request.udiag_cookie[0] = ask.request.udiag_cookie[1] = ~0u;
    unsigned peer = 0;
    alignas(nlmsghdr) char answer[1024];
    if (::send(diag, &ask, sizeof ask, 0) == ssize_t(sizeof ask)) {
        const ssize_t got = ::recv(diag, answer, sizeof answer, 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
        if (got > 0 && NLMSG_OK(header, size_t(got)) && header->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            const auto* socket = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
            int left = int(header->nlmsg_len - NLMSG_LENGTH(sizeof *socket));
            for (auto* attribute = reinterpret_cast<const rtattr*>(socket + 1);
                 RTA_OK(attribute, left); attribute = RTA_NEXT(attribute, left)) {
                if (attribute->rta_type == UNIX_DIAG_PEER)
                    peer = *static_cast<const unsigned*>(RTA_DATA(attribute));
            }
        }
    }
    ::close(diag);
    return peer;
}

// What /proc/PID/fd/FD names: "pipe:[inode]", "socket:[inode]", a path...
QByteArray objectOf(const QByteArray& descriptor) {
    char target[256];
    const ssize_t length = ::readlink(descriptor.constData(), target, sizeof target);
    return length > 0 ? QByteArray(target, length) : QByteArray();
}

// What the other end of descriptor `fd` of this process is, as /proc/PID/fd names it: the same
// pipe, or the socket connected to it. Empty for anything else.
QByteArray otherEndOf(int fd) {
    const QByteArray object = objectOf("/proc/self/fd/" + QByteArray::number(fd));
    if (object.startsWith("pipe:")) return object;
    if (!object.startsWith("socket:[")) return {};
    const unsigned peer = socketPeer(object.mid(8).chopped(1).toUInt());
    return peer ? "socket:[" + QByteArray::number(peer) + ']' : QByteArray();
}

// The descriptors a thread in poll or epoll_wait waits on.
QList<int> polledDescriptors(const std::vector<unsigned long>& call) {
    QList<int> fds;
    if (call[0] == SYS_poll || call[0] == SYS_ppoll) {
        for (unsigned long i = 0; i < std::min(call[2], 64ul); ++i)
            if (const auto entry = readOwn<pollfd>(call[1] + i * sizeof(pollfd))) fds << entry->fd;
    } else {
        // The descriptors an epoll instance watches: its "tfd:" lines.
        QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(call[1]));
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray& line : info.readAll().split('\n'))
                if (line.startsWith("tfd:")) fds << line.mid(4).simplified().split(' ')[0].toInt();
    }
    return fds;
}

// Whether descriptor `fd` of process `pid` is one of `ends` (see otherEndOf): the socket, or a
// writing end of the pipe.
bool isOneOf(const QList<QByteArray>& ends, pid_t pid, pid_t fd) {
    const QByteArray object = objectOf(processFolder(pid) + "/fd/" + QByteArray::number(fd));
    if (!ends.contains(object)) return false;
    if (!object.startsWith("pipe:")) return true;
    QFile info(processFolder(pid) + "/fdinfo/" + QByteArray::number(fd));
    if (!info.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : info.readAll().split('\n'))
        if (line.startsWith("flags:"))
            return (line.mid(6).trimmed().toInt(nullptr, 8) & O_ACCMODE) != O_RDONLY;
    return false;
}

// The helpers that hold one of `ends`: the processes of this session that do, and where this
// process holds one itself, its threads but `watched` (the one that serves it is among them).
void addHoldersOf(const QList<QByteArray>& ends, pid_t watched, std::set<Task>& helpers) {
    if (ends.isEmpty()) return;
    for (pid_t pid : QList<pid_t>{::getpid()} + sessionDescendants()) {
        const QList<pid_t> fds = numbersIn(processFolder(pid) + "/fd");
        if (std::none_of(fds.begin(), fds.end(), [&](pid_t fd) { return isOneOf(ends, pid, fd); }))
            continue;
        addThreadsOf(pid, helpers);
        helpers.erase({pid, watched});
    }
}

} // namespace

std::set<Task> blockedOn(pid_t tid) {
    std::set<Task> helpers;
    const auto call = systemCallOf(tid);
    if (!call) return helpers;
    const unsigned long number = (*call)[0];
    const unsigned long first = (*call)[1];
    if (number == SYS_futex) {
        // pthread_join waits on the word the kernel clears as the thread ends: its id.
        const auto word = readOwn<pid_t>(first);
        if (word && *word > 0 && *word != tid && threadsOf(::getpid()).contains(*word))
            helpers.insert({::getpid(), *word});
    } else if (number == SYS_wait4 || number == SYS_waitid) {
        const pid_t pid = pid_t(number == SYS_wait4 ? first : (*call)[2]);
        const bool one = number == SYS_wait4 ? pid > 0 : first == P_PID;
        for (pid_t child : sessionDescendants())
            if (!one || child == pid) addThreadsOf(child, helpers);
    } else if (number == SYS_read || number == SYS_readv || number == SYS_recvfrom ||
               number == SYS_recvmsg || number == SYS_poll || number == SYS_ppoll ||
               number == SYS_epoll_wait || number == SYS_epoll_pwait) {
        const bool polls = number == SYS_poll || number == SYS_ppoll || number == SYS_epoll_wait ||
                           number == SYS_epoll_pwait;
        QList<QByteArray> ends;
        for (int fd : polls ? polledDescriptors(*call) : QList<int>{int(first)}) {
            const QByteArray end = otherEndOf(fd);
            if (!end.isEmpty()) ends << end;
        }
        addHoldersOf(ends, tid, helpers);
    }
    return helpers;
}

} // namespace testing_support
