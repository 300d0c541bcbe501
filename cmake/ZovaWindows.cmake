# The Windows program folder: zova.exe with every DLL it loads, Qt's plugins beside it (where Qt
# looks first), Qt's Portuguese texts, a qt.conf that makes the folder Qt's prefix, and the data.
# Included by ZovaInstall.cmake when building for Windows (scripts/windows/build).

# The DLLs come from the folders of Qt and the libraries (and with MinGW, the compiler's runtime);
# Windows' own DLLs are left to Windows.
set(ZOVA_DLL_FOLDERS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
foreach(folder ${CMAKE_PREFIX_PATH} ${ZOVA_WINDOWS_PREFIX})
  list(APPEND ZOVA_DLL_FOLDERS ${folder}/bin ${folder}/lib ${folder}/lib/mariadb)
endforeach()
if(MINGW)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE zova_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(zova_gcc_dir "${zova_libstdcxx}" DIRECTORY)
  list(APPEND ZOVA_DLL_FOLDERS ${zova_gcc_dir})
  foreach(folder ${CMAKE_FIND_ROOT_PATH})
    list(APPEND ZOVA_DLL_FOLDERS ${folder}/bin ${folder}/lib)
  endforeach()
  if(CMAKE_CROSSCOMPILING)
    # Reading a Windows program's imports on Linux takes MinGW's objdump.
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${CMAKE_OBJDUMP})
  endif()
endif()
# Names are compared in lower case on Windows.
set(zova_own_dlls "^qt6" "^lib" "^zlib" "^zip" "^zint" "^pugixml" "^xlsxwriter" "^inih")

install(RUNTIME_DEPENDENCY_SET zova_runtime DESTINATION .
        PRE_INCLUDE_REGEXES ${zova_own_dlls} PRE_EXCLUDE_REGEXES ".*"
        DIRECTORIES ${ZOVA_DLL_FOLDERS})

# Plugins, with the DLLs they need that the program itself does not load.
set(zova_plugins Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QJpegPlugin
    Qt6::QGifPlugin Qt6::QICOPlugin Qt6::QSchannelBackendPlugin)
foreach(plugin ${zova_plugins})
  if(NOT TARGET ${plugin})
    continue()
  endif()
  get_target_property(type ${plugin} QT_PLUGIN_TYPE)
  get_target_property(file ${plugin} IMPORTED_LOCATION_RELEASE)
  if(NOT file)
    get_target_property(file ${plugin} IMPORTED_LOCATION)
  endif()
  install(FILES ${file} DESTINATION ${type})
  list(APPEND zova_plugin_files ${file})
endforeach()
install(CODE "
  file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${zova_plugin_files}
       RESOLVED_DEPENDENCIES_VAR dlls UNRESOLVED_DEPENDENCIES_VAR unresolved
       PRE_INCLUDE_REGEXES ${zova_own_dlls} PRE_EXCLUDE_REGEXES \".*\"
       DIRECTORIES ${ZOVA_DLL_FOLDERS})
  file(INSTALL \${dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")")

# Qt's dialogs in Portuguese: the Linux package's catalogue serves Windows as it is.
find_file(ZOVA_QTBASE_PT_BR qtbase_pt_BR.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(ZOVA_QTBASE_PT_BR)
  install(FILES ${ZOVA_QTBASE_PT_BR} DESTINATION translations)
else()
  message(WARNING "qtbase_pt_BR.qm not found (qt6-translations-l10n): Qt's own buttons stay in English")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION .)
