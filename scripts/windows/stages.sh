# The stages of scripts/windows/build; sourced by it (variables set there).

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs only what is missing, like scripts/setup.
stage_packages() {
  "$root/scripts/setup"
  local packages=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev cmake ninja-build dpkg-dev xz-utils nsis wine wine64 xvfb openbox
    xdotool imagemagick
  )
  # NSIS installers are 32-bit programs: Wine runs them only with its i386 half.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    as_root apt-get update -q
  fi
  packages+=(wine32:i386)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "windows: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -q
    as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# apt with a private configuration under var/: a deb-src line for the archive the machine uses,
# its own lists, the machine's sources left alone.
private_apt() {
  apt-get -o Dir::Etc::sourcelist="$win/apt/sources.list" -o Dir::Etc::sourceparts=- \
    -o Dir::State::Lists="$win/apt/lists" -o Dir::Cache="$win/apt/cache" \
    -o APT::Sandbox::User=root "$@"
}

# The Debian source packages whose code goes into the Windows build, and the folder each unpacks to.
debian_sources=(qt6-base mariadb curl zlib libzip pugixml zint libxlsxwriter)

stage_sources() {
  [ -e "$src/.done" ] && return 0
  # The security archive's sources answer 404 from here; the point release's are used.
  mkdir -p "$win/apt/lists/partial" "$win/apt/cache/archives/partial" "$src/debian"
  local archive=http://deb.debian.org/debian
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm-updates main" \
    >"$win/apt/sources.list"
  private_apt update -q
  (cd "$src/debian" && private_apt source --download-only "${debian_sources[@]}")
  local dsc name
  for dsc in "$src"/debian/*.dsc; do
    name=$(basename "$dsc" .dsc)
    [ -e "$src/.x-$name" ] && continue
    (cd "$src" && dpkg-source --no-check -x "$dsc" >/dev/null) && touch "$src/.x-$name"
  done
  # Sources the archive does not serve here come from a folder of checked tarballs.
  (cd "$third_party" && sha256sum -c SHA256SUMS)
  tar -C "$src" -xf "$third_party/qtcharts-6.4.2.tar.xz"
  tar -C "$src" -xf "$third_party/inih-r55.tar.gz"
  touch "$src/.done"
}

# The folder a source package unpacked to (the highest version when there are several).
source_dir() {
  find "$src" -maxdepth 1 -type d -name "$1-*" | sort -V | tail -1
}

# Flags for every CMake project built for Windows here.
cross_cmake() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

stage_qtbase() {
  [ -e "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && return 0
  local qt build=$win/build/qtbase
  qt=$(source_dir qt6-base)
  mkdir -p "$build"
  # Host tools (moc, uic, rcc) come from the machine's own Qt of the same version. The Debian
  # tarball lacks the tablet header the Windows plugin includes, hence no tablet events; the
  # Windows plugin needs OpenGL on. Qt's own copies of the image, font and regex libraries.
  (cd "$build" && cross_cmake "$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DINPUT_openssl=no -DFEATURE_schannel=ON) >"$logs/qtbase-configure.log" 2>&1
  nice -n 15 cmake --build "$build" -j"$jobs" >"$logs/qtbase-build.log" 2>&1
  cmake --install "$build" >"$logs/qtbase-install.log" 2>&1
}

stage_qtcharts() {
  [ -e "$prefix/lib/cmake/Qt6Charts/Qt6ChartsConfig.cmake" ] && return 0
  local build=$win/build/qtcharts
  mkdir -p "$build"
  (cd "$build" && cross_cmake "$src/qtcharts-everywhere-src-6.4.2" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF) >"$logs/qtcharts-configure.log" 2>&1
  nice -n 15 cmake --build "$build" -j"$jobs" >"$logs/qtcharts-build.log" 2>&1
  cmake --install "$build" >"$logs/qtcharts-install.log" 2>&1
}

# One CMake library: name, source folder, then its options. Built once, as DLLs.
cross_library() {
  local name=$1 dir=$2
  shift 2
  [ -e "$win/build/$name/.installed" ] && return 0
  echo "windows: building $name"
  mkdir -p "$win/build/$name"
  (cd "$win/build/$name" && cross_cmake "$dir" -DBUILD_SHARED_LIBS=ON "$@") >"$logs/$name.log" 2>&1
  nice -n 15 cmake --build "$win/build/$name" -j"$jobs" >>"$logs/$name.log" 2>&1
  cmake --install "$win/build/$name" >>"$logs/$name.log" 2>&1
  touch "$win/build/$name/.installed"
}

write_pc() { # name, version, include folder, library folder, library
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'Name: %s\nDescription: %s\nVersion: %s\nCflags: -I%s\nLibs: -L%s -l%s\n' "$1" "$1" "$2" "$3" "$4" "$5" \
    >"$prefix/lib/pkgconfig/$1.pc"
}

stage_libs() {
  # Debian's zlib tarball leaves out win32/, whose resource file only carries version texts.
  local zlib
  zlib=$(source_dir zlib)
  if [ ! -s "$zlib/win32/zlib1.rc" ]; then
    mkdir -p "$zlib/win32"
    printf '1 VERSIONINFO\nFILEVERSION 1,2,13,0\nBEGIN\nEND\n' >"$zlib/win32/zlib1.rc"
  fi
  cross_library zlib "$zlib"
  # zlib's Windows build names its import library libzlib; the others link it as -lz.
  [ -e "$prefix/lib/libz.dll.a" ] || cp "$prefix/lib/libzlib.dll.a" "$prefix/lib/libz.dll.a"
  # MariaDB's C connector alone (the server's source carries it), TLS through Windows' Schannel.
  cross_library mariadb "$(source_dir mariadb)/libmariadb" -DWITH_SSL=SCHANNEL -DWITH_UNIT_TESTS=OFF \
    -DWITH_CURL=OFF -DCLIENT_PLUGIN_DIALOG=OFF -DCLIENT_PLUGIN_REMOTE_IO=OFF
  # Its import library comes out as liblibmariadb.dll.a (the target is called libmariadb).
  local mdb_imp mdb_name
  mdb_imp=$(find "$prefix/lib" -name '*mariadb.dll.a' | head -1)
  mdb_name=$(basename "$mdb_imp" .dll.a)
  write_pc libmariadb 3.3 "$prefix/include/mariadb" "$(dirname "$mdb_imp")" "${mdb_name#lib}"
  cross_library curl "$(source_dir curl)" -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
    -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DCURL_ZLIB=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DCURL_DISABLE_LDAP=ON -DENABLE_MANUAL=OFF
  cross_library libzip "$(source_dir libzip)" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  cross_library pugixml "$(source_dir pugixml)"
  cross_library zint "$(source_dir zint)" -DZINT_USE_PNG=OFF -DZINT_USE_QT=OFF -DZINT_FRONTEND=OFF
  cross_library libxlsxwriter "$(source_dir libxlsxwriter)"
  # GoogleTest for the test programs, from the machine's googletest source package.
  cross_library googletest /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
  # inih is one C file; the connector and inih come without a pkg-config file on Windows.
  if [ ! -e "$prefix/lib/libinih.a" ]; then
    mkdir -p "$win/build/inih"
    x86_64-w64-mingw32-gcc-posix -O2 -c "$src/inih-r55/ini.c" -o "$win/build/inih/ini.o"
    x86_64-w64-mingw32-ar rcs "$prefix/lib/libinih.a" "$win/build/inih/ini.o"
    cp "$src/inih-r55/ini.h" "$prefix/include/"
  fi
  write_pc inih 55 "$prefix/include" "$prefix/lib" inih
}

# ZOVA from this tree, with its tests, warnings as errors (CMakePresets.json: windows-mingw).
stage_zova() {
  cmake --preset windows-mingw >"$logs/zova-configure.log" 2>&1 || { tail -n 30 "$logs/zova-configure.log"; return 1; }
  nice -n 10 cmake --build --preset windows-mingw -j"$jobs" >"$logs/zova-build.log" 2>&1 \
    || { grep -m 20 -A 5 'error' "$logs/zova-build.log"; return 1; }
}

# CMake reads a program's imports in lower case (Windows compares names so); on Linux the DLL
# files keep Qt's capitals, so each gets a lower-case name beside it.
lowercase_dll_names() {
  local dll lower
  for dll in "$prefix"/bin/*.dll "$prefix"/plugins/*/*.dll; do
    lower=$(dirname "$dll")/$(basename "$dll" | tr '[:upper:]' '[:lower:]')
    [ -e "$lower" ] || ln -s "$(basename "$dll")" "$lower"
  done
}

stage_installer() {
  local build=$root/build/windows-mingw
  lowercase_dll_names
  rm -rf "$build/_CPack_Packages"
  (cd "$build" && cpack -G NSIS) >"$logs/installer.log" 2>&1 || { tail -n 30 "$logs/installer.log"; return 1; }
  ls -l "$build/ZOVA-"*-win64.exe
}

# Wine's prefix for the tests and the program, made once (with wine32 present, for the installer).
wine_prefix() {
  export WINEPREFIX=$win/wine WINEDEBUG=${WINEDEBUG:--all}
  # A kernel without 32-bit support (no IA32 emulation: "Exec format error") cannot start Wine's
  # 32-bit loader, which Debian's wrapper takes whenever wine32 is installed: Wine's 64-bit loader
  # alone then, for wine and the tools that go through the wrapper.
  if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
    local bin=$win/wine64-only tool
    mkdir -p "$bin"
    printf '#!/bin/sh\nexport WINELOADER=/usr/lib/wine/wine64\nexec /usr/lib/wine/wine64 "$@"\n' >"$bin/wine"
    for tool in wineboot winepath; do
      printf '#!/bin/sh\nexec "%s/wine" %s.exe "$@"\n' "$bin" "$tool" >"$bin/$tool"
    done
    chmod +x "$bin"/*
    export PATH="$bin:$PATH" WINE_NO_32BIT=1
  fi
  [ -e "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1 && wineserver -w; } \
    || { echo "windows: Wine could not make its prefix in $WINEPREFIX"; return 1; }
}

# The Linux programs the tests read their output with (pdftotext, zbarimg, python3 ...), for the
# Windows test programs: under Wine a program named x.exe that is a Linux script runs as such.
# Windows paths in the arguments become Linux paths.
linux_tools() {
  local tools=$win/linux-tools tool
  mkdir -p "$tools"
  # Wine cannot wait for a Linux program: each tool is a Windows program (unix_bridge.c) that
  # starts the Linux script beside it and waits for the status it writes at the end.
  x86_64-w64-mingw32-gcc-posix -municode -O1 -Wall -Wextra -Werror -o "$tools/unix_bridge.exe" \
    "$here/unix_bridge.c"
  # mariadbd: the tests that start a server of their own; when the test ends it kills the
  # bridge, whose heartbeat (<marker>.beat) then stops, and the script stops the server.
  for tool in pdftotext pdfinfo pdftoppm zbarimg python3 mariadb-dump mariadb mariadbd; do
    cp "$tools/unix_bridge.exe" "$tools/$tool.exe"
    cat >"$tools/$tool-unix.exe" <<SCRIPT
#!/bin/bash
linux_path() {
  case "\$1" in
    [Zz]:[/\\\\]*) local a=\${1:2}; echo "\${a//\\\\//}" ;;
    [A-Ya-y]:[/\\\\]*) WINEPREFIX='$WINEPREFIX' winepath -u "\$1" 2>/dev/null ;;
    *) echo "\$1" ;;
  esac
}
marker=\$(linux_path "\$1")
shift
args=()
for a in "\$@"; do
  case "\$a" in
    --*=?:[/\\\\]*) args+=("\${a%%=*}=\$(linux_path "\${a#*=}")") ;;
    *) args+=("\$(linux_path "\$a")") ;;
  esac
done
bin=\$(PATH=/usr/bin:/usr/sbin:/bin command -v $tool)
# Nothing of Wine's stays open in the tool, or whoever waits for Wine's output waits for it too.
exec </dev/null >/dev/null 2>&1
"\$bin" "\${args[@]}" >"\$marker.out" 2>"\$marker.err" &
pid=\$!
while kill -0 "\$pid" 2>/dev/null; do
  if [ -e "\$marker.beat" ] && [ \$(( \$(date +%s) - \$(stat -c %Y "\$marker.beat" 2>/dev/null || date +%s) )) -gt 3 ]; then
    kill "\$pid"
  fi
  sleep 0.2
done
wait "\$pid"
echo \$? >"\$marker.rc.part"
mv "\$marker.rc.part" "\$marker.rc"
SCRIPT
    chmod +x "$tools/$tool-unix.exe"
  done
  echo "$tools"
}

# Windows path of a Linux folder, as Wine sees it (Z: is the Linux root).
winpath() { local p=$1; echo "Z:${p//\//\\}"; }

# Every test program under Wine against a private MariaDB on loopback (scripts/with-test-services),
# the FTP tests with their own pyftpdlib server; then the figures per program.
stage_tests() {
  wine_prefix
  local tools gcc_dir results=$win/test-results build=$root/build/windows-mingw
  tools=$(linux_tools)
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
  rm -rf "$results" && mkdir -p "$results"
  local path
  path="$(winpath "$prefix/bin");$(winpath "$prefix/lib/mariadb");$(winpath "$gcc_dir");$(winpath /usr/x86_64-w64-mingw32/lib);$(winpath "$tools")"
  # Qt's offscreen platform on Windows reads fonts only from QT_QPA_FONTDIR: without it the PDFs
  # come out with no text at all. The tests' XML goes to a Windows path (GoogleTest wants the
  # folder's own separator at the end).
  "$root/scripts/with-test-services" env WINEPATH="$path" GTEST_OUTPUT="xml:$(winpath "$results")\\" \
    QT_QPA_FONTDIR="$(winpath /usr/share/fonts/truetype/liberation2)" \
    ctest --test-dir "$build" --output-on-failure --timeout 1800 ${CTEST_ARGS:-} \
    >"$logs/tests.log" 2>&1 || true
  tail -n 25 "$logs/tests.log"
  python3 "$here/test_figures.py" "$results"
}

# The libraries under Wine, before ZOVA: a small C program (libs_check.c) against a private MariaDB
# and a pyftpdlib server on loopback, writing into a folder with accents.
stage_libs-check() {
  wine_prefix
  local check=$win/build/libs_check.exe v=$win/libs-check gcc_dir
  x86_64-w64-mingw32-gcc-posix -O1 -o "$check" "$here/libs_check.c" -I"$prefix/include" \
    -I"$prefix/include/mariadb" -L"$prefix/lib" -L"$prefix/lib/mariadb" -llibmariadb -lcurl -lzip \
    -lxlsxwriter -lzint
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
  rm -rf "$v" && mkdir -p "$v/ftp/root" "$v/Usuários/José"
  (
    # shellcheck source=scripts/services.sh
    source "$root/scripts/services.sh"
    ZOVA_SCRIPTS=$root/scripts
    trap zova_services_stop EXIT
    zova_start_mariadb "$v/db" >/dev/null
    zova_start_ftp "$v/ftp/root"
    WINEPATH="$(winpath "$prefix/bin");$(winpath "$prefix/lib/mariadb");$(winpath "$gcc_dir");$(winpath /usr/x86_64-w64-mingw32/lib)" \
      wine "$check" "$ZOVA_DB_PORT" "$ZOVA_FTP_PORT" "$(winpath "$v/Usuários/José/c.docx")" \
      "$(winpath "$v/Usuários/José/p.xlsx")"
    ls "$v/ftp/root/BKP/teste.sql" "$v/Usuários/José/c.docx" "$v/Usuários/José/p.xlsx"
  )
}

# The installed program under Wine on a virtual screen (1366x768, openbox): the installer run
# silently, the demo office (made by the Windows datagen) on a private MariaDB, FTP and IP-echo
# page on loopback, Path.ini in cp1252 in %LOCALAPPDATA%\zova, the backup folder left to its
# default. Logs in and keeps a screenshot of the main window; the program stays open for
# PROGRAM_HOLD seconds (default 0) to be driven by hand (DISPLAY=:30 xdotool ...).
stage_program() {
  wine_prefix
  local v=$win/program build=$root/build/windows-mingw gcc_dir installer
  local app="$WINEPREFIX/drive_c/Program Files/ZOVA" local_app
  installer=$(ls "$build"/ZOVA-*-win64.exe | head -1)
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
  rm -rf "$v" && mkdir -p "$v/ftp/Amparo/BKP"
  if [ -z "${WINE_NO_32BIT:-}" ]; then
    wine "$installer" /S
  else
    # The NSIS installer is a 32-bit program: without 32-bit support what it installs is copied
    # from CPack's staging folder (the installer's own contents).
    echo "windows: no 32-bit programs on this kernel; installing the installer's contents by copy"
    mkdir -p "$app"
    cp -r "$build"/_CPack_Packages/win64/NSIS/ZOVA-*-win64/. "$app/"
  fi
  [ -e "$app/zova.exe" ] || { echo "windows: the installer left no zova.exe"; return 1; }
  # No Windows MariaDB client here: the client programs beside zova.exe are the Linux ones,
  # through the same bridge as the tests' tools.
  local tools tool
  tools=$(linux_tools)
  for tool in mariadb-dump mariadb; do cp "$tools/$tool.exe" "$tools/$tool-unix.exe" "$app/"; done
  (
    # shellcheck source=scripts/services.sh
    source "$root/scripts/services.sh"
    ZOVA_SCRIPTS=$root/scripts
    trap 'program_stop; zova_services_stop' EXIT
    zova_start_mariadb "$v/db" >/dev/null
    zova_start_ftp "$v/ftp"
    zova_start_echo "$v"
    WINEPATH="$(winpath "$prefix/bin");$(winpath "$prefix/lib/mariadb");$(winpath "$gcc_dir");$(winpath /usr/x86_64-w64-mingw32/lib)" \
      wine "$build/bench/zova_datagen.exe" --host 127.0.0.1 --port "$ZOVA_DB_PORT" --user zova \
      --password zova --database zova --demo >"$logs/program-datagen.log" 2>&1
    local_app="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/zova"
    mkdir -p "$local_app"
    program_ini | iconv -f UTF-8 -t CP1252 | sed 's/$/\r/' >"$local_app/Path.ini"
    # The office folder gets the contract templates the installer brought.
    cp -r "$app/Contrato" "$local_app/"
    program_start "$app"
    echo "windows: main window in $v/main.png"
    program_booklet
    program_contract "$local_app"
    sleep "${PROGRAM_HOLD:-0}"
  )
}

program_ini() {
  cat <<INI
[Conexao]
HostName=127.0.0.1
Port=$ZOVA_DB_PORT
Database=zova
User_Name=zova
Password=zova

[FTP]
Host=127.0.0.1
Porta=$ZOVA_FTP_PORT
Username=zova
Password=zova
Passive=0

[Empresa]
Fantasia=Amparo
Subtitulo=Assistência Funeral Familiar – São José

[Internet]
PaginaIP=http://127.0.0.1:$ZOVA_ECHO_PORT/
INI
}

# Xvfb :30 with openbox, zova.exe started, the login answered (admin / 1234), the main window shot.
program_start() {
  local app=$1
  export DISPLAY=:30
  Xvfb :30 -screen 0 1366x768x24 >/dev/null 2>&1 &
  PROGRAM_PIDS=($!)
  zova_wait_for 20 xdpyinfo -display :30 >/dev/null 2>&1
  openbox >/dev/null 2>&1 &
  PROGRAM_PIDS+=($!)
  # A Wine session begun without a display (the installer, the datagen) keeps windows off it.
  wineserver -k 2>/dev/null || true
  wineserver -w
  (cd "$app" && ZOVA_REPORT_PDF_DIR="$(winpath "$win/program/pdf")" wine zova.exe >"$logs/program.log" 2>&1) &
  PROGRAM_PIDS+=($!)
  zova_wait_for 120 program_window 'Login|Acesso|ZOVA' || { echo "windows: no window came up"; return 1; }
  sleep 2 # the window maps before it takes keys
  xdotool type --delay 80 admin && xdotool key Tab && xdotool type --delay 80 1234 && xdotool key Return
  zova_wait_for 120 program_window 'Amparo' || { echo "windows: no main window after the login"; }
  sleep 3
  import -window root "$win/program/main.png"
}

# F4 on the main window: the selected holder's booklet, written as a PDF (ZOVA_REPORT_PDF_DIR);
# its first page at 300 dpi read by zbarimg on the Linux side.
program_booklet() {
  local out=$win/program pdf name
  # The newest holders have no booklet yet: the search field (focused at the start) moves the grid
  # to the first holder of that name, one with a current booklet and a name without accents.
  name=$(mariadb --no-defaults -h127.0.0.1 -P"$ZOVA_DB_PORT" -uzova -pzova zova -N -e \
    "select titular from clientes c where status = 'ATIVO' and titular regexp '^[A-Z ]+\$'
       and exists (select 1 from boleto b where b.id_cliente = c.id) order by id desc limit 1")
  xdotool type --delay 60 "$name"
  sleep 1
  xdotool key F4
  zova_wait_for 120 program_pdf || { echo "windows: no booklet PDF"; return 1; }
  pdf=$(ls "$out"/pdf/*.pdf | head -1)
  pdftoppm -r 300 -png -singlefile -f 1 -l 1 "$pdf" "$out/booklet"
  zbarimg -q "$out/booklet.png" >"$out/barcodes.txt" || true
  echo "windows: booklet $pdf, $(pdfinfo "$pdf" | awk '/^Pages/ {print $2}') pages; on page 1 zbarimg read:"
  cat "$out/barcodes.txt"
}

program_pdf() {
  local pdf
  pdf=$(ls "$win"/program/pdf/*.pdf 2>/dev/null | head -1)
  [ -n "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1
}

# F1 opens the selected holder's registration; "MENU DE IMPRESSÃO > Contrato do Titular" (F10,
# Return) asks to go on (yes), to print (no), says where it saved (shot), asks to open it (no).
program_contract() {
  local office=$1 out=$win/program docx
  xdotool key F1
  zova_wait_for 60 program_window 'CADASTRO DE TITULARES' || { echo "windows: no holder window"; return 1; }
  sleep 2 # the window maps before it takes keys
  xdotool key F10 && sleep 1 && xdotool key Return
  if ! zova_wait_for 5 program_window 'Confirmação'; then
    # Under Wine the open menu may not take the key: its first entry clicked instead.
    local x y
    eval "$(xdotool search --onlyvisible --name 'CADASTRO DE TITULARES' getwindowgeometry --shell | grep -E '^[XY]=')"
    x=$((X + 82)) y=$((Y + 13))
    xdotool mousemove "$x" "$y" click 1
    echo "windows: the print menu did not take Return under Wine; its first entry clicked at $x,$y"
  fi
  zova_wait_for 30 program_window 'Confirmação' && sleep 1 && xdotool key Return
  zova_wait_for 30 program_window 'Confirmação' && sleep 1 && xdotool key Escape
  zova_wait_for 60 program_window 'Sucesso' && sleep 1
  import -window root "$out/contract.png"
  xdotool key Return
  zova_wait_for 30 program_window 'Confirmação' && sleep 1 && xdotool key Escape
  docx=$(ls "$office"/Contrato/Gerados/*.docx 2>/dev/null | head -1)
  [ -n "$docx" ] || { echo "windows: no contract written"; return 1; }
  echo "windows: contract $docx; its first lines:"
  /usr/bin/python3 -c 'import docx, sys; print("\n".join(p.text for p in docx.Document(sys.argv[1]).paragraphs if p.text.strip())[:600])' "$docx"
}

program_window() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

program_stop() {
  local pid
  wineserver -k 2>/dev/null || true
  for pid in "${PROGRAM_PIDS[@]:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
}
