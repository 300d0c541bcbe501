# `cpack` in a build folder makes the Debian package (scripts/package).
set(CPACK_PACKAGE_NAME zova)
set(CPACK_PACKAGE_VENDOR "ZOVA")
set(CPACK_PACKAGE_CONTACT "ZOVA <suporte@zova.example.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZOVA - gestão de planos de assistência funeral")
set(CPACK_PACKAGE_DESCRIPTION
    "Cadastro de titulares e dependentes, carnês com código de barras, recebimentos no balcão, caixa, baixa de carnês, relatórios, contratos e cópia de segurança, sobre um servidor MariaDB/MySQL.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from what the program actually links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The backup runs mariadb-dump; Qt's dialogs read Portuguese from qt6-translations-l10n; the
# windows and printed layouts are drawn with DejaVu or Liberation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mariadb-client, qt6-translations-l10n, fonts-dejavu-core, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server, libreoffice-writer-nogui")

include(CPack)
