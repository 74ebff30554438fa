#!/usr/bin/env bash
# Installs what the album needs on Debian 12 / Ubuntu (only what is missing),
# then configures and builds it in ./build. Quick when everything is in place.
#   scripts/setup.sh            build the program
#   scripts/setup.sh --tests    also install what the tests use
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build qt6-base-dev libbenchmark-dev fonts-liberation2)
if [[ "${1:-}" == "--tests" ]]; then
    # fonts-dejavu-core: the fallback serif face that a test lays the captions
    # out in, as on a system without a Times New Roman twin.
    packages+=(xvfb xauth xdotool xclip imagemagick x11-utils desktop-file-utils appstream
               dpkg-dev file fakeroot fonts-dejavu-core lintian devscripts git)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    # sudo resets the environment, so the variable goes through env.
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
fi

if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --parallel
