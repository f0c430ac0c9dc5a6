# ondalo_embed_qt_conf(TARGET): compiles Qt's configuration into a program
# as the resource :/qt/etc/qt.conf, which Qt reads before any qt.conf file
# beside the program. It names the folders of the Qt the program is built
# with, the ones Qt would use with no qt.conf at all; Qt then never takes a
# planted file's word for where to load plugins or helper programs from.
foreach(var QT6_INSTALL_PREFIX QT6_INSTALL_PLUGINS QT6_INSTALL_LIBEXECS QT6_INSTALL_TRANSLATIONS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set: Qt's CMake files changed; cmake/qt.conf.in needs another source")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/qt.conf.in ${CMAKE_BINARY_DIR}/qtconf/qt.conf @ONLY)

function(ondalo_embed_qt_conf target)
  qt_add_resources(${target} "${target}_qt_conf" PREFIX "/qt/etc" BASE "${CMAKE_BINARY_DIR}/qtconf"
    FILES "${CMAKE_BINARY_DIR}/qtconf/qt.conf")
endfunction()
