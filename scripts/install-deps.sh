#!/usr/bin/env bash
# Installs the Debian packages that are missing, for running the program or for its tests:
#   scripts/install-deps.sh [run|test]
# "run" is the build and the program on its embedded database (the PostgreSQL client driver, no
# server); "test" adds the PostgreSQL server for the private test cluster and the tools the
# suites read exports with. As root, or through sudo.
set -euo pipefail
mode=${1:-run}
packages=(
  make build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6sql6-sqlite libqt6sql6-psql
  libsqlite3-dev libpq-dev libsodium-dev libxlsxwriter-dev zlib1g-dev
  fonts-wqy-zenhei qt6-translations-l10n
)
case "$mode" in
  run) ;;
  test) packages+=(postgresql poppler-utils unzip) ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing packages: ${missing[*]}. Run this as root, or install sudo." >&2
    exit 1
  fi
  sudo=(sudo)
fi
# env after sudo: sudo drops the caller's environment, and a package that asks a question would
# stop the install waiting for an answer.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
