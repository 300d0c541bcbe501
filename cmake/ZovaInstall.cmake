# What `cmake --install` puts where: the program in bin, its data in <datadir>/zova (found by the
# program relative to itself), and on Linux the menu entry, the icons and the man page. On
# Windows everything goes into the one program folder, data beside the program.
if(WIN32)
  install(TARGETS zova RUNTIME_DEPENDENCY_SET zova_runtime RUNTIME DESTINATION .)
  set(ZOVA_DATA_DESTINATION .)
else()
  install(TARGETS zova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(ZOVA_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/zova)
endif()
# The style sheet is compiled into the program; everything else in assets is looked up at run time.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${ZOVA_DATA_DESTINATION}
        PATTERN "zova.qss" EXCLUDE)
install(FILES ${ZOVA_QM} DESTINATION ${ZOVA_DATA_DESTINATION}/translations)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/Path.ini.example DESTINATION ${ZOVA_DATA_DESTINATION})

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/ZovaWindows.cmake)
elseif(UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/zova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/zova.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # PNG sizes for menus and panels that do not draw SVG, rendered from the one drawing.
  find_program(ZOVA_RSVG_CONVERT rsvg-convert REQUIRED)
  set(icon_pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zova.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${ZOVA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PROJECT_SOURCE_DIR}/packaging/icons/zova.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/zova.svg VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  configure_file(${PROJECT_SOURCE_DIR}/packaging/zova.1.in ${CMAKE_BINARY_DIR}/man/zova.1 @ONLY)
  find_program(ZOVA_GZIP gzip REQUIRED)
  set(man_gz ${CMAKE_BINARY_DIR}/man/zova.1.gz)
  add_custom_command(OUTPUT ${man_gz}
    COMMAND ${ZOVA_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/man/zova.1
    DEPENDS ${CMAKE_BINARY_DIR}/man/zova.1 VERBATIM)
  add_custom_target(zova_desktop_files ALL DEPENDS ${icon_pngs} ${man_gz})
  install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
