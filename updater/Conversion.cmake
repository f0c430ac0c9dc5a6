# Station text into the station files, the upgrade list, its rule for code
# and the record merge of a program upgrade: no windows, no Qt. The updater and the
# build-time catalogue converter both use it.
# Included by updater/CMakeLists.txt and by the fuzz build.
add_library(ondalo_conversion STATIC
  ${CMAKE_CURRENT_LIST_DIR}/StationConversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordNameIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreeMerge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TreePaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpgradeList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpgradeCodeRule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElfFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordMerge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordFileDraft.cpp)
target_include_directories(ondalo_conversion PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ondalo_conversion PUBLIC ondalo_common PRIVATE ondalo_ascii_text)
set_target_properties(ondalo_conversion PROPERTIES AUTOMOC OFF)
ondalo_strict(ondalo_conversion)

