#!/usr/bin/python3
"""Puts the web edition together: the page with its files beside it, the
same page as one file, and the service worker that knows the files."""
import argparse
import base64
import hashlib
import pathlib
import shutil

PAGE_FILES = ["page.js", "slot_store.js", "kernflug.css", "icon.svg", "manifest.webmanifest"]


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def inline(text, tag):
    if ("</" + tag) in text.lower():
        raise SystemExit("make_pages: cannot inline a text that contains </" + tag)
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
    args = ap.parse_args()
    src, out = pathlib.Path(args.source), pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    template = (src / "index.html").read_text(encoding="utf-8")

    for name in PAGE_FILES:
        shutil.copyfile(src / name, out / name)
    shutil.copyfile(args.driver, out / "VGA16.BGI")

    # The page asks for its files with the build's stamp: a browser that
    # keeps an older copy in its memory or HTTP cache (a server that sends
    # no Cache-Control lets it, for weeks) cannot give that to a new page.
    stamp = hashlib.sha256()
    for path in [src / "page.js", src / "slot_store.js", src / "kernflug.css", args.module_js, args.module_wasm]:
        stamp.update(pathlib.Path(path).read_bytes())
    v = "?v=" + stamp.hexdigest()[:12]
    page = fill(template, {
        "CSP": "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
               "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
               "base-uri 'none'; form-action 'none'",
        "ICON": "icon.svg",
        "MANIFEST": '<link rel="manifest" href="manifest.webmanifest">',
        "STYLE": '<link rel="stylesheet" href="kernflug.css' + v + '">',
        "SCRIPTS": '<script src="slot_store.js' + v + '"></script>\n<script src="page.js' + v +
                   '" data-module="kernflug.js' + v + '"></script>',
    })
    (out / "index.html").write_text(page, encoding="utf-8")

    # One file for a stick or a shared drive: everything inline, allowed by
    # its hash; the module fetches its inlined code from a data: address.
    style = inline((src / "kernflug.css").read_text(encoding="utf-8"), "style")
    page_js = inline((src / "page.js").read_text(encoding="utf-8"), "script")
    slot_store_js = inline((src / "slot_store.js").read_text(encoding="utf-8"), "script")
    module_js = inline(pathlib.Path(args.single_js).read_text(encoding="utf-8"), "script")
    icon = base64.b64encode((src / "icon.svg").read_bytes()).decode()
    single = fill(template, {
        "CSP": "default-src 'none'; script-src " + csp_hash(slot_store_js) + " " + csp_hash(page_js) + " " +
               csp_hash(module_js) +
               " 'wasm-unsafe-eval'; style-src " + csp_hash(style) +
               "; img-src data:; connect-src data:; base-uri 'none'; form-action 'none'",
        "ICON": "data:image/svg+xml;base64," + icon,
        "MANIFEST": "",
        "STYLE": "<style>" + style + "</style>",
        "SCRIPTS": "<script>" + slot_store_js + "</script>\n<script>" + page_js + "</script>\n<script>" +
                   module_js + "</script>",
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
