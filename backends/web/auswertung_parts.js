// The evaluation view's rules that need no page: what the status line says,
// a name a download may carry. Each sentence is a German key and its
// values, for texts.js to put in the page's language.

// While files are evaluated: the one file's name, or how many.
export function startedSentence(files, firstName) {
  return files === 1 ? ["Werte %s aus …", firstName] : ["Werte %s Dateien aus …", files];
}

// Once a batch of files picked or dropped together is done.
export function doneSentence(batch, lastName) {
  const good = batch.done - batch.refused;
  if (batch.files === 1)
    return batch.refused ? ["Nicht ausgewertet: %s (siehe „Nicht ausgewertet“).", lastName]
      : ["Fertig: %s ausgewertet.", lastName];
  if (batch.refused) return ["Fertig: %s von %s Dateien ausgewertet, die anderen siehe „Nicht ausgewertet“.", good,
    batch.files];
  return ["Fertig: %s Dateien ausgewertet.", good];
}

// A file's name as a download's name: letters, digits, dot, dash and
// underscore, anything else one underscore.
export function fileBase(name) {
  return String(name).replace(/[^A-Za-z0-9._-]+/g, "_") || "datei";
}

