# Installing Parlovox as a desktop program, and its Debian package.
#
# The programs find their files beside their own executable, so the program folder the build
# stages in bin/ is installed whole as <prefix>/lib/parlovox; <prefix>/bin holds relative
# symbolic links to the programs a user starts by name. The desktop entry, the icon and the
# notes follow the usual freedesktop and Debian places.

set(PARLOVOX_INSTALL_FOLDER lib/parlovox)
set(_program_folder ${PROJECT_BINARY_DIR}/bin)

# The programs. Parlovox's own libraries are static and the others come from the system, so the
# installed programs need no library search path of their own (the Qt project setup would add
# one beside them).
set(_programs parlovox parlovox-sim parlovox-agent-options parlovox-charview updater)
set_target_properties(${_programs} PROPERTIES INSTALL_RPATH "")
install(TARGETS ${_programs} RUNTIME DESTINATION ${PARLOVOX_INSTALL_FOLDER})
# What the program starts when the agent or the speech engine is missing.
install(PROGRAMS ${_program_folder}/MSAGENT.exe ${_program_folder}/tv_enua.exe
        DESTINATION ${PARLOVOX_INSTALL_FOLDER})
install(FILES ${_program_folder}/parlovox.conf ${PROJECT_SOURCE_DIR}/data/demo.script
        DESTINATION ${PARLOVOX_INSTALL_FOLDER})
# The default sound scheme, the character pictures and the shipped characters.
install(DIRECTORY ${_program_folder}/sounds ${_program_folder}/CharPics ${_program_folder}/agent
        DESTINATION ${PARLOVOX_INSTALL_FOLDER})

# <prefix>/bin: relative links, made in the build tree and installed as links.
set(_links_folder ${PROJECT_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${_links_folder})
set(_links "")
foreach(program parlovox parlovox-sim parlovox-charview)
    file(CREATE_LINK ../${PARLOVOX_INSTALL_FOLDER}/${program} ${_links_folder}/${program} SYMBOLIC)
    list(APPEND _links ${_links_folder}/${program})
endforeach()
install(FILES ${_links} DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/data/parlovox.desktop DESTINATION share/applications)
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/data/NOTICE
        DESTINATION share/doc/parlovox)

# The Debian package: cpack -G DEB in the build folder.
set(PARLOVOX_PACKAGE_MAINTAINER "Parlovox developers <support@parlovox.com>"
    CACHE STRING "The Maintainer line of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME parlovox)
set(CPACK_PACKAGE_VENDOR Parlovox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reads a chat conversation aloud with desktop characters")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Parlovox voices every participant of one chat conversation with an animated desktop "
    "character that speaks each new line in its word balloon and acts emoticons out.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY parlovox)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PARLOVOX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# What the programs load at run time without linking it: the Qt platform plugins, the speech
# engine's voices, the GIF reader of the character pictures.
set(_loaded_depends "qt6-qpa-plugins, espeak-ng-data, libgif7")
# dpkg-shlibdeps works offline from the installed packages' symbol files and names the linked
# libraries with their minimum versions (libc and libstdc++ among them); where it is missing,
# the linked libraries are named here.
find_program(PARLOVOX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PARLOVOX_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${_loaded_depends})
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6core6, libqt6gui6, libqt6widgets6, libqt6network6, libqt6multimedia6, \
libespeak-ng1, libflite1, libsqlite3-0, libsndfile1, libsamplerate0, libxcb1, libxcb-keysyms1, ${_loaded_depends}")
endif()
include(CPack)
