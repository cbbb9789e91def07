#!/usr/bin/env bash
# Installs, with apt, whatever the build, the tests or the program still lack.
# Quiet and quick when everything is already there.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev libxerces-c-dev
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-ui-core
  omniidl omniorb libomniorb4-dev default-jdk-headless
  poppler-utils
  xvfb xauth imagemagick xdotool x11-xkb-utils
  libpq-dev
  libsodium-dev
)
# The PostgreSQL server for the tests on the server engine: only its programs are used (the
# tests start clusters of their own); a release without version 15 takes its own version.
if dpkg-query -W postgresql-15 >/dev/null 2>&1 || apt-cache show postgresql-15 >/dev/null 2>&1; then
  pkgs+=(postgresql-15)
else
  pkgs+=(postgresql)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
# Installing the server makes no cluster of its own and so starts no service.
if [ ! -e /etc/postgresql-common/createcluster.d/no-main-cluster.conf ]; then
  $SUDO mkdir -p /etc/postgresql-common/createcluster.d
  echo "create_main_cluster = false" | $SUDO tee /etc/postgresql-common/createcluster.d/no-main-cluster.conf >/dev/null
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
