# `cpack` in a build folder makes the Debian package (scripts/package), or in a Windows build
# folder the NSIS installer (scripts/windows/build).
set(CPACK_PACKAGE_NAME zova)
set(CPACK_PACKAGE_VENDOR "ZOVA")
set(CPACK_PACKAGE_CONTACT "ZOVA <suporte@zova.example.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZOVA - gestão de planos de assistência funeral")
set(CPACK_PACKAGE_DESCRIPTION
    "Cadastro de titulares e dependentes, carnês com código de barras, recebimentos no balcão, caixa, baixa de carnês, relatórios, contratos e cópia de segurança, sobre um servidor MariaDB/MySQL.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

if(WIN32)
  set(CPACK_GENERATOR NSIS)
  set(CPACK_PACKAGE_FILE_NAME "ZOVA-${PROJECT_VERSION}-win64")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY ZOVA)
  set(CPACK_NSIS_PACKAGE_NAME ZOVA)
  set(CPACK_NSIS_DISPLAY_NAME ZOVA)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_PACKAGE_EXECUTABLES zova ZOVA)
  set(CPACK_NSIS_INSTALLED_ICON_NAME zova.exe)
  set(CPACK_NSIS_MUI_ICON ${ZOVA_ICO})
  set(CPACK_NSIS_MUI_UNIICON ${ZOVA_ICO})
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
endif()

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
