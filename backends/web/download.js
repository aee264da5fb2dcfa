// Offers bytes as a file to save, as a link the page clicks: the one way
// that works in every browser, from a server and from file:// alike.
export function download(name, bytes, type = "application/octet-stream") {
  const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // Some browsers read the address only after the click has returned, and
  // a busy machine can take its time: the bytes are kept for a minute.
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
