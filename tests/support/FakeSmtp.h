#pragma once
// SMTP component doubles for engine tests. Install a FakeSmtp with
// platform::ScopedService<platform::SmtpFactory>; every component the code under test creates
// records its sends here, so they can be read after the component is gone.
//
// A fake Send returns what a real one would return without connecting (checkBeforeSend: no
// server 15, bad sender 7, bad recipient 8, unreadable body or attachment 10), otherwise the
// next of `results` (0 when they have run out). It raises Progress (0, size) first and
// (size, size) when it succeeds, and runs `duringSend` in between, where a test may call Cancel
// (the send then returns 20) or change what the caller will see.

#include "platform/smtp/SmtpFactory.h"

#include <QList>
#include <functional>

namespace testing_support {

// What a component held when Send was called, and what Send returned.
struct FakeSmtpSend {
    QString logFile, mailServer;
    int port = 0, authMode = 0;
    QString authUser, authPassword;
    bool html = false;
    QString from, subject, body;
    QList<platform::SmtpRecipient> recipients;
    QList<platform::SmtpAttachment> attachments;
    int result = 0;

    // The recipients' addresses of one type (1 To, 2 Cc, 3 Bcc), in order.
    QStringList addresses(int type) const;
};

class FakeSmtp : public platform::SmtpFactory {
public:
    QList<int> results; // codes the next transfers return, in order
    std::function<void(platform::SmtpComponent&)> duringSend;
    QList<FakeSmtpSend> sends;  // every Send, in order
    int created = 0;            // components created
    int cancelsOutsideSend = 0; // Cancel calls while no Send ran

    std::unique_ptr<platform::SmtpComponent> create() override;
};

class FakeSmtpComponent : public platform::SmtpComponent {
public:
    explicit FakeSmtpComponent(FakeSmtp& owner) : owner_(owner) {}
    int Send() override;
    void Cancel() override;

private:
    FakeSmtp& owner_;
    bool sending_ = false;
    bool cancelled_ = false;
};

} // namespace testing_support
