// Bytes as the page and its worker pass them: Uint8Arrays.

// The bytes of all the parts (Uint8Arrays), one after the other.
export function joinBytes(parts) {
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}
