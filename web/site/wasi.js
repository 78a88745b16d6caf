// The few WASI (preview 1) calls the game's module makes, for a Web Worker:
// the three standard streams as a terminal, an empty environment and
// argument list, the clock, and exit. Everything else answers "not
// supported".
const ESUCCESS = 0;
const EBADF = 8;
const ENOSYS = 52;
const ESPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;
// fd_read and fd_write, but neither fd_seek nor fd_tell: a terminal.
const RIGHTS_READ_WRITE = (1n << 1n) | (1n << 6n);

// Thrown by proc_exit to unwind the module; carries the exit status.
export class ExitStatus {
  constructor(code) {
    this.code = code;
  }
}

// `readInput(max)` blocks until input is there and returns a Uint8Array
// (empty at the end of the input); `writeOutput(fd, bytes)` takes a copy.
export function createWasi({ readInput, writeOutput }) {
  let memory = null;
  const view = () => new DataView(memory.buffer);
  const bytes = (ptr, len) => new Uint8Array(memory.buffer, ptr, len);

  const iovecs = (ptr, count) => {
    const list = [];
    for (let i = 0; i < count; i++) {
      list.push({ ptr: view().getUint32(ptr + 8 * i, true), len: view().getUint32(ptr + 8 * i + 4, true) });
    }
    return list;
  };

  const calls = {
    args_sizes_get(countPtr, sizePtr) {
      view().setUint32(countPtr, 0, true);
      view().setUint32(sizePtr, 0, true);
      return ESUCCESS;
    },
    args_get: () => ESUCCESS,
    environ_sizes_get(countPtr, sizePtr) {
      view().setUint32(countPtr, 0, true);
      view().setUint32(sizePtr, 0, true);
      return ESUCCESS;
    },
    environ_get: () => ESUCCESS,
    clock_time_get(_id, _precision, timePtr) {
      const nanoseconds = BigInt(Math.round((performance.timeOrigin + performance.now()) * 1e6));
      view().setBigUint64(timePtr, nanoseconds, true);
      return ESUCCESS;
    },
    fd_fdstat_get(fd, statPtr) {
      if (fd > 2) return EBADF;
      const stat = view();
      for (let i = 0; i < 24; i++) stat.setUint8(statPtr + i, 0);
      stat.setUint8(statPtr, FILETYPE_CHARACTER_DEVICE);
      stat.setBigUint64(statPtr + 8, RIGHTS_READ_WRITE, true);
      return ESUCCESS;
    },
    fd_write(fd, iovsPtr, iovsLen, writtenPtr) {
      if (fd !== 1 && fd !== 2) return EBADF;
      let total = 0;
      for (const { ptr, len } of iovecs(iovsPtr, iovsLen)) {
        if (len > 0) writeOutput(fd, bytes(ptr, len).slice());
        total += len;
      }
      view().setUint32(writtenPtr, total, true);
      return ESUCCESS;
    },
    fd_read(fd, iovsPtr, iovsLen, readPtr) {
      if (fd !== 0) return EBADF;
      const buffers = iovecs(iovsPtr, iovsLen).filter(({ len }) => len > 0);
      const room = buffers.reduce((sum, { len }) => sum + len, 0);
      const input = room > 0 ? readInput(room) : new Uint8Array(0);
      let done = 0;
      for (const { ptr, len } of buffers) {
        const n = Math.min(len, input.length - done);
        bytes(ptr, n).set(input.subarray(done, done + n));
        done += n;
      }
      view().setUint32(readPtr, done, true);
      return ESUCCESS;
    },
    fd_seek: () => ESPIPE,
    fd_close: () => ESUCCESS,
    proc_exit(code) {
      throw new ExitStatus(code);
    },
  };

  const imports = new Proxy(calls, {
    get: (target, name) => target[name] ?? (() => ENOSYS),
  });
  return {
    imports: { wasi_snapshot_preview1: imports },
    // Runs the module's entry; returns its exit status.
    start(instance) {
      memory = instance.exports.memory;
      try {
        instance.exports._start();
        return 0;
      } catch (error) {
        if (error instanceof ExitStatus) return error.code;
        throw error;
      }
    },
  };
}
