#!/usr/bin/python3
"""Loopback FTP server for ZOVA's local runs and tests (pyftpdlib).

Prints the port it listens on as the first line of stdout, then serves until killed.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class CuttingDTPHandler(DTPHandler):
    """Drops an upload's data connection after `cut_after` bytes, as a link that fails would."""

    cut_after = 0

    def handle_read(self):
        super().handle_read()
        if self.receive and not self._closed and self.tot_bytes_received >= self.cut_after:
            self.transfer_finished = False
            self._resp = ("426 Transfer aborted; %d bytes transmitted." % self.tot_bytes_received,
                          lambda *args: None)
            self.close()

    handle_read_event = handle_read  # the base class binds its own under this name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", default="zova")
    ap.add_argument("--password", default="zova")
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--cut-uploads-after", type=int, default=0, metavar="BYTES")
    ap.add_argument("--tls", choices=("off", "offer", "require"), default="off",
                    help="explicit TLS (AUTH TLS): not offered, offered, or required before login")
    ap.add_argument("--certfile", help="the server's certificate (PEM), for --tls")
    ap.add_argument("--keyfile", help="its private key (PEM)")
    args = ap.parse_args()

    auth = DummyAuthorizer()
    auth.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler = FTPHandler
    if args.tls != "off":
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler  # needs python3-openssl

        class EarlyTLSDataHandler(TLS_DTPHandler):
            """Lets the data connection's TLS handshake run before the transfer command.

            curl starts it as soon as it has connected; pyftpdlib's data channel would close
            itself as unexpectedly readable before a transfer command came.
            """

            def readable(self):
                return self._ssl_accepting or super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = EarlyTLSDataHandler
        handler.certfile = args.certfile
        handler.keyfile = args.keyfile
        # "require": a login before AUTH TLS, or a transfer without PROT P, is refused.
        handler.tls_control_required = args.tls == "require"
        handler.tls_data_required = args.tls == "require"
    handler.authorizer = auth
    handler.passive_ports = None
    handler.permit_foreign_addresses = True
    if args.cut_uploads_after > 0 and args.tls == "off":
        CuttingDTPHandler.cut_after = args.cut_uploads_after
        handler.dtp_handler = CuttingDTPHandler
    server = FTPServer(("127.0.0.1", args.port), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
