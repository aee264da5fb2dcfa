#!/bin/sh
# The launcher's notice in the language the environment asks for, by the
# program's rule, with the folder as a value and never as a format.
#
#     launcher_languages.sh BUILD/data/kernflug-start
set -u
launcher=$1
fail=0
# LANGUAGE, LC_ALL, LANG, the notice's start.
while IFS='|' read -r language lc_all lang expected; do
    notice=$(env -u LC_MESSAGES LANGUAGE="$language" LC_ALL="$lc_all" LANG="$lang" \
        KERNFLUG_HOME='/proc/kf-%s-%d' XDG_RUNTIME_DIR= "$launcher" 2>&1 | head -n 1)
    case $notice in
    "kernflug-start: $expected /proc/kf-%s-%d "*) echo "ok: $language|$lc_all|$lang" ;;
    *) echo "FAILED: $language|$lc_all|$lang: $notice" && fail=1 ;;
    esac
done <<'CASES'
||de_DE.UTF-8|Der Ordner
||fr_FR.UTF-8|Le dossier
||fr_CA.UTF-8|Le dossier
||en_GB.UTF-8|The folder
||es_ES.UTF-8|Der Ordner
|C|fr_FR.UTF-8|Der Ordner
fr|C||Der Ordner
es:fr:en||de_DE.UTF-8|Le dossier
de||fr_FR.UTF-8|Der Ordner
*|en_US.UTF-8||The folder
CASES
exit $fail
