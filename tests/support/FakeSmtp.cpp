/*
 * A send copies the component's settings, runs the checks that need no connection, then plays the
 * transfer and files the copy with its result in the owning FakeSmtp. Components keep a reference
 * to that owner, so it must outlive them.
 */
#include "tests/support/FakeSmtp.h"

#include "platform/FileSystem.h"
#include "platform/smtp/SmtpResultCode.h"

namespace testing_support {

QStringList FakeSmtpSend::addresses(int type) const {
    QStringList out;
    for (const platform::SmtpRecipient& r : recipients)
        if (r.type == type) out.append(r.address);
    return out;
}

std::unique_ptr<platform::SmtpComponent> FakeSmtp::create() {
    ++created;
    return std::make_unique<FakeSmtpComponent>(*this);
}

int FakeSmtpComponent::Send() {
    // Copied before duringSend runs, so changes the hook makes to the component do not show in the
    // record.
    FakeSmtpSend s{LogFile(),  MailServer(),   effectivePort(), AuthMode(),
                   AuthUser(), AuthPassword(), isHtml(),        From(),
                   Subject(),  BodyText(),     recipients(),    attachments(),
                   0};
    int code = checkBeforeSend();
    for (const platform::SmtpAttachment& a : attachments()) {
        // The first error stands: once a code is set, no further attachment is read.
        if (code == 0 && !platform::fileSystem().readFile(a.path))
            code = platform::smtp_code::FileOpenError;
    }
    if (code == 0) {
        const qint64 size = s.body.toUtf8().size();
        sending_ = true;
        cancelled_ = false;
        emit Progress(0, size);
        if (owner_.duringSend) owner_.duringSend(*this);
        // Taken even when the hook cancelled, so a cancelled transfer uses up one result, while a
        // send refused by the checks uses none.
        code = owner_.results.isEmpty() ? 0 : owner_.results.takeFirst();
        if (cancelled_) code = platform::smtp_code::Cancelled;
        sending_ = false;
        if (code == 0) emit Progress(size, size);
    }
    s.result = code;
    owner_.sends.append(s);
    return code;
}

void FakeSmtpComponent::Cancel() {
    if (sending_)
        cancelled_ = true;
    else
        ++owner_.cancelsOutsideSend;
}

} // namespace testing_support
