#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the content pipeline need.
# Idempotent: only missing packages are installed.
#   --fuzz   also the fuzzing tools (clang with libFuzzer; large, so optional)
#   --clang  also clang with libc++, for the clang leg of tools/matrix.sh
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libstb-dev libcpp-httplib-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  fonts-nanum librsvg2-bin espeak-ng sox vorbis-tools
  festival festvox-us-slt-hts
  desktop-file-utils appstream
  python3
)

for arg in "$@"; do
  case "$arg" in
    --fuzz) PACKAGES+=(clang libclang-rt-14-dev) ;;
    --clang) PACKAGES+=(clang libc++-14-dev libc++abi-14-dev googletest dpkg-dev) ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
