/*
 * Turns the end of a transfer into one result code by asking the most telling source first.
 * Success and cancelling are settled at once, then a failure reply noted by the dialogue is mapped
 * by its step, and only without one does the libcurl error decide. The order of the checks is
 * therefore part of the result.
 */
#include "platform/smtp/SmtpFailure.h"

#include "platform/smtp/SmtpResultCode.h"

namespace platform {

namespace {

using namespace smtp_code;

// The code for a failure reply of the server to `step`.
int forFailedStep(const QString& step, int reply) {
    if (step.isEmpty() || step == QLatin1String("EHLO") || step == QLatin1String("HELO"))
        return ConversationError;
    if (step == QLatin1String("AUTH")) {
        // 504 refuses the mechanism itself; otherwise 535 gives AuthFailed and a temporary 454
        // gives AuthProtocolError.
        if (reply == 504) return AuthNotSupported;
        return reply >= 500 ? AuthFailed : AuthProtocolError;
    }
    // Must stand before the step checks, or a 530 to MAIL would be blamed on the sender address.
    if (reply == 530) return AuthFailed; // the server wants a logon first
    if (step == QLatin1String("MAIL")) return BadSender;
    if (step == QLatin1String("RCPT")) return BadRecipient;
    if (step == QLatin1String(".")) return MessageError;
    return BadResponse;
}

// The code for a transport failure that no failure reply explains.
int forTransportError(const TransferOutcome& o, const SmtpDialogue& d) {
    switch (o.curl) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return UnresolvedHost;
    case CURLE_OPERATION_TIMEDOUT:
        // The flags show how far the transfer got: no address yet is ResolveTimeout, an address
        // without a connection ConnectTimeout, and a timeout after that SocketTimeout.
        if (!o.resolved) return ResolveTimeout;
        return o.connected ? SocketTimeout : ConnectTimeout;
    case CURLE_OUT_OF_MEMORY:
        return OutOfMemory;
    case CURLE_LOGIN_DENIED:
        // Without an AUTH sent, none of the server's mechanisms was usable.
        return d.authSent() && d.authReply() != 504 ? AuthFailed : AuthNotSupported;
    case CURLE_AUTH_ERROR:
        return AuthProtocolError;
    case CURLE_READ_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
        return MessageError;
    case CURLE_REMOTE_ACCESS_DENIED:
        return ConversationError;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_CONNECT:
    case CURLE_INTERFACE_FAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return ConnectError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        // The same error means a broken dialogue once the server was reached, and a failed
        // connection before that.
        return o.connected || d.heardServer() ? BadResponse : ConnectError;
    default:
        return Exception;
    }
}

} // namespace

int smtpResultFor(const TransferOutcome& o, const SmtpDialogue& d) {
    // A failure reply along the way does not matter if libcurl finished well, for example a
    // refused EHLO followed by an accepted HELO.
    if (o.curl == CURLE_OK) return Ok;
    if (o.cancelled) return Cancelled;
    // Cancelling was ruled out above, so this abort is either the missing logon offer or an
    // unexpected stop.
    if (o.curl == CURLE_ABORTED_BY_CALLBACK)
        return o.logonNotOffered ? AuthNotSupported : Exception;
    if (d.failedReply() != 0) {
        // A logon was asked for, the server offered none and then refused the mail.
        if (o.logonNotOffered) return AuthNotSupported;
        // The reply outranks the libcurl error: a 550 to RCPT gives BadRecipient whatever o.curl
        // says.
        return forFailedStep(d.failedStep(), d.failedReply());
    }
    return forTransportError(o, d);
}

} // namespace platform
