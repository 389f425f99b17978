# Run by CPack on the staged tree, before the Debian package is made: strips the program as
# Debian's own packages are stripped, also of the compiler's notes (.comment, .note), which
# CPack's plain strip keeps.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_TESSIVO_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
