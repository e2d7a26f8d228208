# Installs the client as a desktop application under the prefix: the three
# programs, a Desktop Entry, the icon in the hicolor theme, AppStream metadata,
# manual pages and the package documents. CPack builds the Debian package from
# the same rules (scripts/package).
include(GNUInstallDirs)

set(KAVRO_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(KAVRO_DIST_BINARY_DIR ${PROJECT_BINARY_DIR}/dist)

# Facts that the client's code already states, read from its headers so that
# the installed files cannot drift from them: the window class that desktops
# match against StartupWMClass, and the icon name the client's own launchers
# use.
function(kavro_read_string_constant header name out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} line REGEX "${name}\\[\\] = u?\"[^\"]+\"")
  if(NOT line MATCHES "${name}\\[\\] = u?\"([^\"]+)\"")
    message(FATAL_ERROR "${header} does not define ${name} as a string constant")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
kavro_read_string_constant(src/platform/core/app_identity.h kDesktopWindowClass KAVRO_WINDOW_CLASS)
kavro_read_string_constant(src/platform/shell/platform_paths.h kIconName KAVRO_ICON_NAME)

# The desktop file ID and AppStream component ID, in reverse-DNS form under
# the game's domain.
set(KAVRO_APP_ID example.kavro.client)
set(KAVRO_HOMEPAGE_URL "https://kavro.example/" CACHE STRING "The game's home page, named by the package metadata")
set(KAVRO_SCREENSHOT_URL "${KAVRO_HOMEPAGE_URL}screenshots/launcher.png"
    CACHE STRING "Where the launcher's screenshot (dist/screenshots/launcher.png) is published")
set(KAVRO_MAINTAINER "The Kavro developers <maintainers@kavro.example>")

# The release date, once, in the forms the metadata and the changelog want.
set(KAVRO_RELEASE_EPOCH 1797120000)
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KAVRO_RELEASE_EPOCH})
string(TIMESTAMP KAVRO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KAVRO_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

# The channel that the installed client is stamped for. Empty: the installed
# client carries no tag, and operators stamp copies of it.
set(KAVRO_INSTALL_CHANNEL_URL "" CACHE STRING "Login page of the channel tag the installed client carries")
set(KAVRO_INSTALL_CHANNEL_SPID "" CACHE STRING "Channel id of that tag (empty: none)")
set(KAVRO_INSTALL_CHANNEL_SHORTCUT "" CACHE STRING "Shortcut name of that tag (empty: none; \"no\": no shortcuts)")

# Everything the install rules take from the build.
add_custom_target(kavro_installable)
add_dependencies(kavro_installable kavro kavro-tag kavro-demo-site)

install(TARGETS kavro-tag kavro-demo-site RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(KAVRO_INSTALL_CHANNEL_URL STREQUAL "")
  install(TARGETS kavro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  # Stripping rewrites the file and would drop a tag appended behind the
  # image, so the copy is stripped first and stamped after.
  set(stamp_arguments --url ${KAVRO_INSTALL_CHANNEL_URL})
  if(NOT KAVRO_INSTALL_CHANNEL_SPID STREQUAL "")
    list(APPEND stamp_arguments --spid ${KAVRO_INSTALL_CHANNEL_SPID})
  endif()
  if(NOT KAVRO_INSTALL_CHANNEL_SHORTCUT STREQUAL "")
    list(APPEND stamp_arguments --shortcut ${KAVRO_INSTALL_CHANNEL_SHORTCUT})
  endif()
  set(stripped ${KAVRO_DIST_BINARY_DIR}/kavro.stripped)
  set(stamped ${KAVRO_DIST_BINARY_DIR}/kavro)
  add_custom_command(
    OUTPUT ${stamped}
    COMMAND ${CMAKE_STRIP} -o ${stripped} $<TARGET_FILE:kavro>
    COMMAND $<TARGET_FILE:kavro-tag> stamp ${stamp_arguments} ${stripped} ${stamped}
    DEPENDS kavro kavro-tag
    COMMENT "Stamping the installed client for ${KAVRO_INSTALL_CHANNEL_URL}"
    VERBATIM)
  add_custom_target(kavro_stamped ALL DEPENDS ${stamped})
  add_dependencies(kavro_installable kavro_stamped)
  install(PROGRAMS ${stamped} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The Desktop Entry and the AppStream metadata.
configure_file(${KAVRO_DIST_DIR}/kavro.desktop.in ${KAVRO_DIST_BINARY_DIR}/${KAVRO_APP_ID}.desktop @ONLY)
configure_file(${KAVRO_DIST_DIR}/kavro.metainfo.xml.in ${KAVRO_DIST_BINARY_DIR}/${KAVRO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${KAVRO_DIST_BINARY_DIR}/${KAVRO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KAVRO_DIST_BINARY_DIR}/${KAVRO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the client's own 64-pixel resource, the other sizes and the
# scalable picture that the artwork program draws from the same paths.
set(icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/res/icons/128.png DESTINATION ${icon_theme}/64x64/apps
        RENAME ${KAVRO_ICON_NAME}.png)
file(GLOB icon_sizes CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/res/desktop/icons/*.png)
foreach(icon IN LISTS icon_sizes)
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION ${icon_theme}/${size}x${size}/apps RENAME ${KAVRO_ICON_NAME}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/icons/kavro.svg DESTINATION ${icon_theme}/scalable/apps
        RENAME ${KAVRO_ICON_NAME}.svg)

# Manual pages and the package's documents, compressed as Debian keeps them
# (gzip -n: no name or time stamp, so the same input gives the same file).
find_program(GZIP_PROGRAM gzip REQUIRED)
function(kavro_install_gzipped source destination name)
  set(plain ${KAVRO_DIST_BINARY_DIR}/${name})
  set(packed ${KAVRO_DIST_BINARY_DIR}/${name}.gz)
  configure_file(${source} ${plain} @ONLY)
  add_custom_command(
    OUTPUT ${packed}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${plain} > ${packed}
    DEPENDS ${plain}
    COMMENT "Compressing ${name}")
  add_custom_target(kavro_dist_${name} ALL DEPENDS ${packed})
  add_dependencies(kavro_installable kavro_dist_${name})
  install(FILES ${packed} DESTINATION ${destination})
endfunction()
set(KAVRO_INSTALL_FULL_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
foreach(page IN ITEMS kavro.1 kavro-tag.1 kavro-demo-site.1)
  kavro_install_gzipped(${KAVRO_DIST_DIR}/man/${page}.in ${CMAKE_INSTALL_MANDIR}/man1 ${page})
endforeach()
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kavro)
kavro_install_gzipped(${KAVRO_DIST_DIR}/debian/changelog.in ${doc_dir} changelog)
configure_file(${KAVRO_DIST_DIR}/debian/copyright.in ${KAVRO_DIST_BINARY_DIR}/copyright @ONLY)
install(FILES ${KAVRO_DIST_BINARY_DIR}/copyright DESTINATION ${doc_dir})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavro)
set(CPACK_PACKAGE_VENDOR "The Kavro developers")
set(CPACK_PACKAGE_CONTACT ${KAVRO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
file(READ ${KAVRO_DIST_DIR}/package-description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's "games" section is for games installed under /usr/games; this is a
# client that shows the game's web pages, with a demo web site and a tool for
# the operators, all of them programs in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KAVRO_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
