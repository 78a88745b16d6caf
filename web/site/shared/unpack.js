// Bytes that the page holds gzip-compressed, as base64 (or that the site
// has as a packed file), unpacked by the browser's own DecompressionStream.
// The stream is fed by hand: WebKit cannot read a Blob's stream in a worker
// of a page opened from disk.
import { joinBytes } from './bytes.js';

export async function unpack(base64) {
  const text = atob(base64.trim());
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
  return unpackBytes(packed);
}

// The same for bytes already decoded.
export async function unpackBytes(packed) {
  const source = new ReadableStream({
    start(controller) {
      controller.enqueue(packed);
      controller.close();
    },
  });
  const reader = source.pipeThrough(new DecompressionStream('gzip')).getReader();
  const parts = [];
  for (let read = await reader.read(); !read.done; read = await reader.read()) parts.push(read.value);
  return joinBytes(parts);
}
