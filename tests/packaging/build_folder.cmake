# Run from the build folder, the program answers --version and finds its data beside itself.
# EMULATOR runs a cross-built program (Wine for the Windows build); its console writes CRLF and
# names the folder as Windows sees it (Z: is Wine's Linux root).
execute_process(COMMAND ${EMULATOR} ${ZOVA} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" version "${version}")
if(NOT rc EQUAL 0 OR NOT version STREQUAL "ZOVA ${EXPECTED_VERSION}\n")
  message(FATAL_ERROR "--version exited ${rc} with: ${version}")
endif()
execute_process(COMMAND ${EMULATOR} ${ZOVA} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" help "${help}")
string(REPLACE "\\" "/" help "${help}")
string(REGEX REPLACE ": [Zz]:/" ": /" help "${help}")
get_filename_component(folder ${ZOVA} DIRECTORY)
string(FIND "${help}" "Arquivos do programa (Botoes, artes, Contrato): ${folder}\n" found)
if(NOT rc EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "--help exited ${rc}; data folder not ${folder}:\n${help}")
endif()
