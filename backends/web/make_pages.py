#!/usr/bin/python3
"""Puts the web edition together: the page with its files beside it, the
same page as one file, and the service worker that knows the files."""
import argparse
import base64
import hashlib
import html
import pathlib
import re
import shutil

PAGE_FILES = ["page.js", "a11y_mirror.js", "kernflug.css", "a11y.css", "icon.svg", "manifest.webmanifest"]
STYLES = ["kernflug.css", "a11y.css"]
SCRIPTS = ["a11y_mirror.js", "page.js"]  # page.js last: it starts the module


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def inline(text, tag):
    if ("</" + tag) in text.lower():
        raise SystemExit("make_pages: cannot inline a text that contains </" + tag)
    return text


def inline_markup(text):
    text = html.escape(text, quote=False)
    text = re.sub(r"`([^`]+)`", r"<code>\1</code>", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"<strong>\1</strong>", text)
    text = re.sub(r"\*([^*]+)\*", r"<em>\1</em>", text)
    return re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r'<a href="\2">\1</a>', text)


def notice_pages(markdown):
    """The page's own copy of docs/barrierefreiheit.md: each part that an
    `<!-- id: NAME -->` starts becomes a section shown when #NAME is the
    address's target. Headings, paragraphs and lists are all it uses."""
    sections, out, items, para = [], None, [], []

    def flush():
        if para:
            out.append("<p>" + inline_markup(" ".join(para)) + "</p>")
            para.clear()
        if items:
            out.append("<ul>" + "".join("<li>" + inline_markup(i) + "</li>" for i in items) + "</ul>")
            items.clear()

    for line in markdown.splitlines():
        start = re.match(r"<!-- id: ([a-z-]+) -->", line)
        if start:
            flush()
            out = []
            sections.append((start.group(1), out))
        elif out is None or line.startswith("<!--"):
            continue
        elif line.startswith("#"):
            flush()
            level = len(line) - len(line.lstrip("#"))
            out.append("<h%d>%s</h%d>" % (level, inline_markup(line.lstrip("# ")), level))
        elif line.startswith("- "):
            if para: flush()
            items.append(line[2:])
        elif line.strip():
            if items: flush()
            para.append(line.strip())
        else:
            flush()
    flush()
    back = '<p><a class="back" href="#">Zurück zu Kernflug</a></p>'
    return "\n".join('<section id="%s" class="notice-page" tabindex="-1">%s%s%s</section>' %
                     (name, back, "".join(body), back) for name, body in sections)


def fill(template, values):
    for key, value in values.items():
        template = template.replace("@" + key + "@", value)
    return template


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--module-js", required=True)
    ap.add_argument("--module-wasm", required=True)
    ap.add_argument("--single-js", required=True)
    ap.add_argument("--driver", required=True)
    ap.add_argument("--notices", required=True)
    args = ap.parse_args()
    src, out = pathlib.Path(args.source), pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    template = (src / "index.html").read_text(encoding="utf-8")
    template = fill(template, {"STATEMENT": notice_pages(pathlib.Path(args.notices).read_text(encoding="utf-8"))})

    for name in PAGE_FILES:
        shutil.copyfile(src / name, out / name)
    shutil.copyfile(args.driver, out / "VGA16.BGI")

    page = fill(template, {
        "CSP": "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
               "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
               "base-uri 'none'; form-action 'none'",
        "ICON": "icon.svg",
        "MANIFEST": '<link rel="manifest" href="manifest.webmanifest">',
        "STYLE": "\n".join('<link rel="stylesheet" href="%s">' % n for n in STYLES),
        "SCRIPTS": "\n".join('<script src="%s"%s></script>' % (n, ' data-module="kernflug.js"' if n == "page.js" else "")
                             for n in SCRIPTS),
    })
    (out / "index.html").write_text(page, encoding="utf-8")

    # One file for a stick or a shared drive: everything inline, allowed by
    # its hash; the module fetches its inlined code from a data: address.
    style = inline("\n".join((src / n).read_text(encoding="utf-8") for n in STYLES), "style")
    page_js = [inline((src / n).read_text(encoding="utf-8"), "script") for n in SCRIPTS]
    module_js = inline(pathlib.Path(args.single_js).read_text(encoding="utf-8"), "script")
    icon = base64.b64encode((src / "icon.svg").read_bytes()).decode()
    single = fill(template, {
        "CSP": "default-src 'none'; script-src " + " ".join(csp_hash(js) for js in page_js) + " " + csp_hash(module_js) +
               " 'wasm-unsafe-eval'; style-src " + csp_hash(style) +
               "; img-src data:; connect-src data:; base-uri 'none'; form-action 'none'",
        "ICON": "data:image/svg+xml;base64," + icon,
        "MANIFEST": "",
        "STYLE": "<style>" + style + "</style>",
        "SCRIPTS": "".join("<script>" + js + "</script>\n" for js in page_js) + "<script>" + module_js + "</script>",
    })
    (out / "kernflug.html").write_text(single, encoding="utf-8")

    cached = ["index.html", "kernflug.js", "kernflug.wasm", "VGA16.BGI"] + PAGE_FILES
    digest = hashlib.sha256()
    for name in cached:
        digest.update((out / name).read_bytes() if name not in ("kernflug.js", "kernflug.wasm")
                      else pathlib.Path(args.module_js if name.endswith(".js") else args.module_wasm).read_bytes())
    sw = fill((src / "sw.js").read_text(encoding="utf-8"), {
        "VERSION": digest.hexdigest()[:16],
        "FILES": ", ".join('"' + n + '"' for n in ["./"] + cached),
    })
    (out / "sw.js").write_text(sw, encoding="utf-8")


if __name__ == "__main__":
    main()
