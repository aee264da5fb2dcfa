#!/bin/bash
# One check of the Debian package that `make deb` builds:
#   check_package.sh CHECK SOURCE_DIR DEB_DIR ARCH HEADLESS_BIN
# Exit status 0 passed, 1 failed, 77 skipped (with the reason on stdout),
# for CTest's SKIP_RETURN_CODE.
set -euo pipefail

check=$1 src=$2 debdir=$3 arch=$4 headless=$5

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
need() { command -v "$1" >/dev/null || skip "$1 is not installed (Debian package $2; make test installs it)"; }

need dpkg-deb dpkg
need dpkg-parsechangelog dpkg-dev
[ -n "$arch" ] || skip "dpkg --print-architecture gave nothing when the build was configured"
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
deb=$debdir/kernflug_${version}_${arch}.deb
[ -f "$deb" ] || skip "there is no package $deb; build it with make deb (make test does)"
echo "checking $deb, built $(date -r "$deb" "+%F %T")"

work=$(mktemp -d "${TMPDIR:-/tmp}/kernflug-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"

# Runs a validator; its own exit status is not enough, since some of them
# pass with warnings.
validate() {
    local out status=0
    out=$("$@" 2>&1) || status=$?
    printf '%s\n' "$out"
    [ "$status" = 0 ] || fail "$1 ended with status $status"
    if printf '%s\n' "$out" | grep -E -q '^[[:space:]]*(E|W): |(error|warning): '; then
        fail "$1 reports errors or warnings"
    fi
}

case $check in
lintian)
    need lintian lintian
    validate lintian --fail-on error,warning --tag-display-limit 0 "$deb"
    ;;
metainfo)
    need appstreamcli appstream
    validate appstreamcli validate --no-net "$root/usr/share/metainfo/de.kernflug.Kernflug.metainfo.xml"
    # The tree as installed: the launchable desktop entry and the icon are found.
    validate appstreamcli validate-tree --no-net "$root"
    ;;
desktop-entry)
    need desktop-file-validate desktop-file-utils
    validate desktop-file-validate "$root/usr/share/applications/de.kernflug.Kernflug.desktop"
    validate desktop-file-validate "$root/usr/share/applications/de.kernflug.Kernflug.Auswertung.desktop"
    # The evaluation's entry opens a page the package holds, from file://.
    exec_line=$(grep '^Exec=' "$root/usr/share/applications/de.kernflug.Kernflug.Auswertung.desktop")
    [ "$exec_line" = "Exec=xdg-open file:///usr/share/kernflug/web/auswertung.html" ] || fail "the entry says $exec_line"
    [ -f "$root/usr/share/kernflug/web/auswertung.html" ] || fail "the package has no /usr/share/kernflug/web/auswertung.html"
    ;;
man-pages)
    need man man-db
    pages=$(cd "$root/usr/share/man" && find . -name '*.1.gz' | sort)
    expected="./de/man1/kernflug-auswertung.1.gz
./de/man1/kernflug-headless.1.gz
./de/man1/kernflug-start.1.gz
./de/man1/kernflug.1.gz
./man1/kernflug-auswertung.1.gz
./man1/kernflug-headless.1.gz
./man1/kernflug-start.1.gz
./man1/kernflug.1.gz"
    [ "$pages" = "$expected" ] || fail "man pages are $pages"
    for page in $pages; do
        warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warns about $page: $warnings"
    done
    echo "$(echo "$pages" | wc -l) man pages render without warnings"
    ;;
contents)
    # Everything but directories; the Debian changelog, the copyright file and
    # the commented lintian overrides are expected beside the program's files.
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
    expected=$(sort <<'EOF'
./usr/bin/kernflug
./usr/bin/kernflug-auswertung
./usr/bin/kernflug-headless
./usr/bin/kernflug-start
./usr/share/applications/de.kernflug.Kernflug.Auswertung.desktop
./usr/share/applications/de.kernflug.Kernflug.desktop
./usr/share/doc/kernflug/changelog.Debian.gz
./usr/share/doc/kernflug/copyright
./usr/share/icons/hicolor/128x128/apps/kernflug.png
./usr/share/icons/hicolor/16x16/apps/kernflug.png
./usr/share/icons/hicolor/24x24/apps/kernflug.png
./usr/share/icons/hicolor/32x32/apps/kernflug.png
./usr/share/icons/hicolor/48x48/apps/kernflug.png
./usr/share/kernflug/VGA16.BGI
./usr/share/kernflug/web/VGA16.BGI
./usr/share/kernflug/web/a11y.css
./usr/share/kernflug/web/auswertung.css
./usr/share/kernflug/web/auswertung.html
./usr/share/kernflug/web/auswertung.js
./usr/share/kernflug/web/icon-180.png
./usr/share/kernflug/web/icon-192.png
./usr/share/kernflug/web/icon-512.png
./usr/share/kernflug/web/icon.svg
./usr/share/kernflug/web/index.html
./usr/share/kernflug/web/kernflug-auswertung.js
./usr/share/kernflug/web/kernflug.css
./usr/share/kernflug/web/kernflug.html
./usr/share/kernflug/web/kernflug.js
./usr/share/kernflug/web/kernflug.wasm
./usr/share/kernflug/web/manifest.webmanifest
./usr/share/kernflug/web/page.js
./usr/share/kernflug/web/strahl.html
./usr/share/kernflug/web/sw.js
./usr/share/kernflug/web/guide.css
./usr/share/kernflug/web/unterricht.html
./usr/share/kernflug/web/unterricht-en.html
./usr/share/lintian/overrides/kernflug
./usr/share/man/de/man1/kernflug-auswertung.1.gz
./usr/share/man/de/man1/kernflug-headless.1.gz
./usr/share/man/de/man1/kernflug-start.1.gz
./usr/share/man/de/man1/kernflug.1.gz
./usr/share/man/man1/kernflug-auswertung.1.gz
./usr/share/man/man1/kernflug-headless.1.gz
./usr/share/man/man1/kernflug-start.1.gz
./usr/share/man/man1/kernflug.1.gz
./usr/share/metainfo/de.kernflug.Kernflug.metainfo.xml
EOF
)
    # The teachers' guides' pictures and PDFs, beside their pages: the files
    # under docs/images/ that a guide links.
    guide_files=$(grep -ho '](images/[^)#]*' "$src"/docs/unterricht*.md | sed 's|^](|./usr/share/kernflug/web/|')
    expected=$(printf '%s\n%s\n' "$expected" "$guide_files" | sort -u)
    if [ "$listed" != "$expected" ]; then
        diff <(echo "$expected") <(echo "$listed") || true
        fail "the package holds other files than expected (< missing, > unexpected)"
    fi
    for program in kernflug kernflug-auswertung kernflug-headless kernflug-start; do
        [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
    done
    echo "$(echo "$listed" | wc -l) files, as expected"
    ;;
demo)
    # The packaged runner plays the demo lesson and draws what the build
    # tree's runner draws, pixel for pixel.
    for side in package tree; do mkdir "$work/$side"; done
    cp "$root/usr/share/kernflug/VGA16.BGI" "$work/package/"
    cp "$src/data/VGA16.BGI" "$work/tree/"
    status_package=0 status_tree=0
    (cd "$work/package" && "$root/usr/bin/kernflug-headless" "$src/tools/demo/lesson.txt") || status_package=$?
    (cd "$work/tree" && "$headless" "$src/tools/demo/lesson.txt") || status_tree=$?
    [ "$status_package" = "$status_tree" ] || fail "the packaged runner ended with $status_package, the build tree's with $status_tree"
    shots=$(cd "$work/tree" && ls -- *.png)
    [ -n "$shots" ] || fail "the demo lesson wrote no pictures"
    [ "$(cd "$work/package" && ls -- *.png)" = "$shots" ] || fail "the packaged runner wrote other pictures: $(ls "$work/package")"
    for shot in $shots; do
        cmp "$work/tree/$shot" "$work/package/$shot" || fail "$shot differs"
    done
    echo "$(echo "$shots" | wc -l) pictures equal"
    ;;
web-view)
    # The packaged evaluation view, opened from file:// as the menu entry
    # opens it, gives the packaged tool's numbers.
    need chromium chromium
    need chromedriver chromium-driver
    /usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "python3-selenium is not installed"
    KF_WEB_DIR="$root/usr/share/kernflug/web" KF_AUSWERTUNG_BIN="$root/usr/bin/kernflug-auswertung" \
        KF_AUSWERTUNG_TESTDATA="$src/tools/auswertung/testdata" KF_HEADLESS_BIN="$headless" \
        KF_DRIVER_FILE="$src/data/VGA16.BGI" KF_SERVE="$src/backends/web/serve.py" \
        /usr/bin/python3 "$src/tests/web/auswertung_tests.py" \
        AuswertungSingleFile.test_the_view_alone_from_a_file_address || fail "the packaged view"
    ;;
launcher)
    # The packaged launcher, with a stand-in for the window program that
    # writes down where it was started.
    rm "$root/usr/bin/kernflug"
    printf '#!/bin/sh\npwd > "$KF_FAKE_LOG"\n' > "$root/usr/bin/kernflug"
    chmod 755 "$root/usr/bin/kernflug"
    home=$work/home folder=$work/home/Schule/Kernflug
    mkdir "$home"
    env -i PATH=/usr/bin:/bin HOME="$home" KERNFLUG_HOME="$folder" KF_FAKE_LOG="$work/started" \
        "$root/usr/bin/kernflug-start" || fail "kernflug-start ended with status $?"
    cmp "$folder/VGA16.BGI" "$src/data/VGA16.BGI" || fail "the driver file in $folder is not the packaged one"
    [ "$(cat "$work/started")" = "$folder" ] || fail "the program was started in $(cat "$work/started"), not in $folder"
    echo "kernflug-start made $folder with the driver file and started the program there"
    ;;
launcher-full-home | launcher-read-only-home)
    status=0
    bash "$src/tests/package/launcher_homes.sh" "${check#launcher-}" "$root/usr/bin/kernflug-start" \
        "$root/usr/share/kernflug/VGA16.BGI" || status=$?
    exit "$status"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
