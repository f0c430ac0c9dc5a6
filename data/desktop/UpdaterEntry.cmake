# Writes the updater's desktop entry with Exec naming the installed updater,
# quoted by the desktop entry rules so that any prefix stays one argument.
# Run at install time: ENTRY_SOURCE, ENTRY_TARGET and UPDATER name the files.
file(READ "${ENTRY_SOURCE}" entry)
set(program "${UPDATER}")
foreach(reserved "\\" "\"" "`" "$")
  string(REPLACE "${reserved}" "\\${reserved}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
# A desktop entry string: its backslashes doubled once more.
string(REPLACE "\\" "\\\\" program "${program}")
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=\"${program}\"" entry "${entry}")
get_filename_component(folder "${ENTRY_TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${ENTRY_TARGET}" "${entry}")
message(STATUS "Installing: ${ENTRY_TARGET}")
