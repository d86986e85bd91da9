#pragma once
// Starts the SmtpTestServer of a test binary once, before its first test, and stops it after
// its last. Register it at namespace scope:
//     SmtpTestServer* server = nullptr;
//     [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
//         new SmtpServerEnvironment(server, options));

#include "tests/support/SmtpTestServer.h"

#include <gtest/gtest.h>

namespace testing_support {

class SmtpServerEnvironment : public ::testing::Environment {
public:
    // `server` points at the running server from the first test to the last.
    SmtpServerEnvironment(SmtpTestServer*& server, SmtpTestServer::Options options)
        : server_(server), options_(std::move(options)) {}

    void SetUp() override {
        server_ = new SmtpTestServer;
        const QString error = server_->start(options_);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    void TearDown() override {
        delete server_;
        server_ = nullptr;
    }

private:
    SmtpTestServer*& server_;
    SmtpTestServer::Options options_;
};

} // namespace testing_support
