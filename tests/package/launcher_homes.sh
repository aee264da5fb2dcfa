#!/bin/bash
# kernflug-start against a pupil's full and a read-only home:
#   launcher_homes.sh CASE LAUNCHER DRIVER
# CASE is full-home or read-only-home; LAUNCHER the kernflug-start to try and
# DRIVER the driver file shipped with it. The homes are small tmpfs mounts
# (root writes through a folder's permissions, so read-only means a read-only
# mount), in a mount namespace of the script's own, where they vanish with
# it. Exit status 0 passed, 1 failed, 77 skipped.
set -euo pipefail

case=$1 launcher=$2 driver=$3

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

if [ -z "${KF_OWN_MOUNTS:-}" ]; then
    [ "$(id -u)" = 0 ] || skip "the homes are mounts, which need root"
    command -v unshare >/dev/null || skip "unshare is not installed (util-linux)"
    unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace may be made here"
    exec env KF_OWN_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"
fi

# Everything the test makes lives outside /tmp, so that a fresh /tmp can be
# mounted for the cases that fall back to it. The launcher finds the driver
# beside itself, so a copy of the two files is a whole installation.
base=$(mktemp -d /var/tmp/kernflug-homes.XXXXXX)
trap 'umount -R "$base"; rmdir "$base"' EXIT
mount -t tmpfs -o size=4m tmpfs "$base"
prefix=$base/prefix
mkdir -p "$prefix/bin" "$prefix/share/kernflug"
cp "$launcher" "$prefix/bin/kernflug-start"
cp "$driver" "$prefix/share/kernflug/VGA16.BGI"
driver=$prefix/share/kernflug/VGA16.BGI
mount -t tmpfs -o size=4m tmpfs /tmp
# A stand-in for the window program: where it was started and what notice
# it was given.
printf '#!/bin/sh\npwd > "$KF_FAKE_LOG"\nprintf %%s "${KERNFLUG_NOTICE-}" > "$KF_FAKE_LOG.notice"\n' \
    >"$prefix/bin/kernflug"
chmod 755 "$prefix/bin/kernflug" "$prefix/bin/kernflug-start"

home=$base/home run=$base/run log=$base/started
mkdir -m 700 "$home" "$run"
mount -t tmpfs -o size=64k,mode=700 tmpfs "$home"

# Starts the launcher as the desktop menu does, with a clean environment;
# `runtime` is XDG_RUNTIME_DIR, empty for none.
start() {
    local runtime=$1
    rm -f "$log" "$log.notice"
    env -i PATH=/usr/bin:/bin HOME="$home" ${runtime:+XDG_RUNTIME_DIR="$runtime"} KF_FAKE_LOG="$log" \
        "$prefix/bin/kernflug-start" 2>"$base/stderr" || fail "kernflug-start ended with status $?: $(cat "$base/stderr")"
    [ -f "$log" ] || fail "kernflug-start did not start the program"
    started=$(cat "$log") notice=$(cat "$log.notice")
}

# The program was started in $1, which holds the shipped driver file.
expect_started_in() {
    [ "$started" = "$1" ] || fail "the program was started in $started, not in $1"
    cmp -s "$driver" "$1/VGA16.BGI" || fail "$1/VGA16.BGI is not the shipped driver file"
}

# The user is told, without a terminal, which folder is used instead of
# the home's.
expect_notice_naming() {
    case $notice in
    *"$home/Kernflug"*"$1"*) ;;
    *) fail "the program was given no notice naming $home/Kernflug and $1: \"$notice\"" ;;
    esac
}

expect_no_notice() {
    [ -z "$notice" ] || fail "the program was given a notice where it needs none: \"$notice\""
}

# Nothing but what was put there: no temporary copies, no empty folder.
expect_home_holds() {
    local held
    held=$(cd "$home" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$held" = "$1" ] || fail "the home holds \"$held\", expected \"$1\""
}

fill_home() {
    head -c 1M /dev/zero >"$home/fill" 2>/dev/null || true
    [ "$(df --output=avail "$home" | tail -1 | tr -d ' ')" = 0 ] || fail "the home could not be filled"
}

case $case in
full-home)
    # First start on a full disk: the copy fails, the run-time folder is used.
    fill_home
    start "$run"
    expect_started_in "$run/Kernflug"
    expect_notice_naming "$run/Kernflug"
    expect_home_holds "./fill "
    [ -z "$(ls -A /tmp)" ] || fail "/tmp was used where the run-time folder did: $(ls -A /tmp)"

    # No run-time folder either: a private one under /tmp.
    start ""
    mine=/tmp/kernflug-$(id -u)
    expect_started_in "$mine"
    expect_notice_naming "$mine"
    [ "$(stat -c '%a %u' "$mine")" = "700 $(id -u)" ] || fail "$mine is not private: $(stat -c '%a %U' "$mine")"
    # The same folder again on the next start, with what was saved there.
    echo slot >"$mine/Kernflug.001"
    start ""
    expect_started_in "$mine"
    # One that another user made first is not taken.
    rm -rf "$mine" && mkdir -m 777 "$mine" && chown nobody "$mine"
    start ""
    case $started in
    "$mine" | /tmp/kernflug-*/*) fail "the program was started in $started" ;;
    /tmp/kernflug-*) ;;
    *) fail "the program was started in $started, not in a folder of its own under /tmp" ;;
    esac
    expect_started_in "$started"
    [ "$(stat -c %a "$started")" = 700 ] || fail "$started is open to others"

    # The damaged copy an earlier launcher left on the full disk ...
    rm "$home/fill"
    mkdir "$home/Kernflug"
    : >"$home/Kernflug/VGA16.BGI"
    fill_home
    start "$run"
    expect_started_in "$run/Kernflug"
    expect_notice_naming "$run/Kernflug"
    # ... is replaced once there is room again, and the home is used.
    rm "$home/fill"
    start "$run"
    expect_started_in "$home/Kernflug"
    expect_no_notice
    expect_home_holds "./Kernflug ./Kernflug/VGA16.BGI "
    echo "on a full home the program started in $run/Kernflug, then in /tmp, and was told so; a damaged driver copy was replaced"
    ;;
read-only-home)
    # A home that holds no Kernflug folder and cannot be written.
    mount -o remount,ro "$home"
    start "$run"
    expect_started_in "$run/Kernflug"
    expect_notice_naming "$run/Kernflug"

    # A Kernflug folder from before with a whole driver file is used: the
    # lines saved there can be loaded (a save ends in the program's own
    # error box).
    mount -o remount,rw "$home"
    mkdir "$home/Kernflug"
    cp "$driver" "$home/Kernflug/VGA16.BGI"
    echo slot >"$home/Kernflug/Kernflug.001"
    mount -o remount,ro "$home"
    start "$run"
    expect_started_in "$home/Kernflug"
    expect_no_notice

    # One with a damaged driver file cannot be mended, so it is left alone.
    mount -o remount,rw "$home"
    echo damaged >"$home/Kernflug/VGA16.BGI"
    mount -o remount,ro "$home"
    start "$run"
    expect_started_in "$run/Kernflug"
    expect_notice_naming "$run/Kernflug"
    echo "on a read-only home the program started in $run/Kernflug and was told so, or in the home's whole Kernflug folder"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
