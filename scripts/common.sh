# Shared by scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# QV_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer in
# a folder of its own (build-asan), so the ordinary build stays as it is.
if [ "${QV_SANITIZE:-0}" = 1 ]; then
  BUILD="${QV_BUILD_DIR:-$ROOT/build-asan}"
  QV_CMAKE_OPTIONS=(-DQV_SANITIZE=ON)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
else
  BUILD="${QV_BUILD_DIR:-$ROOT/build}"
  QV_CMAKE_OPTIONS=()
fi
PACKAGES=(build-essential cmake ninja-build ccache pkg-config qt6-base-dev qt6-base-dev-tools
  libqt6sql6-psql libqt6sql6-sqlite qt6-qpa-plugins libgl-dev postgresql libxlsxwriter-dev
  libquazip1-qt6-dev libfreexl-dev libcurl4-openssl-dev libzxing-dev libsodium-dev libgtest-dev
  libgmock-dev libbenchmark-dev fonts-noto-cjk zlib1g-dev qt6-translations-l10n oxygen-icon-theme zbar-tools mold openssl)

qv_install() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

qv_build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${QV_CMAKE_OPTIONS[@]}" >/dev/null
  fi
  local log="$BUILD/last-build.log"
  local jobs="${QV_JOBS:-$(nproc)}"
  if ! cmake --build "$BUILD" --parallel "$jobs" "$@" >"$log" 2>&1; then
    grep -v '^\[' "$log" | tail -n 200
    echo "Build failed (full log: $log)"
    return 1
  fi
}
