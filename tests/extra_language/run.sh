#!/bin/sh
# A language is its files and nothing else: a build of the sources as they
# are, with only .po files of one more language (xx, derived from the
# German by derive_po.py) beside the others in every domain, shows it on the
# program's screens, in the evaluation tool and in the launcher.
# page_tests.py (the web test web.ALanguageIsItsFilesAlone) builds the web
# edition from the same copy of po/ and compares its screens with this
# build's runner.
#
#     run.sh SOURCE_DIR WORK_DIR TESTDATA_DIR
set -eu
src=$1
work=$2
testdata=$3
rm -rf "$work"
mkdir -p "$work"
cp -r "$src/po" "$work/po"
for domain in "$work"/po/*/; do
    /usr/bin/python3 "$src/tests/extra_language/derive_po.py" "$domain/en.po" xx >"$domain/xx.po"
done
build=$work/build
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKF_PO_DIR="$work/po" \
    -DKF_BUILD_TESTS=OFF -DKF_BUILD_WINDOW=OFF >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$build" -j 8 --target kernflug-headless kernflug-auswertung kernflug-start \
    >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }

fail=0
check() { # what, text, expected part
    case $2 in
    *"$3"*) echo "ok: $1" ;;
    *) echo "FAILED: $1: \"$3\" not in:"; echo "$2"; fail=1 ;;
    esac
}

# The program: --sprache xx is known (the usage names it) and its screens
# differ from the German ones.
run=$work/run
mkdir -p "$run"
cp "$src/data/VGA16.BGI" "$run/"
printf 'dump screen.bin\n' >"$run/script.txt"
usage=$(cd "$run" && "$build/kernflug-headless" script.txt --sprache 2>&1 || true)
check "the runner's usage" "$usage" "|xx]"
(cd "$run" && "$build/kernflug-headless" script.txt --sprache xx >/dev/null 2>"$run/err.txt" && mv screen.bin xx.bin)
if grep -q "German instead" "$run/err.txt"; then
    echo "FAILED: $(cat "$run/err.txt")"
    fail=1
fi
(cd "$run" && "$build/kernflug-headless" script.txt --sprache de >/dev/null && mv screen.bin de.bin)
if cmp -s "$run/xx.bin" "$run/de.bin"; then
    echo "FAILED: the screen in xx is the German one"
    fail=1
else
    echo "ok: the screen in xx is its own"
fi

# The tool, in the language the environment asks for.
table=$(LANGUAGE= LC_ALL= LC_MESSAGES= LANG=xx_XX.UTF-8 "$build/tools/auswertung/kernflug-auswertung" tabelle \
    "$testdata/drei-linien.001")
check "the tool's table" "$table" "Fárbé"

# The launcher, where it cannot use the folder it wants.
notice=$(LANGUAGE= LC_ALL= LC_MESSAGES= LANG=xx_XX.UTF-8 KERNFLUG_HOME=/proc/kernflug-nirgends \
    "$build/data/kernflug-start" 2>&1 || true)
check "the launcher's notice" "$notice" "Dér Ördnér /proc/kernflug-nirgends"

exit $fail
