# Run by `cmake --install`: the installed database is the user's. It is made from the installed
# schema only where none exists and never replaced by a later install; Data/ and the file are
# the owner's alone. MARVESTA_MAKEDB names the build's makedb.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(data "${prefix}/Data")
execute_process(COMMAND "${MARVESTA_MAKEDB}" --keep "${prefix}/schema/sqlite.sql" "${data}/Korvane.db"
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "Could not make ${data}/Korvane.db")
endif()
file(CHMOD "${data}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(NOT IS_SYMLINK "${data}/Korvane.db")
  file(CHMOD "${data}/Korvane.db" PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
message(STATUS "Database: ${data}/Korvane.db")
