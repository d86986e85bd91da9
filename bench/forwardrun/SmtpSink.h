#pragma once
// An SMTP server on 127.0.0.1 that takes every message and keeps nothing but counts: the
// connections it accepted and how many times each benchmark message arrived, told by the
// "Benchmark message N" in its subject. It answers each command at once (no PIPELINING offered),
// so every client pays the same round trips. Runs on its own thread until destroyed.

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int port() const { return port_; }
    // Forgets the counts.
    void reset();
    int connections() const { return connections_; }
    // Messages that arrived, and how many of messages 1..n arrived exactly once.
    int messages() const { return messages_; }
    int arrivedOnce(int n) const;

private:
    void serve();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<int> messages_{0};
    mutable std::mutex mutex_;
    std::map<int, int> arrivals_;
    std::thread thread_;
};
