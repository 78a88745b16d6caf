// What the page and its worker share: bytes joined, and bytes unpacked from
// the gzip and base64 form the page carries them in.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { joinBytes } from '../site/shared/bytes.js';
import { unpack, unpackBytes } from '../site/shared/unpack.js';

test('parts are joined in order, empty ones and none at all included', () => {
  const cases = [
    [[], []],
    [[[]], []],
    [[[1, 2], [], [3]], [1, 2, 3]],
    [[[], [4], [5, 6, 7]], [4, 5, 6, 7]],
  ];
  for (const [parts, joined] of cases) {
    assert.deepEqual(joinBytes(parts.map((part) => Uint8Array.from(part))), Uint8Array.from(joined), JSON.stringify(parts));
  }
});

test('packed bytes unpack to what was packed, from base64 (with its line end) or as bytes', async () => {
  // Larger than one read of the stream, and every byte value.
  const bytes = Uint8Array.from({ length: 300000 }, (_, i) => (i * 7919) % 256);
  const packed = gzipSync(bytes);
  assert.deepEqual(await unpack(`${packed.toString('base64')}\n`), bytes);
  assert.deepEqual(await unpackBytes(new Uint8Array(packed)), bytes);
});
