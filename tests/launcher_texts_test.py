#!/usr/bin/python3
"""The launcher's texts are its catalogue's: every text it hands to kf_text
is a msgid that every po/start/<language>.po translates, every msgid there
is one it uses, and no other quoted text of the script is German.

    launcher_texts_test.py data/kernflug-start.in po/start"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from page_texts_test import german  # noqa: E402


def po_texts(path):
    """msgid -> msgstr, without the header."""
    texts, field, entry = {}, None, {}
    for line in path.read_text(encoding="utf-8").splitlines() + [""]:
        start = re.match(r'(msgid|msgstr) "(.*)"$', line)
        if start:
            field = start.group(1)
            entry[field] = start.group(2)
        elif line.startswith('"') and field:
            entry[field] += line[1:-1]
        elif not line.strip():
            if entry.get("msgid"):
                texts[entry["msgid"].replace("\\n", "\n")] = entry.get("msgstr", "").replace("\\n", "\n")
            entry, field = {}, None
    return texts


def main():
    script = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    code = "\n".join(line for line in script.splitlines() if not line.lstrip().startswith("#"))
    used = re.findall(r"kf_text \"\$lang\" '([^']*)'", code)
    rest = re.sub(r"kf_text \"\$lang\" '[^']*'", "", code)
    faults = []
    if not used:
        faults.append("the launcher looks up no text")
    for path in sorted(pathlib.Path(sys.argv[2]).glob("*.po")):
        texts = po_texts(path)
        faults += ["%s: no translation of %r" % (path.name, key[:60]) for key in used if not texts.get(key)]
        faults += ["%s: %r is not used" % (path.name, key[:60]) for key in texts if key not in used]
    for quoted in re.findall(r"'[^']*'|\"(?:[^\"\\]|\\.)*\"", rest):
        if german(quoted[1:-1]):
            faults.append("German outside the catalogue: %s" % quoted[:80])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
