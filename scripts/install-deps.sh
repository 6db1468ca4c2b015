#!/bin/sh
# Installs the Debian packages that Quib needs and that are missing: "run" for building and
# starting it, "web" for building its page as well, "test" for the whole test suite. SDL_ttf,
# fontconfig and the two fonts are for the build only, which renders the glyphs into the program.
set -eu

run_packages="g++ clang make cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libfontconfig-dev
  libcanberra-dev libpng-dev zlib1g-dev libatk1.0-dev libatk-bridge2.0-dev libwayland-dev fonts-unifont fonts-dejavu-core"
web_packages="$run_packages emscripten nodejs imagemagick mandoc terser"
test_packages="$web_packages chromium firefox-esr webkit2gtk-driver libgtest-dev libbenchmark-dev xvfb xdotool xclip x11-utils x11-xserver-utils imagemagick libx11-dev libxtst-dev
  x11-apps desktop-file-utils appstream lintian dpkg-dev man-db fakeroot libclang-rt-14-dev locales
  at-spi2-core python3-pyatspi dbus orca openbox sway grim wtype weston libegl-mesa0 libgl1-mesa-dri"

case "${1:-run}" in
  run) wanted=$run_packages ;;
  web) wanted=$web_packages ;;
  test) wanted=$test_packages ;;
  *) echo "usage: $0 [run|web|test]" >&2; exit 2 ;;
esac

# The browser test's client comes through npm, which some builds of nodejs carry and Debian's does not.
if [ "${1:-run}" = test ] && ! command -v npm >/dev/null 2>&1; then
  wanted="$wanted npm"
fi

missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing the missing Debian packages with apt-get:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
