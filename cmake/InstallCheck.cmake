# Run by `cmake --install` before anything is copied, and by `make install` before it builds
# (cmake -DMARVESTA_PREFIX=<folder> -P cmake/InstallCheck.cmake). Refuses, changing nothing:
# - a prefix inside a git work tree, where the program and the user's database would sit among
#   the sources (git clean -fdx would delete the database);
# - a prefix whose Data/ holds a -wal or -shm without its database: a database linked in beside
#   them would take them for its own (makedb refuses as well; this stops the copy before it).
cmake_policy(VERSION 3.25)
# The reason goes out unwrapped, so that the paths in it can be copied.
function(refuse)
  string(CONCAT text ${ARGN})
  message(NOTICE "install: ${text}")
  message(FATAL_ERROR "nothing was installed")
endfunction()

if(DEFINED MARVESTA_PREFIX)
  set(prefix "${MARVESTA_PREFIX}")
else()
  set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
endif()
get_filename_component(prefix "${prefix}" ABSOLUTE)

# The nearest folder of the prefix that exists, its links resolved, and each folder above it.
set(dir "${prefix}")
while(NOT EXISTS "${dir}")
  get_filename_component(dir "${dir}" DIRECTORY)
endwhile()
file(REAL_PATH "${dir}" dir)
set(top FALSE)
while(NOT top)
  if(EXISTS "${dir}/.git")
    refuse("the install folder ${prefix} lies inside the git work tree ${dir}: the program and "
      "the user's database would sit among its files. Install elsewhere (make install PREFIX=<folder>).")
  endif()
  get_filename_component(parent "${dir}" DIRECTORY)
  if(parent STREQUAL dir)
    set(top TRUE)
  endif()
  set(dir "${parent}")
endwhile()

set(db "${prefix}/Data/Korvane.db")
if(NOT EXISTS "${db}" AND NOT IS_SYMLINK "${db}")
  set(stray "")
  foreach(side "${db}-wal" "${db}-shm")
    if(EXISTS "${side}" OR IS_SYMLINK "${side}")
      list(APPEND stray "${side}")
    endif()
  endforeach()
  if(stray)
    list(JOIN stray " and " stray)
    refuse("found ${stray} without ${db}: they may hold rows of a database that was moved or "
      "deleted, and a new database would take them for its own. Put that database back beside "
      "them, or move them away if it is gone.")
  endif()
endif()
