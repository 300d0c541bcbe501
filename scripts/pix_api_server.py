#!/usr/bin/python3
"""A bank's API Pix on loopback, for the tests and the demo office.

At start-up it makes, with openssl, a certificate authority, a server certificate for 127.0.0.1
and a client certificate (PEM, and PKCS#12 with password "zova") in --dir, then serves HTTPS and
accepts only clients that present the client certificate (mutual TLS). It implements what a
bank exposes for reading received PIX:

  POST /oauth/token   OAuth2 client credentials (HTTP Basic with the client id and secret)
  GET  /v2/pix        ?inicio=&fim= (RFC 3339) and paginacao.paginaAtual /
                      paginacao.itensPorPagina; answers {"parametros": {..., "paginacao": {...}},
                      "pix": [...]} with the payments of --payments whose horario is in the period

Prints its port as the first line of stdout, then serves until killed.
Test switches: --token-uses N (a token serves N listing requests, then is refused with 401, as
an expired one), --fail-status S (every listing answers S), --malformed (listings answer broken
JSON), --page-size N (the most items a page holds, whatever the client asks).
For the demo office, --demo-stubs FILE makes the payments from lines "txid<TAB>valor<TAB>payer":
one PIX per line, paid two minutes apart up to now.
"""
import argparse
import base64
import datetime
import http.server
import json
import os
import secrets
import ssl
import subprocess
import sys
import threading
import urllib.parse

EC = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def make_certificates(folder):
    """CA, server (127.0.0.1) and client certificates, made afresh at every start."""
    os.makedirs(folder, exist_ok=True)
    openssl("req", "-x509", *EC, "-keyout", "ca.key", "-out", "ca.pem", "-days", "30",
            "-subj", "/CN=Banco de Teste ZOVA CA", cwd=folder)
    for name, ext in (("server", "subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n"),
                      ("client", "extendedKeyUsage=clientAuth\n")):
        with open(os.path.join(folder, name + ".ext"), "w") as f:
            f.write(ext)
        openssl("req", *EC, "-keyout", name + ".key", "-out", name + ".csr",
                "-subj", "/CN=" + ("127.0.0.1" if name == "server" else "ZOVA cliente"), cwd=folder)
        openssl("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "30", "-extfile", name + ".ext",
                cwd=folder)
    openssl("pkcs12", "-export", "-in", "client.pem", "-inkey", "client.key", "-out", "client.p12",
            "-passout", "pass:zova", cwd=folder)


def parse_instant(text):
    if not text:
        return None
    try:
        return datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))
    except ValueError:
        return None


def demo_payments(path):
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    lines = [line.rstrip("\n").split("\t") for line in open(path, encoding="utf-8") if line.strip()]
    payments = []
    for i, fields in enumerate(lines):
        txid, valor, payer = (fields + ["", "", ""])[:3]
        at = now - datetime.timedelta(minutes=2 * (len(lines) - i))
        e2e = "E00000000" + at.strftime("%Y%m%d%H%M") + secrets.token_hex(6)[:11]
        item = {"endToEndId": e2e, "valor": "%.2f" % float(valor),
                "horario": at.strftime("%Y-%m-%dT%H:%M:%S.000Z"),
                "pagador": {"cpf": "12345678909", "nome": payer}}
        if txid:
            item["txid"] = txid
        payments.append(item)
    return payments


class Bank:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.tokens = {}  # token -> listing requests it may still serve (None: any)
        self.payments = []
        if args.payments:
            with open(args.payments) as f:
                self.payments = json.load(f)
        if args.demo_stubs:
            self.payments += demo_payments(args.demo_stubs)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, payload, content_type="application/json"):
        body = payload if isinstance(payload, bytes) else json.dumps(payload).encode()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def problem(self, status, title, detail):
        self.answer(status, {"type": "https://pix.bcb.gov.br/api/v2/error/" + title.replace(" ", ""),
                             "title": title, "status": status, "detail": detail},
                    "application/problem+json")

    def do_POST(self):
        bank = self.server.bank
        length = int(self.headers.get("Content-Length", "0"))
        form = urllib.parse.parse_qs(self.rfile.read(length).decode())
        if urllib.parse.urlsplit(self.path).path != "/oauth/token":
            return self.problem(404, "Nao Encontrado", "Recurso inexistente.")
        expected = "Basic " + base64.b64encode(
            (bank.args.client_id + ":" + bank.args.client_secret).encode()).decode()
        if self.headers.get("Authorization") != expected:
            return self.answer(401, {"error": "invalid_client"})
        if form.get("grant_type") != ["client_credentials"]:
            return self.answer(400, {"error": "unsupported_grant_type"})
        token = secrets.token_urlsafe(24)
        with bank.lock:
            bank.tokens[token] = bank.args.token_uses or None
        self.answer(200, {"access_token": token, "token_type": "Bearer", "expires_in": 3600,
                          "scope": "pix.read"})

    def authorised(self):
        bank = self.server.bank
        auth = self.headers.get("Authorization", "")
        token = auth[7:] if auth.startswith("Bearer ") else ""
        with bank.lock:
            if token not in bank.tokens:
                return False
            left = bank.tokens[token]
            if left is not None:
                if left <= 0:
                    return False
                bank.tokens[token] = left - 1
        return True

    def do_GET(self):
        bank = self.server.bank
        url = urllib.parse.urlsplit(self.path)
        if url.path != "/v2/pix":
            return self.problem(404, "Nao Encontrado", "Recurso inexistente.")
        if not self.authorised():
            return self.problem(401, "Acesso Negado", "Token ausente, invalido ou expirado.")
        if bank.args.fail_status:
            return self.problem(bank.args.fail_status, "Servico Indisponivel",
                                "Servico temporariamente indisponivel.")
        if bank.args.malformed:
            return self.answer(200, b'{"parametros": {"paginacao": {"paginaAtual": 0}, "pix": [{"endToEndId": ')
        query = urllib.parse.parse_qs(url.query)
        start = parse_instant(query.get("inicio", [""])[0])
        end = parse_instant(query.get("fim", [""])[0])
        if start is None or end is None or end < start:
            return self.problem(400, "Consulta Invalida", "Parametros inicio e fim obrigatorios (RFC 3339).")
        try:
            page = int(query.get("paginacao.paginaAtual", ["0"])[0])
            size = int(query.get("paginacao.itensPorPagina", ["100"])[0])
        except ValueError:
            return self.problem(400, "Consulta Invalida", "Paginacao invalida.")
        if page < 0 or size < 1:
            return self.problem(400, "Consulta Invalida", "Paginacao invalida.")
        size = min(size, 1000, bank.args.page_size)
        found = [p for p in bank.payments if start <= parse_instant(p["horario"]) <= end]
        pages = (len(found) + size - 1) // size
        self.answer(200, {
            "parametros": {
                "inicio": query["inicio"][0], "fim": query["fim"][0],
                "paginacao": {"paginaAtual": page, "itensPorPagina": size,
                              "quantidadeDePaginas": pages, "quantidadeTotalDeItens": len(found)},
            },
            "pix": found[page * size:(page + 1) * size],
        })

    def log_message(self, fmt, *args):
        sys.stderr.write("pix_api_server: " + (fmt % args) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True, help="folder for the certificates")
    parser.add_argument("--payments", default="", help="JSON list of received PIX")
    parser.add_argument("--demo-stubs", default="", help="txid, value and payer per line")
    parser.add_argument("--client-id", default="zova")
    parser.add_argument("--client-secret", default="segredo")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--page-size", type=int, default=1000)
    parser.add_argument("--token-uses", type=int, default=0)
    parser.add_argument("--fail-status", type=int, default=0)
    parser.add_argument("--malformed", action="store_true")
    args = parser.parse_args()

    make_certificates(args.dir)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(args.dir, "server.pem"), os.path.join(args.dir, "server.key"))
    context.verify_mode = ssl.CERT_REQUIRED
    context.load_verify_locations(os.path.join(args.dir, "ca.pem"))

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.bank = Bank(args)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
