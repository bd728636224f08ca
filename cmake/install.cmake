# Installing the game like any desktop program: `make install PREFIX=... DESTDIR=...` (CMake's install()),
# and `make package` (a Debian package by CPack). Also the version and the installed layout the program
# finds its data by.
include(GNUInstallDirs)
# Debian keeps games' programs in <prefix>/games (on every player's PATH); -DCR_INSTALL_GAMESDIR=bin for bin.
set(CR_INSTALL_GAMESDIR games CACHE PATH "Where the program is installed, under the prefix")

# The version, name and id come from the project file, the one place they are written.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/project.json)
file(READ ${CMAKE_SOURCE_DIR}/assets/project.json CR_PROJECT_JSON)
string(JSON CR_VERSION GET "${CR_PROJECT_JSON}" product version)
string(JSON CR_PRODUCT_NAME GET "${CR_PROJECT_JSON}" product name)
string(JSON CR_PRODUCT_ID GET "${CR_PROJECT_JSON}" product id)
# The desktop's name for the game: its .desktop entry, icon and AppStream component.
set(CR_APP_ID org.circuitrush.CircuitRush)

# <prefix>/share/circuitrush, found from <prefix>/games by a relative path, so a moved install still runs.
set(CR_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${CR_PRODUCT_ID})
file(RELATIVE_PATH CR_INSTALLED_DATA /prefix/${CR_INSTALL_GAMESDIR} /prefix/${CR_DATA_DIR})
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/cr_install_paths.h CONTENT
"#pragma once
#define CR_VERSION \"${CR_VERSION}\"
#define CR_PRODUCT_NAME \"${CR_PRODUCT_NAME}\"
#define CR_INSTALLED_DATA \"${CR_INSTALLED_DATA}\"
#define CR_BUILD_FOLDER \"${CMAKE_BINARY_DIR}\"
")

# What the build found on this system, apart from the paths of this checkout (so a compiler cache still
# shares the objects that include it).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/cr_system_paths.h CONTENT
"#pragma once
#define CR_SYSTEM_FONT \"${CR_UI_FONT}\"
")

# The man page, from the same table as --help, gzipped as Debian keeps them.
add_executable(cr_manpage dist/make_man_page.cpp)
target_compile_options(cr_manpage PRIVATE ${CR_WARNINGS})
target_link_libraries(cr_manpage PRIVATE crapp)
set(CR_MAN_PAGE ${CMAKE_BINARY_DIR}/dist/${CR_PRODUCT_ID}.6)
add_custom_command(
  OUTPUT ${CR_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND cr_manpage ${CR_MAN_PAGE}
  COMMAND gzip -9nf ${CR_MAN_PAGE}
  DEPENDS cr_manpage
  COMMENT "Writing the man page"
  VERBATIM)
set(CR_CHANGELOG ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(
  OUTPUT ${CR_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/dist/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/dist/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog
  VERBATIM)
add_custom_target(cr_man ALL DEPENDS ${CR_MAN_PAGE}.gz ${CR_CHANGELOG})

# The desktop entry and the AppStream metainfo, with the version and names filled in.
configure_file(dist/game.desktop.in ${CMAKE_BINARY_DIR}/dist/${CR_APP_ID}.desktop @ONLY)
configure_file(dist/game.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${CR_APP_ID}.metainfo.xml @ONLY)

install(TARGETS circuitrush RUNTIME DESTINATION ${CR_INSTALL_GAMESDIR})
# The data: the checkout's scenes, prefabs, circuits and settings, and the pictures, sounds and font the
# build made, side by side in one folder (their paths never overlap).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CR_DATA_DIR} PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CR_DATA_DIR} PATTERN "fonts" EXCLUDE)
# The font stays the system's (fonts-dejavu-core): the data links to it rather than carrying a copy.
get_filename_component(CR_FONT_NAME ${CR_UI_FONT} NAME)
# Under the same prefix the link is relative, as Debian wants; elsewhere it is absolute, so a moved install
# still finds it.
install(CODE "
  set(fonts \"\${CMAKE_INSTALL_PREFIX}/${CR_DATA_DIR}/fonts\")
  set(target \"${CR_UI_FONT}\")
  string(FIND \"\${target}\" \"\${CMAKE_INSTALL_PREFIX}/\" under)
  if(under EQUAL 0)
    file(RELATIVE_PATH target \"\${fonts}\" \"\${target}\")
  endif()
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${fonts}\")
  file(REMOVE \"\$ENV{DESTDIR}\${fonts}/${CR_FONT_NAME}\")
  file(CREATE_LINK \"\${target}\" \"\$ENV{DESTDIR}\${fonts}/${CR_FONT_NAME}\" SYMBOLIC)
  message(STATUS \"Linking: \$ENV{DESTDIR}\${fonts}/${CR_FONT_NAME} -> \${target}\")")
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_BINARY_DIR}/assets/icons/${CR_PRODUCT_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CR_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/dist/${CR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${CR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CR_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright ${CR_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CR_PRODUCT_ID})

# `make package`: circuitrush_<version>_<arch>.deb for /usr, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CR_PRODUCT_ID})
set(CPACK_PACKAGE_VERSION ${CR_VERSION})
set(CPACK_PACKAGE_VENDOR "The ${CR_PRODUCT_NAME} developers")
set(CPACK_PACKAGE_CONTACT "The ${CR_PRODUCT_NAME} developers <developers@circuitrush.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D racing game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Race four computer-driven opponents on six circuits with moving bridges,\nramps and road traps: single races, time trials and a six-race tournament,\nwith a garage of five vehicles to buy and upgrade.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The software OpenGL drivers, for machines without a graphics driver of their own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/dist/copyright)
include(CPack)

# The install and the package, checked by `make test` in the release build (the sanitizer builds would
# only install a slower program).
if(CR_TESTS AND NOT CR_SANITIZE AND NOT CR_TSAN)
  add_test(NAME Install.RacesHeadlessFromAnotherFolder COMMAND ${CMAKE_SOURCE_DIR}/dist/check-install ${CMAKE_BINARY_DIR})
  add_test(NAME Install.DebianPackageHoldsTheGameAndItsDependencies
           COMMAND ${CMAKE_SOURCE_DIR}/dist/check-package ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.RacesHeadlessFromAnotherFolder Install.DebianPackageHoldsTheGameAndItsDependencies
                       PROPERTIES TIMEOUT 300)
endif()
