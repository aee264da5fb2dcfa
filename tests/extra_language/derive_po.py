#!/usr/bin/python3
"""Makes a language out of a .po file mechanically: every entry's msgstr is
its German msgid with each vowel marked (a -> á, E -> É, ...), which the
8x8 font draws and which keeps every row's length. The header becomes the
new language's; its decimal separator stays. For the test that a language
is its files and nothing else.

    derive_po.py SOURCE.po CODE > CODE.po
"""
import re
import sys

MARKED = str.maketrans("aeiouAEOU", "áéíóúÄÉÖÜ")


def derive(text, code):
    blocks = text.rstrip("\n").split("\n\n")
    out = []
    for i, block in enumerate(blocks):
        lines = block.split("\n")
        if i == 0:
            # The header: the source's, with the new language's code.
            out.append(re.sub(r'"Language: [^\\]*\\n"', '"Language: %s\\\\n"' % code, block))
            continue
        head, ids, j = [], [], 0
        while not lines[j].startswith("msgid "):
            head.append(lines[j])
            j += 1
        ids.append(lines[j][len("msgid "):])
        j += 1
        while j < len(lines) and lines[j].startswith('"'):
            ids.append(lines[j])
            j += 1
        # Escapes (\n, \") and "%s" have no vowel, so marking the quoted
        # text keeps them as they are.
        strs = [ids[0].translate(MARKED)] + [line.translate(MARKED) for line in ids[1:]]
        out.append("\n".join(head + ["msgid " + ids[0]] + ids[1:] + ["msgstr " + strs[0]] + strs[1:]))
    return "\n\n".join(out) + "\n"


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as source:
        sys.stdout.write(derive(source.read(), sys.argv[2]))
