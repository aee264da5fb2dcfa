// A stand-in for the table make_pages.py makes from the page's .po files.
export const TEXTS = {
  fr: { Laden: "Charger", "Linie %s von %s": "Ligne %s sur %s" },
  en: { Laden: "Load", "Linie %s von %s": "Line %s of %s" },
};
