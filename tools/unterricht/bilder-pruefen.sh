#!/bin/sh
# Fails when a picture of docs/images/ is not what its script makes today:
#   tools/unterricht/bilder-pruefen.sh BUILD
# Everything bilder.sh makes is made again in a temporary folder and
# compared pixel for pixel (PDF pages as rendered by pdftoppm), so that a
# change to the program that changes a picture fails until make bilder
# is run.
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
images="$here/../../docs/images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LAUF="$work/lauf" "$here/bilder.sh" "$build" "$work/neu"

stale=0
for made in "$work"/neu/*; do
    name=$(basename "$made")
    committed="$images/$name"
    if [ ! -f "$committed" ]; then
        echo "docs/images/$name fehlt (make bilder)"
        stale=1
        continue
    fi
    case "$name" in
    *.pdf)
        pdftoppm -r 50 -png "$made" "$work/neu-$name" && pdftoppm -r 50 -png "$committed" "$work/alt-$name"
        for page in "$work/neu-$name"*.png; do
            old="$work/alt-$name${page#"$work/neu-$name"}"
            differing=$(compare -metric AE "$page" "$old" null: 2>&1 || true)
            [ "$differing" = 0 ] || { echo "docs/images/$name ist veraltet ($differing Punkte anders; make bilder)"; stale=1; }
        done
        ;;
    *.svg)
        # Text: the same bytes or stale.
        cmp -s "$made" "$committed" || { echo "docs/images/$name ist veraltet (make bilder)"; stale=1; }
        ;;
    *)
        differing=$(compare -metric AE "$made" "$committed" null: 2>&1 || true)
        [ "$differing" = 0 ] || { echo "docs/images/$name ist veraltet ($differing Punkte anders; make bilder)"; stale=1; }
        ;;
    esac
done
exit $stale
