# Sourced by run.sh and test.sh: makes sure the Debian packages the build
# needs are installed. As root it installs what is missing; otherwise it
# prints the one command that would.
NEMBREL_PACKAGES="g++ cmake ninja-build pkg-config libsdl2-dev libavformat-dev libavcodec-dev \
libavutil-dev libswscale-dev libswresample-dev libenet-dev libgtest-dev libgmock-dev \
libbenchmark-dev xvfb xauth ccache clang espeak-ng"

nembrel_ensure_packages() {
    missing=""
    for p in $NEMBREL_PACKAGES; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing >/dev/null || {
            echo "apt-get could not install:$missing" >&2
            return 1
        }
    else
        echo "These Debian packages are missing; install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        return 1
    fi
}

nembrel_jobs() { echo "${NEMBREL_JOBS:-$(nproc 2>/dev/null || echo 4)}"; }
