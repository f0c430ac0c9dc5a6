# What every target of ours gets: call ondalo_target(target) once for each.
#
# One include root: the repository, and the build folder for the headers made
# at configure time, so that every include names its file by the path from
# the root ("platform/media/MediaEngine.h", "player/services/BuildSettings.h")
# and no target exports a folder of its own. Strict warnings, as errors when
# ONDALO_WERROR is on.
function(ondalo_target target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor
    -Wcast-align -Wunused -Wformat=2)
  if(ONDALO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
endfunction()
