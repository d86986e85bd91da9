"""SMTP servers on 127.0.0.1 for the tests, one process with several listeners.

Run with /usr/bin/python3 (Debian's aiosmtpd). Listeners, each on a free port:
  open   no logon
  auth   logon required, AUTH PLAIN and LOGIN without TLS
  login  logon required, AUTH LOGIN only
  tls    SMTP over TLS from the first byte (only with --cert and --key), no logon
Every message a listener takes is written to FOLDER/<listener>/: N.env (the envelope: the
MAIL FROM address on the first line, one RCPT TO address per further line) and then N.eml
(the exact bytes of DATA), each under a temporary name renamed into place, so a reader that
sees N.eml sees both complete. Each connection a listener accepts leaves an empty file
FOLDER/<listener>/N.conn before the greeting goes out. Recipients given with --refuse are refused
with 550.

When all listeners are up it prints one line "READY name=port ..." and runs until it gets
SIGTERM or SIGINT; it also ends when the process that started it ends.
"""

import argparse
import asyncio
import ctypes
import itertools
import os
import signal
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class QuickAckSMTP(SMTP):
    reply_delay = 0.0

    # A slow server: each reply, the greeting included, comes only after the delay.
    async def push(self, status):
        if self.reply_delay:
            await asyncio.sleep(self.reply_delay)
        await super().push(status)

    def connection_made(self, transport):
        n = next(Handler.counter)
        with open(os.path.join(self.event_handler.folder, "%d.conn" % n), "wb"):
            pass
        super().connection_made(transport)

    # A client waiting for the reply to its final "." would otherwise sit out the delayed ACK.
    def data_received(self, data):
        sock = self.transport.get_extra_info("socket") if self.transport else None
        if sock is not None:
            try:
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_QUICKACK, 1)
            except OSError:
                pass
        super().data_received(data)


def write_atomically(path, data):
    scratch = path + ".tmp"
    with open(scratch, "wb") as f:
        f.write(data)
    os.rename(scratch, path)


class Handler:
    counter = itertools.count(1)

    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = refused
        os.makedirs(folder, exist_ok=True)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = next(Handler.counter)
        base = os.path.join(self.folder, str(n))
        lines = [envelope.mail_from] + list(envelope.rcpt_tos)
        write_atomically(base + ".env", ("\n".join(lines) + "\n").encode("utf-8"))
        write_atomically(base + ".eml", envelope.original_content)
        return "250 2.0.0 Message accepted"


def end_with_parent():
    # PR_SET_PDEATHSIG: a test binary that dies leaves no server behind.
    parent = os.getppid()
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)
    if os.getppid() != parent:
        sys.exit(0)


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login == user.encode() and auth_data.password == password.encode()
        # handled=False: aiosmtpd itself answers a refusal with 535.
        return AuthResult(success=ok, handled=False)

    return check


async def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--user", default="user")
    p.add_argument("--password", default="password")
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--reply-delay", type=float, default=0.0)
    args = p.parse_args()
    QuickAckSMTP.reply_delay = args.reply_delay
    refused = {a.lower() for a in args.refuse}
    loop = asyncio.get_running_loop()
    check = authenticator(args.user, args.password)

    listeners = {
        "open": dict(),
        "auth": dict(authenticator=check, auth_required=True, auth_require_tls=False),
        "login": dict(authenticator=check, auth_required=True, auth_require_tls=False,
                      auth_exclude_mechanism=["PLAIN"]),
    }
    tls = None
    if args.cert and args.key:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)
        listeners["tls"] = dict()

    ports = []
    servers = []
    for name, options in listeners.items():
        handler = Handler(os.path.join(args.folder, name), refused)

        def factory(handler=handler, options=options):
            return QuickAckSMTP(handler, hostname="vantro.test", **options)

        server = await loop.create_server(factory, "127.0.0.1", 0,
                                          ssl=tls if name == "tls" else None)
        servers.append(server)
        ports.append("%s=%d" % (name, server.sockets[0].getsockname()[1]))

    stop = loop.create_future()
    for signum in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signum, lambda: stop.done() or stop.set_result(None))
    print("READY " + " ".join(ports), flush=True)
    await stop
    for server in servers:
        server.close()


if __name__ == "__main__":
    end_with_parent()
    asyncio.run(main())
