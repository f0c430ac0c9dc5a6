# Where `cmake --install` puts the player for every user of a machine:
#   lib/ondalo/          the program folder: the programs, the browser module,
#                        the system-install marker, and a link to each
#                        shipped file (the programs read them beside
#                        themselves)
#   share/ondalo/        the shipped files: catalogue, help page, picture
#   bin/ondalo           a link to the player
#   share/applications/, share/icons/hicolor/, share/metainfo/
# The programs find their real folder through /proc/self/exe, so the links
# may be relative and the whole tree moves with its prefix.
include(GNUInstallDirs)

set(ONDALO_INSTALL_PROGRAM_DIR "lib/ondalo" CACHE STRING "Program folder, relative to the install prefix")
set(ONDALO_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/ondalo" CACHE STRING "Shipped data files, relative to the install prefix")
foreach(dir ONDALO_INSTALL_PROGRAM_DIR ONDALO_INSTALL_DATA_DIR CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} (${${dir}}) must be relative to the install prefix: the installed links are relative")
  endif()
endforeach()

# The build tree keeps its run paths; installed programs find their
# libraries where the system keeps them, and name no build folder. The one
# library of ours (ondalo_shared) lies beside the programs and modules that
# link it.
set(CMAKE_INSTALL_RPATH "")

# ondalo_origin_run_path(target): the target finds our shared library in its
# own folder ($ORIGIN), and only there: in the build tree too, since a user
# install copies the built application folder. Not CMake's build-tree run
# path, which ends in an empty entry (room for the install's rewrite), and
# an empty entry is the working folder.
function(ondalo_origin_run_path target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "\$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
endfunction()

# ondalo_install_link(DIRECTORY NAME TARGET): installs DIRECTORY/NAME as a
# symbolic link to TARGET, both relative to the install prefix; the link is
# written relative to DIRECTORY.
function(ondalo_install_link directory name target)
  file(RELATIVE_PATH relative "/${directory}" "/${target}")
  set(link "${CMAKE_BINARY_DIR}/install-links/${directory}/${name}")
  get_filename_component(link_dir "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${link_dir}")
  file(CREATE_LINK "${relative}" "${link}" SYMBOLIC)
  install(FILES "${link}" DESTINATION "${directory}")
endfunction()
