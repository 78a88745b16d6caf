// The player's keys on their way from the page to the game's worker, through
// shared memory: the page writes, the worker's blocking read waits for them.
//
// Layout: four 32-bit counters, then a ring of bytes.
//   [0] bytes written so far   [1] bytes read so far
//   [2] 1 once the input has ended   [3] a change counter the reader waits on
const WRITTEN = 0;
const READ = 1;
const ENDED = 2;
const CHANGES = 3;
const HEADER = 16;
export const CAPACITY = 1 << 16;

export function createInputChannel() {
  return new SharedArrayBuffer(HEADER + CAPACITY);
}

export class InputWriter {
  constructor(channel) {
    this.counters = new Int32Array(channel, 0, 4);
    this.ring = new Uint8Array(channel, HEADER, CAPACITY);
  }

  // Queues the bytes; returns how many fitted (the rest is dropped, as a
  // terminal drops input past its buffer).
  write(bytes) {
    const written = Atomics.load(this.counters, WRITTEN);
    const free = CAPACITY - (written - Atomics.load(this.counters, READ));
    const n = Math.min(free, bytes.length);
    for (let i = 0; i < n; i++) this.ring[(written + i) % CAPACITY] = bytes[i];
    Atomics.store(this.counters, WRITTEN, written + n);
    this.#changed();
    return n;
  }

  end() {
    Atomics.store(this.counters, ENDED, 1);
    this.#changed();
  }

  #changed() {
    Atomics.add(this.counters, CHANGES, 1);
    Atomics.notify(this.counters, CHANGES);
  }
}

export class InputReader {
  constructor(channel) {
    this.counters = new Int32Array(channel, 0, 4);
    this.ring = new Uint8Array(channel, HEADER, CAPACITY);
  }

  // Waits until there is input, then returns up to `max` bytes of it; an
  // empty array once the input has ended and everything was read.
  read(max) {
    for (;;) {
      const changes = Atomics.load(this.counters, CHANGES);
      const read = Atomics.load(this.counters, READ);
      const available = Atomics.load(this.counters, WRITTEN) - read;
      if (available > 0) {
        const n = Math.min(available, max);
        const bytes = new Uint8Array(n);
        for (let i = 0; i < n; i++) bytes[i] = this.ring[(read + i) % CAPACITY];
        Atomics.store(this.counters, READ, read + n);
        return bytes;
      }
      if (Atomics.load(this.counters, ENDED) === 1) return new Uint8Array(0);
      Atomics.wait(this.counters, CHANGES, changes);
    }
  }
}
