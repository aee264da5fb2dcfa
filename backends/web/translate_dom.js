// A page's own texts in its language: an element's sentence is its text
// with %s for each element inside it (a link, a field), which keep their
// places and are translated on their own. Elements inside it marked lang
// (a text in a language of its own) or translate="no" stay as they are, as
// do a list's entries.
const NAMED_BY = ["aria-label", "title"];

export function translateElement(el, lookUp, inside = false) {
  if ((inside && el.hasAttribute("lang")) || el.getAttribute("translate") === "no" || el.tagName === "NOSCRIPT") return;
  NAMED_BY.forEach((a) => { if (el.hasAttribute(a)) el.setAttribute(a, lookUp(el.getAttribute(a))); });
  const inner = Array.from(el.childNodes).filter((n) => n.nodeType === 1);
  if (el.tagName === "SELECT") return;
  const sentence = sentenceOf(Array.from(el.childNodes, (n) => (n.nodeType === 3 ? n.data : n.nodeType === 1 ? null : "")));
  if (sentence.replace(/%s/g, "").trim()) {
    const parts = lookUp(sentence).split("%s");
    el.textContent = "";
    parts.forEach((text, k) => {
      if (k) el.appendChild(inner[k - 1]);
      if (text) el.appendChild(document.createTextNode(text));
    });
  }
  inner.forEach((child) => translateElement(child, lookUp, true));
}

// The key of an element's text: its text pieces joined, null for an element
// inside it, white space as one space.
export function sentenceOf(pieces) {
  return pieces.map((p) => (p === null ? "%s" : p)).join("").replace(/\s+/g, " ").trim();
}
