"""The teachers' guides as pages of the served folder: docs/unterricht.md
(German) and each docs/unterricht-LANGUAGE.md, rendered from Markdown by
Debian's markdown-it (CommonMark with its tables, as the repository's own
view shows them), each with the pictures and PDFs it links copied beside
it, keeping their folders."""
import html
import pathlib
import re
import shutil
import urllib.parse

from markdown_it import MarkdownIt

GUIDE = re.compile(r"unterricht(?:-([a-z]{2,3}))?\.md")
SCHEME = re.compile(r"[A-Za-z][A-Za-z0-9+.-]*:")
BACK_LINK = re.compile(r'(<a class="back"[^>]*)>([^<]+)</a>')


def find_guides(docs):
    """{language: path} of the guides in docs; the one without a language
    in its name is German."""
    found = {}
    for path in sorted(pathlib.Path(docs).glob("unterricht*.md")):
        match = GUIDE.fullmatch(path.name)
        if match and match.group(1) != "de":
            found[match.group(1) or "de"] = path
    return found


def page_name(path):
    return path.stem + ".html"


class Guide:
    """One guide rendered: its links to other guides point to their pages,
    links to the files under docs/ to copies beside the page, and a link to
    anything else under docs/ (another document, which is not made into a
    page) is left as its text."""

    def __init__(self, path, docs, pages):
        self.path, self.docs, self.pages = path.resolve(), pathlib.Path(docs).resolve(), pages
        self.files = []  # the files it links, relative to docs/

    def local(self, ref):
        """The file under docs/ that a relative address names, with its
        fragment; None for a file outside docs/."""
        part, hash_, fragment = ref.partition("#")
        target = (self.path.parent / urllib.parse.unquote(part)).resolve()
        if not target.is_relative_to(self.docs):
            return None, ""
        if not target.is_file():
            raise SystemExit("make_pages: %s links %s, which is not there" % (self.path.name, ref))
        return target, hash_ + fragment

    def address(self, ref, image=False):
        """What a link or a picture points to in the page; None for a link
        that becomes its text."""
        if not ref or ref.startswith("#") or SCHEME.match(ref) or ref.startswith("//"):
            return ref
        target, fragment = self.local(ref)
        if target is None or (target.suffix == ".md" and target not in self.pages):
            if image:
                raise SystemExit("make_pages: %s shows %s, which is not under docs/" % (self.path.name, ref))
            return None
        if target.suffix == ".md":
            return self.pages[target] + fragment
        relative = target.relative_to(self.docs).as_posix()
        if relative not in self.files:
            self.files.append(relative)
        return urllib.parse.quote(relative) + fragment

    def render(self):
        """The guide's title and its body as HTML."""
        md = MarkdownIt("commonmark").enable("table")
        tokens = md.parse(self.path.read_text(encoding="utf-8"))
        title, slugs = None, {}
        for i, token in enumerate(tokens):
            if token.type == "heading_open":
                # Headings get the ids the repository's view gives them, so
                # that an address with a heading's fragment works here too.
                text = plain(tokens[i + 1])
                slug = re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")
                slugs[slug] = slugs.get(slug, -1) + 1
                token.attrSet("id", slug + ("-%d" % slugs[slug] if slugs[slug] else ""))
                if token.tag == "h1" and title is None:
                    title = text
            if token.type == "inline" and token.children:
                token.children = self.relinked(token.children)
        return title or self.path.stem, md.renderer.render(tokens, md.options, {})

    def relinked(self, children):
        kept, dropped = [], False
        for child in children:
            if child.type == "link_open":
                ref = self.address(child.attrGet("href"))
                if ref is None:
                    dropped = True
                    continue
                child.attrSet("href", ref)
            elif child.type == "link_close" and dropped:
                dropped = False
                continue
            elif child.type == "image":
                child.attrSet("src", self.address(child.attrGet("src"), image=True))
            kept.append(child)
        return kept


def plain(inline):
    return "".join(c.content for c in inline.children or [] if c.type in ("text", "code_inline"))


def back_links(template, language, table):
    """The template's ways back in the guide's language; German, and marked
    so, where the page has no texts for it."""
    def back(match):
        key = match.group(2)
        if language == "de" or key in table:
            return "%s>%s</a>" % (match.group(1), html.escape(table.get(key, key), quote=False))
        return '%s lang="de">%s</a>' % (match.group(1), key)
    return BACK_LINK.sub(back, template)


def make_guide_pages(docs, out, template, texts, csp):
    """Writes a page for each guide into out, and the files they link;
    returns {language: page name} and the names of everything written."""
    guides = find_guides(docs)
    pages = {path.resolve(): page_name(path) for path in guides.values()}
    written = []
    for language, path in guides.items():
        guide = Guide(path, docs, pages)
        title, body = guide.render()
        page = back_links(template, language, texts.get(language, {}))
        for key, value in (("LANG", language), ("CSP", csp), ("TITLE", html.escape(title, quote=False)),
                           ("GUIDE", body)):
            page = page.replace("@" + key + "@", value)
        (pathlib.Path(out) / page_name(path)).write_text(page, encoding="utf-8")
        written.append(page_name(path))
        for relative in guide.files:
            target = pathlib.Path(out) / relative
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(pathlib.Path(docs) / relative, target)
            if relative not in written:
                written.append(relative)
    return {language: page_name(path) for language, path in guides.items()}, written
