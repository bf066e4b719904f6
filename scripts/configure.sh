# Sourced by scripts/run and scripts/test, run in the source folder.
#   configure BUILD SETTING=VALUE...
# configures the Ninja build folder BUILD with the settings given, unless it
# is configured from this source folder already and its cache holds every
# setting as given: then the build's own check runs CMake again when a
# CMakeLists.txt changes or a module folder comes or goes.

cached() { # cache name value
    awk -v name="$2" -v value="$3" '
        index($0, name ":") == 1 && (at = index($0, "=")) { found = substr($0, at + 1) == value }
        END { exit !found }' "$1"
}

configured() { # build setting...
    cache="$1/CMakeCache.txt"
    shift
    [ -f "$cache" ] && [ -f "$(dirname "$cache")/build.ninja" ] || return 1
    cached "$cache" CMAKE_GENERATOR Ninja && cached "$cache" CMAKE_HOME_DIRECTORY "$(pwd -P)" || return 1
    for setting; do
        cached "$cache" "${setting%%=*}" "${setting#*=}" || return 1
    done
}

configure() { # build setting...
    build=$1
    shift
    configured "$build" "$@" && return 0
    given=$#
    for setting; do
        set -- "$@" "-D$setting"
    done
    shift "$given"
    cmake -S . -B "$build" -G Ninja "$@" > /dev/null
}
