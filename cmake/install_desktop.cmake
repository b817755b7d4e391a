# Runs at install time (cmake --install, CPack): the launchers in bin/ and
# the desktop menu entries with the metadata for software centres.
# What it writes goes into install_manifest.txt like every installed file.
# Set beforehand: ZMK_SOURCE_DIR, ZMK_PROGRAM_DIR, ZMK_APP_ID, ZMK_VERSION, ZMK_HOMEPAGE,
# ZMK_INSTALLED_PROGRAMS.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# A launcher is a relative link into the program folder, so the programs see
# their own folder (through /proc/self/exe) and the tree can be moved whole.
file(MAKE_DIRECTORY "${prefix}/bin")
foreach(program zamiatek zmk_wiz zmk_inst zamiatek-cli)
  list(FIND ZMK_INSTALLED_PROGRAMS ${program} found)
  if(found EQUAL -1)
    continue()
  endif()
  set(link "${prefix}/bin/${program}")
  file(REMOVE "${link}")
  file(CREATE_LINK "../${ZMK_PROGRAM_DIR}/${program}" "${link}" SYMBOLIC)
  message(STATUS "Installing: ${link} -> ../${ZMK_PROGRAM_DIR}/${program}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/bin/${program}")
endforeach()

# Desktop entries name their program by its full path when installed into a
# prefix, and by its name on PATH inside a package, whose prefix is chosen
# when it is unpacked.
if(CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  set(ZMK_BIN_DIR "")
else()
  set(ZMK_BIN_DIR "${CMAKE_INSTALL_PREFIX}/bin/")
endif()

# A program's path as the Exec key of a desktop entry takes it: in double
# quotes when it holds a character the format reserves (a blank in the prefix,
# say), with " ` $ and \ escaped inside them; then every backslash doubled once
# more, as for any string value, and % written twice.
function(zmk_exec_program program out)
  set(path "${ZMK_BIN_DIR}${program}")
  if(path MATCHES "[] \t\"'\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    string(REPLACE "\\" "\\\\" path "${path}")
    set(path "\"${path}\"")
  endif()
  string(REPLACE "%" "%%" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
zmk_exec_program(zamiatek ZMK_EXEC_ZAMIATEK)
zmk_exec_program(zmk_wiz ZMK_EXEC_ZMK_WIZ)
zmk_exec_program(zmk_inst ZMK_EXEC_ZMK_INST)

set(entries zamiatek zmk_wiz zmk_inst)
foreach(entry ${entries})
  list(FIND ZMK_INSTALLED_PROGRAMS ${entry} found)
  if(found EQUAL -1)
    continue()
  endif()
  set(target "${prefix}/share/applications/${ZMK_APP_ID}.${entry}.desktop")
  if(entry STREQUAL "zamiatek")
    set(target "${prefix}/share/applications/${ZMK_APP_ID}.desktop")
  endif()
  configure_file("${ZMK_SOURCE_DIR}/data/desktop/${entry}.desktop.in" "${target}" @ONLY)
  message(STATUS "Installing: ${target}")
  string(REPLACE "${prefix}" "${CMAKE_INSTALL_PREFIX}" installed "${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
endforeach()

list(FIND ZMK_INSTALLED_PROGRAMS zamiatek found)
if(NOT found EQUAL -1)
  set(target "${prefix}/share/metainfo/${ZMK_APP_ID}.metainfo.xml")
  configure_file("${ZMK_SOURCE_DIR}/data/desktop/zamiatek.metainfo.xml.in" "${target}" @ONLY)
  message(STATUS "Installing: ${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/metainfo/${ZMK_APP_ID}.metainfo.xml")
endif()
