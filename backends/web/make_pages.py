#!/usr/bin/python3
"""Puts the web edition together: the page with its files beside it, the
same page as one file, and the service worker that knows the files."""
import argparse
import base64
import hashlib
import html
import json
import pathlib
import re
import shutil
import subprocess
import tempfile

from guide_pages import make_guide_pages

PAGE_FILES = ["kernflug.css", "a11y.css", "icon.svg", "manifest.webmanifest",
              "icon-180.png", "icon-192.png", "icon-512.png"]  # drawn by tools/make_icon.cpp
STYLES = ["kernflug.css", "a11y.css"]
# The page's texts in other languages than German, made by po2cpp from the
# page's .po files; a module the scripts import, bundled into them.
TEXTS = "page_texts.js"
SCRIPTS = ["page.js"]  # with the modules it imports
# The evaluation view: its own page beside index.html, inside kernflug.html.
VIEW_FILES = ["auswertung.css"]
VIEW_SCRIPT = "auswertung.js"
VIEW_MODULE = "kernflug-auswertung.js"
# The teachers' guides: pages of their own beside index.html, with their
# pictures and PDFs; kernflug.html has no folder beside it for them.
GUIDE_FILES = ["guide.css"]
GUIDE_LINK = re.compile(r'<p id="guide">.*?</p>\n', re.S)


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


def notice_pages(markdown, back_to="Zurück zu Kernflug"):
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
    back = '<p><a class="back" href="#">%s</a></p>' % back_to
    # German in a page of any language: legal texts for German public bodies.
    return "\n".join('<section id="%s" class="notice-page" lang="de" tabindex="-1">%s%s%s</section>' %
                     (name, back, "".join(body), back) for name, body in sections)


MODULE_SYNTAX = re.compile(r"^\s*(import|export)\b", re.M)


class Scripts:
    """The pages' scripts as they are shipped: a script that is an ES module
    is bundled with the modules it imports into one classic script (esbuild,
    as an immediately run function), because a page opened from file:// loads
    no module file; a plain script is taken as it is."""

    def __init__(self, src, page_texts, esbuild):
        self.src, self.esbuild = src, esbuild
        self.stage = pathlib.Path(tempfile.mkdtemp(prefix="kf-pages-"))
        for path in src.glob("*.js"):
            shutil.copyfile(path, self.stage / path.name)
        shutil.copyfile(page_texts, self.stage / TEXTS)
        self.made = {}

    def text(self, name):
        if name not in self.made:
            path = self.stage / name
            source = path.read_text(encoding="utf-8")
            if not MODULE_SYNTAX.search(source):
                self.made[name] = source
            else:
                # Run where the files are, so that the bundle names them by
                # their own names and is the same in every build folder.
                result = subprocess.run([self.esbuild, name, "--bundle", "--format=iife", "--charset=utf8",
                                         "--target=es2019", "--log-level=warning"],
                                        cwd=self.stage, check=True, capture_output=True, text=True)
                self.made[name] = result.stdout
        return self.made[name]

    def close(self):
        shutil.rmtree(self.stage, ignore_errors=True)


def page_texts(path):
    """The tables of page_texts.js by language, as its module exports them."""
    text = pathlib.Path(path).read_text(encoding="utf-8")
    return json.loads(text.split("export const TEXTS = ", 1)[1].strip().rstrip(";"))


def files_json(names):
    """The names as JSON, to stand inside sw.js's single-quoted string."""
    text = json.dumps(names)
    if "'" in text or "\\" in text:
        raise SystemExit("make_pages: a file name the service worker's list cannot hold: %s" % text)
    return text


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
    ap.add_argument("--view-module", required=True)
    ap.add_argument("--beam-js", required=True)
    ap.add_argument("--notices", required=True)
    ap.add_argument("--page-texts", required=True,
                    help="page_texts.js, the pages' translations as po2cpp made them")
    ap.add_argument("--esbuild", default="esbuild", help="the bundler")
    ap.add_argument("--guides", help="the folder of the teachers' guides (docs/); without it, no guide")
    args = ap.parse_args()
    src, out = pathlib.Path(args.source), pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    template = (src / "index.html").read_text(encoding="utf-8")
    notices = pathlib.Path(args.notices).read_text(encoding="utf-8")
    template = fill(template, {"STATEMENT": notice_pages(notices)})

    for name in PAGE_FILES + VIEW_FILES:
        shutil.copyfile(src / name, out / name)
    guides, guide_files = {}, []
    if args.guides:
        guides, guide_files = make_guide_pages(
            args.guides, out, (src / "guide.html").read_text(encoding="utf-8"), page_texts(args.page_texts),
            "default-src 'none'; img-src 'self'; style-src 'self'; base-uri 'none'; form-action 'none'")
    if "de" in guides:
        for name in GUIDE_FILES:
            shutil.copyfile(src / name, out / name)
        guide_files += GUIDE_FILES
    else:
        template = GUIDE_LINK.sub("", template)
    shutil.copyfile(args.driver, out / "VGA16.BGI")
    js = Scripts(src, args.page_texts, args.esbuild)
    for name in SCRIPTS + [VIEW_SCRIPT]:
        (out / name).write_text(js.text(name), encoding="utf-8")
    shutil.copyfile(args.view_module, out / VIEW_MODULE)
    view = (src / "auswertung_view.html").read_text(encoding="utf-8")

    # The page asks for its files with the build's stamp: a browser that
    # keeps an older copy in its memory or HTTP cache (a server that sends
    # no Cache-Control lets it, for weeks) cannot give that to a new page.
    stamp = hashlib.sha256()
    for path in [out / n for n in SCRIPTS] + [src / n for n in STYLES] + [args.module_js, args.module_wasm]:
        stamp.update(pathlib.Path(path).read_bytes())
    v = "?v=" + stamp.hexdigest()[:12]
    page = fill(template, {
        # The manifest is allowed through default-src 'self' rather than
        # manifest-src, which WebKit does not know and reports as an error;
        # every other kind of content is named and 'none'.
        "CSP": "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
               "img-src 'self'; connect-src 'self'; worker-src 'self'; font-src 'none'; media-src 'none'; "
               "object-src 'none'; frame-src 'none'; child-src 'none'; base-uri 'none'; form-action 'none'",
        "ICON": "icon.svg",
        "MANIFEST": '<link rel="manifest" href="manifest.webmanifest">\n'
                    '<link rel="apple-touch-icon" href="icon-180.png">',
        "STYLE": "\n".join('<link rel="stylesheet" href="%s%s">' % (n, v) for n in STYLES),
        "SCRIPTS": "\n".join('<script src="%s%s"%s></script>' %
                             (n, v, ' data-module="kernflug.js' + v + '"' if n == "page.js" else "") for n in SCRIPTS),
        "AUSWERTUNG_HREF": "auswertung.html",
        "VIEW": "",
        "GUIDE_HREF": guides.get("de", ""),
        "GUIDES": html.escape(json.dumps(guides, sort_keys=True)),
    })
    (out / "index.html").write_text(page, encoding="utf-8")

    # The view's module carries its WebAssembly inline (a data: address the
    # module fetches), so the page works from file:// too: the desktop menu
    # opens it from there. Its plots are shown and turned into PNG from
    # blob: addresses.
    view_page = fill((src / "auswertung.html").read_text(encoding="utf-8"), {
        "CSP": "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
               "img-src 'self' blob:; connect-src data:; base-uri 'none'; form-action 'none'",
        "VIEW": fill(view, {"PROGRAM_HREF": "index.html"}),
        "NOTICES": notice_pages(notices, "Zurück zur Auswertung"),
    })
    (out / "auswertung.html").write_text(view_page, encoding="utf-8")

    # One file for a stick or a shared drive: everything inline, allowed by
    # its hash; the module fetches its inlined code from a data: address.
    style = inline("\n".join((src / n).read_text(encoding="utf-8") for n in STYLES), "style")
    page_js = [inline(js.text(n), "script") for n in SCRIPTS]
    module_js = inline(pathlib.Path(args.single_js).read_text(encoding="utf-8"), "script")
    view_style = inline((src / "auswertung.css").read_text(encoding="utf-8"), "style")
    view_js = inline(js.text(VIEW_SCRIPT), "script")
    view_module = inline(pathlib.Path(args.view_module).read_text(encoding="utf-8"), "script")
    icon = base64.b64encode((src / "icon.svg").read_bytes()).decode()
    scripts = page_js + [module_js, view_module, view_js]
    single = fill(GUIDE_LINK.sub("", template), {
        "CSP": "default-src 'none'; script-src " + " ".join(csp_hash(s) for s in scripts) +
               " 'wasm-unsafe-eval'; style-src " + csp_hash(style) + " " + csp_hash(view_style) +
               "; img-src data: blob:; connect-src data:; base-uri 'none'; form-action 'none'",
        "ICON": "data:image/svg+xml;base64," + icon,
        "MANIFEST": "",
        "STYLE": "<style>" + style + "</style>\n<style>" + view_style + "</style>",
        "SCRIPTS": "\n".join("<script>" + s + "</script>" for s in scripts),
        "AUSWERTUNG_HREF": "#auswertung",
        "VIEW": fill(view, {"PROGRAM_HREF": "#"}),
    })
    (out / "kernflug.html").write_text(single, encoding="utf-8")

    make_beam_page(src, out, pathlib.Path(args.beam_js), notice_pages(notices, "Zurück zum Strahl"), js)
    js.close()

    cached = ["index.html", "kernflug.js", "kernflug.wasm", "VGA16.BGI", "auswertung.html", VIEW_MODULE,
              "strahl.html"] + SCRIPTS + [VIEW_SCRIPT] + PAGE_FILES + VIEW_FILES + guide_files
    digest = hashlib.sha256()
    for name in cached:
        digest.update((out / name).read_bytes() if name not in ("kernflug.js", "kernflug.wasm")
                      else pathlib.Path(args.module_js if name.endswith(".js") else args.module_wasm).read_bytes())
    sw = fill((src / "sw.js").read_text(encoding="utf-8"), {
        "VERSION": digest.hexdigest()[:16],
        "FILES": files_json(["./"] + cached),
    })
    (out / "sw.js").write_text(sw, encoding="utf-8")


def make_beam_page(src, out, beam_js, notices, js):
    """strahl.html, the beam, always in one file: its workers are made from
    the module's text in the page (Blob URLs), which works from a server
    and from file:// alike. The notices' styles come from a11y.css."""
    style = inline("\n".join((src / n).read_text(encoding="utf-8") for n in ("strahl.css", "a11y.css")), "style")
    script = inline(js.text("strahl.js"), "script")
    module = inline(beam_js.read_text(encoding="utf-8"), "script")
    worker = inline(js.text("strahl_worker.js"), "script")
    icon = base64.b64encode((src / "icon.svg").read_bytes()).decode()
    page = fill((src / "strahl.html").read_text(encoding="utf-8"), {
        "CSP": "default-src 'none'; script-src " + csp_hash(script) + " " + csp_hash(module) +
               " 'wasm-unsafe-eval'; style-src " + csp_hash(style) +
               "; img-src data: blob:; connect-src data:; worker-src blob:; base-uri 'none'; form-action 'none'",
        "ICON": "data:image/svg+xml;base64," + icon,
        "STYLE": style,
        "SCRIPT": script,
        "MODULE": module,
        "WORKER": worker,
        "NOTICES": notices,
    })
    (out / "strahl.html").write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
