#!/bin/sh
# Makes every picture and worksheet of docs/images/ that a script makes:
#   tools/unterricht/bilder.sh BUILD OUT
# BUILD is a build folder with kernflug-headless, kernflug-auswertung and
# data/VGA16.BGI; OUT receives the files (make bilder: docs/images). The
# runs of the lessons stay in OUT/../bilder-lauf or, with LAUF set, there.
set -eu
# The pictures are the German ones, whatever the machine's language.
export LANGUAGE=de
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
run=${LAUF:-$(mktemp -d)}
mkdir -p "$run"
headless="$build/kernflug-headless"
auswertung="$build/tools/auswertung/kernflug-auswertung"

# A headless script in a fresh folder with the driver file; its shots named
# in the remaining arguments go to OUT. With SPRACHE set, the program runs
# in that language and each shot goes to OUT under the name after its
# colon (shot.png:name.png).
lesson() {
    folder="$run/$1"
    script="$2"
    shift 2
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$build/data/VGA16.BGI" "$folder/"
    (cd "$folder" && "$headless" "$script" ${SPRACHE:+--sprache "$SPRACHE"} >/dev/null)
    for shot in "$@"; do cp "$folder/${shot%%:*}" "$out/${shot#*:}"; done
}
# The tool as an English class sees it.
english() {
    LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8 "$auswertung" "$@"
}

lesson stunde-1 "$here/stunde-1.txt" unterricht-1-stossparameter.png
lesson stunde-2 "$here/stunde-2.txt" unterricht-2-kupfer.png unterricht-2-gold.png
lesson stunde-3 "$here/stunde-3.txt" unterricht-3-alpha.png unterricht-3-elektron.png
lesson stunde-4 "$here/stunde-4.txt" unterricht-4-strahl.png
lesson demo "$root/tools/demo/lesson.txt" 02-alpha-an-gold.png 04-elektron-an-kupfer.png
# The same lessons in English, for the English guide.
SPRACHE=en lesson lesson-1 "$here/stunde-1.txt" unterricht-1-stossparameter.png:lesson-1-impact-parameter.png
SPRACHE=en lesson lesson-2 "$here/stunde-2.txt" unterricht-2-kupfer.png:lesson-2-copper.png \
    unterricht-2-gold.png:lesson-2-gold.png
SPRACHE=en lesson lesson-3 "$here/stunde-3.txt" unterricht-3-alpha.png:lesson-3-alpha.png \
    unterricht-3-elektron.png:lesson-3-electron.png
SPRACHE=en lesson lesson-4 "$here/stunde-4.txt" unterricht-4-strahl.png:lesson-4-beam.png
english reihe --teilchen alpha --kern Gold --vx 50 --p -231:231:3 --bild "$out/lesson-1-series.png" >/dev/null
english bild "$run/lesson-1/Kernflug.001" "$out/lesson-1-sheet.png" --nur-feld --druck
english reihe --teilchen alpha --kern Kupfer --vx 50 --p -231:231:3 --bild "$out/lesson-2-series-copper.png" >/dev/null
english reihe --teilchen elektron --kern Gold --vx 50 --p -231:231:3 --bild "$out/lesson-3-series-electron.png" >/dev/null
english streuung --teilchen alpha --kern Gold --vx 50 --bild "$out/lesson-4-scattering.png" >/dev/null
english geiger-marsden --bild "$out/lesson-4-geiger-marsden.png" >/dev/null
english strahl --bild "$out/beam.svg" >/dev/null

"$auswertung" reihe --teilchen alpha --kern Gold --vx 50 --p -231:231:3 --bild "$out/unterricht-1-reihe.png" >/dev/null
"$auswertung" bild "$run/stunde-1/Kernflug.001" "$out/unterricht-1-blatt.png" --nur-feld --druck
"$auswertung" reihe --teilchen alpha --kern Kupfer --vx 50 --p -231:231:3 --bild "$out/unterricht-2-reihe-kupfer.png" >/dev/null
"$auswertung" reihe --teilchen elektron --kern Gold --vx 50 --p -231:231:3 --bild "$out/unterricht-3-reihe-elektron.png" >/dev/null
"$auswertung" streuung --teilchen alpha --kern Gold --vx 50 --bild "$out/unterricht-4-streuung.png" >/dev/null
"$auswertung" geiger-marsden --bild "$out/unterricht-4-geiger-marsden.png" >/dev/null
"$auswertung" strahl --bild "$out/strahl.svg" >/dev/null
# The pictures of docs/auswertung.md.
"$auswertung" bild "$root/tools/auswertung/testdata/drei-linien.001" "$out/auswertung-bild.png"
cp "$out/unterricht-1-reihe.png" "$out/auswertung-reihe.png"
cp "$out/unterricht-4-streuung.png" "$out/auswertung-streuung.png"
# Arbeitsblatt and Lösungsblatt of each lesson, from its template and the
# lines the lesson's script saved.
# cairo writes the time of day into every PDF; a fixed date of the same
# length keeps the files the same from run to run (and their offsets valid).
fixed_date() {
    perl -pi -e 's/CreationDate \(D:\d{14}Z\)/CreationDate (D:20260101000000Z)/' "$1"
}
for sheet in 1:001 2:002 3:005 4:006; do
    n=${sheet%:*}
    lines="$run/stunde-$n/Kernflug.${sheet#*:}"
    "$auswertung" blatt "$here/blatt-$n.txt" "$lines" "$out/unterricht-$n-arbeitsblatt.pdf"
    "$auswertung" blatt "$here/blatt-$n.txt" "$lines" "$out/unterricht-$n-loesungsblatt.pdf" --loesung
    fixed_date "$out/unterricht-$n-arbeitsblatt.pdf"
    fixed_date "$out/unterricht-$n-loesungsblatt.pdf"
    # The English sheets, for the English guide: the tool's words in the
    # environment's language, the tasks from the English template.
    english blatt "$here/blatt-$n.en.txt" "$lines" "$out/lesson-$n-worksheet.pdf"
    english blatt "$here/blatt-$n.en.txt" "$lines" "$out/lesson-$n-answers.pdf" --loesung
    fixed_date "$out/lesson-$n-worksheet.pdf"
    fixed_date "$out/lesson-$n-answers.pdf"
done
