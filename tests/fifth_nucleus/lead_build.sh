#!/bin/sh
# The whole program and its tests with lead added the way a nucleus is
# added: its row in the nucleus table (tests/fifth_nucleus/nucleus_table.h,
# put in by KF_NUCLEUS_TABLE) and its translation (en.po here, appended to
# the copy's po/kernflug/en.po). Built from a copy of the sources, so that
# the translation goes where a maintainer would put it; then every test
# runs (this one aside, which would copy itself again) except those that
# need the German particle dialog to hold a fifth nucleus button, which it
# has no room for.
#
#     tests/fifth_nucleus/lead_build.sh SOURCE_DIR WORK_DIR JOBS [CMAKE_OPTION...]
#
# The options go to the copy's configure, after the build type
# RelWithDebInfo (the sanitizer build passes its own).
set -eu
source_dir=$(cd "$1" && pwd)
work=$2
jobs=$3
shift 3

mkdir -p "$work"
work=$(cd "$work" && pwd)
rm -rf "$work/src"
mkdir "$work/src"
# The sources only: in a checkout the files git knows (tracked, or new and
# not ignored), elsewhere the tree without its build folders, never the
# folder this copy goes to.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        tar -C "$source_dir" --null -T - -cf - | tar -C "$work/src" -xf -
else
    case $work/ in
        "$source_dir"/*) inside=./${work#"$source_dir"/} ;;
        *) inside= ;;
    esac
    tar -C "$source_dir" --exclude=./build --exclude='./obj-*' --exclude=./.git --exclude=./node_modules \
        ${inside:+--exclude="$inside"} -cf - . | tar -C "$work/src" -xf -
fi
# Every language the program has gets the new name, as a translator adds it.
for po in "$work"/src/po/kernflug/*.po; do
    cat "$source_dir/tests/fifth_nucleus/$(basename "$po")" >>"$po"
done

cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=-DKF_NUCLEUS_TABLE=\\\"$work/src/tests/fifth_nucleus/nucleus_table.h\\\"" "$@" >"$work/configure.log"
cmake --build "$work/build" -j "$jobs" >"$work/build.log"

# The particle dialog's German screen has a row of four nucleus buttons
# with its last lines below them; a fifth lands on those lines. The tests
# of that screen say so in their names and cannot pass without moving it.
needs_room='InRoomForFourNuclei'
cd "$work/build"
ctest -j "$jobs" -LE 'web|package|display|style|lead|js|extra-language' -E "$needs_room" --output-on-failure
