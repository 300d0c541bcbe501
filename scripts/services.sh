# Local services for ZOVA (sourced by scripts/run and scripts/test).
# Everything listens on loopback only and lives under the folder given to zova_services_start.
# zova_services_stop (installed as an EXIT trap) stops exactly what was started.

ZOVA_PIDS=()

zova_wait_for() { # seconds command...: polls until the command succeeds
  local limit=$1; shift
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.2
  done
}

zova_free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Starts a helper that prints its port as its first line; sets REPLY to the port.
zova_start_py() { # logfile script args...
  local log=$1; shift
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  /usr/bin/python3 "$@" >"$fifo" 2>>"$log" &
  ZOVA_PIDS+=($!)
  read -r -t 20 REPLY <"$fifo" || { rm -f "$fifo"; echo "services: $2 did not start (see $log)" >&2; return 1; }
  rm -f "$fifo"
}

# A private certificate authority and a certificate for 127.0.0.1/localhost signed by it, made
# afresh with openssl: ca.pem, server-cert.pem, server-key.pem in dir. Sets ZOVA_TLS_DIR.
zova_make_certs() { # dir
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  (
    cd "$dir"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
      -subj "/CN=ZOVA autoridade de teste" -keyout ca-key.pem -out ca.pem
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
      -keyout server-key.pem -out server.csr
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:127.0.0.1\nbasicConstraints=CA:FALSE\n' >server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 30 \
      -extfile server.ext -out server-cert.pem
    chmod 600 ca-key.pem server-key.pem
  ) >"$dir/openssl.log" 2>&1 || { echo "services: openssl failed (see $dir/openssl.log)" >&2; return 1; }
  ZOVA_TLS_DIR=$dir
}

zova_start_mariadb() { # dir [port] -> sets ZOVA_DB_PORT, ZOVA_DB_SOCKET; offers TLS with $ZOVA_TLS_DIR
  local dir=$1 port=${2:-}
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
      --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 \
      || { echo "services: mariadb-install-db failed (see $dir/install.log)" >&2; return 1; }
  fi
  ZOVA_DB_PORT=${port:-$(zova_free_port)}
  ZOVA_DB_SOCKET="$dir/mysqld.sock"
  local tls=()
  [ -n "${ZOVA_TLS_DIR:-}" ] && tls=(--ssl-ca="$ZOVA_TLS_DIR/ca.pem" --ssl-cert="$ZOVA_TLS_DIR/server-cert.pem"
    --ssl-key="$ZOVA_TLS_DIR/server-key.pem")
  /usr/sbin/mariadbd --no-defaults --datadir="$dir/data" --socket="$ZOVA_DB_SOCKET" \
    --port="$ZOVA_DB_PORT" --bind-address=127.0.0.1 --user="$(id -un)" \
    --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log" \
    --lower-case-table-names=1 --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 --skip-name-resolve "${tls[@]}" &
  ZOVA_PIDS+=($!)
  zova_wait_for 60 mariadb-admin --no-defaults --socket="$ZOVA_DB_SOCKET" -uroot ping \
    || { echo "services: MariaDB did not answer (see $dir/error.log)" >&2; return 1; }
  # zova may grant: tests make users with only the privileges an office gives its own.
  mariadb --no-defaults --socket="$ZOVA_DB_SOCKET" -uroot -e \
    "CREATE USER IF NOT EXISTS 'zova'@'127.0.0.1' IDENTIFIED BY 'zova';
     CREATE USER IF NOT EXISTS 'zova'@'localhost' IDENTIFIED BY 'zova';
     GRANT ALL ON *.* TO 'zova'@'127.0.0.1' WITH GRANT OPTION;
     GRANT ALL ON *.* TO 'zova'@'localhost' WITH GRANT OPTION;"
}

zova_start_ftp() { # root -> sets ZOVA_FTP_PORT; offers TLS with $ZOVA_TLS_DIR
  mkdir -p "$1"
  local tls=()
  [ -n "${ZOVA_TLS_DIR:-}" ] && tls=(--tls offer --certfile "$ZOVA_TLS_DIR/server-cert.pem"
    --keyfile "$ZOVA_TLS_DIR/server-key.pem")
  zova_start_py "$1/../ftpd.log" "$ZOVA_SCRIPTS/ftpd.py" --root "$1" --user zova --password zova "${tls[@]}" \
    || return 1
  ZOVA_FTP_PORT=$REPLY
}

zova_start_echo() { # logdir -> sets ZOVA_ECHO_PORT
  zova_start_py "$1/ipecho.log" "$ZOVA_SCRIPTS/ipecho.py" || return 1
  ZOVA_ECHO_PORT=$REPLY
}

zova_start_pix() { # dir stubs.tsv -> sets ZOVA_PIX_PORT; certificates in dir/certs
  mkdir -p "$1"
  zova_start_py "$1/pix_api_server.log" "$ZOVA_SCRIPTS/pix_api_server.py" --dir "$1/certs" \
    --demo-stubs "$2" || return 1
  ZOVA_PIX_PORT=$REPLY
}

zova_services_stop() {
  local pid
  for pid in "${ZOVA_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${ZOVA_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  ZOVA_PIDS=()
}

ZOVA_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
