#!/bin/sh
# Installs what is missing (make, the compiler, cmake, Qt and the libraries), builds, makes the
# default database where none exists and starts the program on it. The user's application folder
# is ${XDG_DATA_HOME:-~/.local/share}/marvesta, outside the build tree (scripts/run-program.sh).
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh run
exec make run
