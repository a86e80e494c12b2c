# Sourced by scripts/play and scripts/test: installs the Debian packages the
# build needs when they are missing (as root), or says how to.
ZORKIN_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev libgtest-dev libgmock-dev libbenchmark-dev
                 libgif-dev zlib1g-dev xvfb xdotool x11-apps x11-utils imagemagick desktop-file-utils appstream)

zorkin_install_missing() {
    local missing=() p
    for p in "${ZORKIN_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Zorkin needs these Debian packages: ${missing[*]}" >&2
        echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What only the tests need (scripts/test): PulseAudio's server and tools (the
# sound test listens to a server of its own), and real Sokoban collections
# with their published solutions, which the game must win step for step.
zorkin_test_packages() {
    echo pulseaudio pulseaudio-utils cavepacker-data
}

# The web page (scripts/web): Emscripten, which brings its own clang and its
# system libraries already built (nothing is fetched or compiled for them).
zorkin_web_packages() {
    echo emscripten
}

# The web page's tests (scripts/test, when build-web/ exists): headless Chromium and its WebDriver.
zorkin_browser_packages() {
    echo chromium chromium-driver
}

# The libFuzzer runtime of the clang the system installs (scripts/test's fuzz step).
zorkin_fuzz_packages() {
    local v
    v=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)
    echo clang "libclang-rt-${v:-14}-dev"
}
