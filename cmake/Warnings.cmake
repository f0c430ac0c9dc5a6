# Strict warnings for our own targets; call ondalo_strict(target).
function(ondalo_strict target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor
    -Wcast-align -Wunused -Wformat=2)
  if(ONDALO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)
endfunction()
