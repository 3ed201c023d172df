#!/usr/bin/env bash
# Builds the demos and the stand-in as Visual Studio builds them, through
# clang-cl, lld-link and Wine's Windows headers and libraries (the preset
# msvc-x86-clang-cl; see the README's "On Windows").
#   scripts/build-msvc.sh [FOLDER]   FOLDER: the build folder, build-msvc/ by default
# scripts/test.sh runs it as the test clang_cl.build, beside the other tests,
# and then the end-to-end tests on what it built.
set -e
here=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
. "$here/scripts/session.sh"
build_preset msvc-x86-clang-cl "${1:-$here/build-msvc}" ""
