#!/usr/bin/python3
"""Every German text in the page's scripts and markup (backends/web/*.js,
*.html) is a catalogue key of the page's domains (po/web, po/ansicht,
po/strahl), so that it reaches the page in every language; a literal that
is German and no key fails, with its file and line.

    page_texts_test.py PAGE_TEXTS.json FOLDER

German is told by its letters (ä, ö, ü, ß) or by a word of the list
below, in any case; a key is any German text that a language of the JSON that po2cpp
made translates."""
import html.parser
import json
import pathlib
import re
import sys

GERMAN_WORDS = set("""und der die das den dem des nicht ist sind mit für von vom eine einer einen zum zur auf
bei oder wird werden kein keine keinen noch nur aus nach über unter Datei Dateien Linie Linien Teilchen Kern
Strahl Seite Bitte bitte Zurück Fehler Hinweis Bild Tabelle Programm Ansicht Streuwinkel Winkel Anzahl
Stoßparameter Zählrate Klasse Laden Sichern wählen Ordner konnte kann wurde gibt leider""".lower().split())
# What is no text: the language's own names in the chooser, the file
# names, the page's storage key. A literal listed here is allowed as it is.
NO_TEXT = {"Deutsch"}


def german(text):
    if re.search("[äöüßÄÖÜ]", text):
        return True
    return any(word.lower() in GERMAN_WORDS for word in re.findall(r"[A-Za-zäöüßÄÖÜ]+", text))


def js_literals(code):
    """(line, text) of the string literals and of each static part of a
    template literal; comments skipped, literals joined by + joined."""
    found, i, n, end = [], 0, len(code), None
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            i = code.find("*/", i + 2) + 2
        elif c in "\"'`":
            j, text, parts = i + 1, "", []
            while j < n and code[j] != c:
                if code.startswith("\\u", j) and re.fullmatch("[0-9A-Fa-f]{4}", code[j + 2:j + 6]):
                    text += chr(int(code[j + 2:j + 6], 16))
                    j += 6
                elif code[j] == "\\":
                    text += {"n": "\n", "t": "\t"}.get(code[j + 1], code[j + 1])
                    j += 2
                elif c == "`" and code.startswith("${", j):
                    parts.append(text)
                    text, depth = "", 0
                    while j < n:
                        depth += {"{": 1, "}": -1}.get(code[j], 0)
                        j += 1
                        if depth == 0:
                            break
                else:
                    text += code[j]
                    j += 1
            parts.append(text)
            if end is not None and len(parts) == 1 and re.fullmatch(r"\s*\+\s*", code[end:i]):
                found[-1] = (found[-1][0], found[-1][1] + parts[0])
            else:
                found += [(code.count("\n", 0, i) + 1, p) for p in parts]
            i = end = j + 1
        else:
            i += 1
    return found


class Markup(html.parser.HTMLParser):
    """The texts of a page a person reads: its text and the attributes that
    a browser shows or reads out. What scripts and styles hold is left to
    the scripts' check."""

    SHOWN = {"title", "alt", "placeholder", "aria-label", "aria-description", "content", "value", "label"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.texts, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        for name, value in attrs:
            if name in self.SHOWN and value:
                self.texts.append((self.getpos()[0], value))

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip = max(0, self.skip - 1)

    def handle_data(self, data):
        if not self.skip and data.strip():
            self.texts.append((self.getpos()[0], " ".join(data.split())))


def main():
    tables = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    keys = set()
    for texts in tables.values():
        keys.update(texts)
    # A key as the markup holds it: its white space as one blank.
    keys |= {" ".join(k.split()) for k in keys}
    faults = []
    for path in sorted(pathlib.Path(sys.argv[2]).iterdir()):
        if path.suffix not in (".js", ".html"):
            continue
        source = path.read_text(encoding="utf-8")
        if path.suffix == ".js":
            texts = js_literals(source)
        else:
            markup = Markup()
            markup.feed(source)
            texts = markup.texts
        for line, text in texts:
            if german(text) and text not in keys and text not in NO_TEXT and not re.fullmatch(r"@[A-Z_]+@", text):
                faults.append("%s:%d: %r" % (path.name, line, text[:100]))
    for fault in faults:
        print(fault)
    files = sorted({f.split(":")[0] for f in faults})
    print("%d German texts outside the catalogue%s" % (len(faults), (" in " + ", ".join(files)) if files else ""))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
