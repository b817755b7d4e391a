# Installing: one program folder holding the programs with the filter
# database, skins, sounds and help beside them, as they expect to find them.
#
# Linux: <prefix>/lib/zamiatek/ is the program folder; <prefix>/bin has
# launchers of zamiatek, zmk_wiz and zamiatek-cli, and the desktop menus get
# entries, icons and AppStream metadata. The default prefix is per-user
# (~/.local) because the programs write into their folder at run time (ignore
# lists, monitor.avi, image.msk).
# Windows: the prefix itself is the program folder, as a Windows program's
# folder is; the default is %LOCALAPPDATA%\Programs\Zamiatek.
include(GNUInstallDirs)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  if(WIN32 AND NOT CMAKE_CROSSCOMPILING AND DEFINED ENV{LOCALAPPDATA})
    file(TO_CMAKE_PATH "$ENV{LOCALAPPDATA}/Programs/Zamiatek" ZMK_DEFAULT_PREFIX)
  elseif(WIN32)
    set(ZMK_DEFAULT_PREFIX "${CMAKE_BINARY_DIR}/Zamiatek")
  else()
    set(ZMK_DEFAULT_PREFIX "$ENV{HOME}/.local")
  endif()
  set(CMAKE_INSTALL_PREFIX "${ZMK_DEFAULT_PREFIX}" CACHE PATH "Where to install Zamiatek" FORCE)
endif()

if(WIN32)
  set(ZMK_INSTALL_PROGRAM_DIR ".")
else()
  set(ZMK_INSTALL_PROGRAM_DIR "lib/zamiatek")
endif()

# The programs.
set(ZMK_INSTALLED_PROGRAMS zamiatek-cli zmk_update)
foreach(program zamiatek zmk_mon zmk_wiz zmk_inst)
  if(TARGET ${program})
    list(APPEND ZMK_INSTALLED_PROGRAMS ${program})
  endif()
endforeach()
install(TARGETS ${ZMK_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${ZMK_INSTALL_PROGRAM_DIR})

# What lies beside them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Filtry ${PROJECT_SOURCE_DIR}/data/Skiny
        DESTINATION ${ZMK_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/start.wav ${PROJECT_SOURCE_DIR}/data/alert.wav
              ${PROJECT_SOURCE_DIR}/data/gotowe.wav ${PROJECT_SOURCE_DIR}/data/pomoc.htm
        DESTINATION ${ZMK_INSTALL_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/images/zamiatek.svg ${PROJECT_SOURCE_DIR}/data/images/zamiatek.png
        DESTINATION ${ZMK_INSTALL_PROGRAM_DIR})
# The toolkit's Polish texts, which the window programs load from their folder.
if(TARGET zamiatek AND ZMK_QT_POLISH_TRANSLATION)
  install(FILES ${ZMK_QT_POLISH_TRANSLATION} DESTINATION ${ZMK_INSTALL_PROGRAM_DIR}/translations)
endif()

# Launchers (zamiatek, zmk_wiz, zmk_inst, zamiatek-cli) and the desktop menus (Linux).
if(NOT WIN32)
  set(ZMK_APP_ID "example.zamiatek.Zamiatek")
  # The product's page, from where the programs take it.
  file(STRINGS ${PROJECT_SOURCE_DIR}/common/web_addresses.h ZMK_HOMEPAGE REGEX "kProductWebPage = ")
  string(REGEX REPLACE ".*\"(.*)\".*" "\\1" ZMK_HOMEPAGE "${ZMK_HOMEPAGE}")
  install(CODE "
    set(ZMK_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
    set(ZMK_PROGRAM_DIR \"${ZMK_INSTALL_PROGRAM_DIR}\")
    set(ZMK_APP_ID \"${ZMK_APP_ID}\")
    set(ZMK_VERSION \"${PROJECT_VERSION}\")
    set(ZMK_HOMEPAGE \"${ZMK_HOMEPAGE}\")
    set(ZMK_INSTALLED_PROGRAMS \"${ZMK_INSTALLED_PROGRAMS}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop.cmake)
  install(FILES ${PROJECT_SOURCE_DIR}/data/images/zamiatek.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/data/images/zamiatek-64.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME zamiatek.png)
endif()

# Packages: a tar.gz to unpack into a prefix (Linux), a zip of the program
# folder (Windows).
set(CPACK_PACKAGE_NAME "zamiatek")
set(CPACK_PACKAGE_VENDOR "Zamiatek")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Czyszczenie dysku z niepotrzebnych plików")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "zamiatek-${PROJECT_VERSION}-windows-x86_64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR "TGZ")
  set(CPACK_PACKAGE_FILE_NAME "zamiatek-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
endif()
include(CPack)
