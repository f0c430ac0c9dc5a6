# ONDALO_SANITIZE=thread or address builds everything (programs, modules,
# tests, benchmarks) with that sanitizer, in a build folder of its own, for
# hunting races and lifetimes under load (bench/stress/sanitized-play-stop.sh).
# The default build has none.
set(ONDALO_SANITIZE "" CACHE STRING "Sanitizer for a hunting build: thread, address or empty")
set_property(CACHE ONDALO_SANITIZE PROPERTY STRINGS "" thread address)

if(ONDALO_SANITIZE STREQUAL "thread")
  set(ondalo_sanitizer_flags -fsanitize=thread)
elseif(ONDALO_SANITIZE STREQUAL "address")
  set(ondalo_sanitizer_flags -fsanitize=address -fsanitize-address-use-after-scope)
elseif(NOT ONDALO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ONDALO_SANITIZE must be thread, address or empty, not '${ONDALO_SANITIZE}'")
endif()

if(ondalo_sanitizer_flags)
  add_compile_options(${ondalo_sanitizer_flags} -fno-omit-frame-pointer)
  add_link_options(${ondalo_sanitizer_flags})
endif()
