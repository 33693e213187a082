#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the tests and the program need
# that this Debian 12 machine does not have yet. Safe to run again.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # desktop shell
  qt6-base-dev qt6-qpa-plugins libgl-dev libx11-dev libxi-dev libxtst-dev fonts-wqy-microhei
  # speech
  libespeak-ng-dev espeak-ng-data espeak-ng libpulse-dev
  # test environment: display, input, clipboard, sound, session bus, screenshots
  xvfb xauth x11-utils x11-apps xdotool xclip pulseaudio pulseaudio-utils sox dbus imagemagick
)
# Packages that one area of the project adds; one name per line, # for comments.
for list in "$(dirname "$0")"/packages/*.txt; do
  [[ -e "$list" ]] || continue
  while read -r name _; do
    [[ -z "$name" || "$name" == \#* ]] || packages+=("$name")
  done < "$list"
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
