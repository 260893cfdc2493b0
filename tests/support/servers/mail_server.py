"""Mail servers on loopback for the tests: SMTP that stores each message it accepts as a file in a folder, and POP3
that serves the files of a folder as its mailbox, deleting those marked when the session ends with QUIT. "silent"
accepts connections and never answers. The first line written is the port."""

import argparse
import io
import os
import socket
import sys
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def announce(port):
    print(port, flush=True)


def smtp(args):
    import ssl
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult

    class Store:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Store.count += 1
            name = os.path.join(args.folder, "%04d.eml" % Store.count)
            with open(name + ".part", "wb") as file:
                file.write(envelope.original_content)
            os.rename(name + ".part", name)
            return "250 OK"

    def authenticate(server, session, envelope, mechanism, data):
        ok = data.login.decode() == args.user and data.password.decode() == args.password
        return AuthResult(success=ok)

    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    port = free_port()
    controller = Controller(Store(), hostname="127.0.0.1", port=port, authenticator=authenticate,
                            auth_required=True, auth_require_tls=False, ssl_context=context)
    controller.start()
    announce(port)
    while True:
        time.sleep(3600)


def pop3(args):
    from twisted.cred import checkers, portal
    from twisted.internet import protocol, reactor, ssl
    from twisted.mail import pop3 as protocol_pop3
    from zope.interface import implementer

    @implementer(protocol_pop3.IMailbox)
    class Folder:
        def __init__(self):
            self.files = sorted(os.path.join(args.folder, name) for name in os.listdir(args.folder))
            self.deleted = set()

        def listMessages(self, i=None):
            if i is None:
                return [self.listMessages(n) for n in range(len(self.files))]
            return 0 if i in self.deleted else os.path.getsize(self.files[i])

        def getMessage(self, i):
            # The protocol turns each line end into CRLF itself.
            with open(self.files[i], "rb") as file:
                return io.BytesIO(file.read().replace(b"\r\n", b"\n"))

        def getUidl(self, i):
            return os.path.basename(self.files[i]).encode()

        def deleteMessage(self, i):
            self.deleted.add(i)

        def undeleteMessages(self):
            self.deleted.clear()

        def sync(self):
            for i in self.deleted:
                os.remove(self.files[i])
            self.deleted.clear()

    @implementer(portal.IRealm)
    class Realm:
        def requestAvatar(self, avatar, mind, *interfaces):
            return protocol_pop3.IMailbox, Folder(), lambda: None

    checker = checkers.InMemoryUsernamePasswordDatabaseDontUse()
    checker.addUser(args.user.encode(), args.password.encode())
    gate = portal.Portal(Realm(), [checker])

    class Server(protocol_pop3.POP3):
        # A greeting without a time stamp: this server's APOP does not work, so clients are to use USER and PASS.
        def generateMagic(self):
            return "ready"

    class Factory(protocol.ServerFactory):
        def buildProtocol(self, address):
            server = Server()
            server.portal = gate
            server.factory = self
            return server

    if args.cert:
        listening = reactor.listenSSL(0, Factory(), ssl.DefaultOpenSSLContextFactory(args.key, args.cert),
                                      interface="127.0.0.1")
    else:
        listening = reactor.listenTCP(0, Factory(), interface="127.0.0.1")
    announce(listening.getHost().port)
    reactor.run()


def silent(args):
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    announce(server.getsockname()[1])
    held = []
    while True:
        connection, _ = server.accept()
        held.append(connection)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["smtp", "pop3", "silent"])
    parser.add_argument("--folder")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    {"smtp": smtp, "pop3": pop3, "silent": silent}[args.kind](args)


if __name__ == "__main__":
    sys.exit(main())
