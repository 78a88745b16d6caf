// The few WASI (preview 1) calls the game's module makes: the three standard
// streams as a terminal, an empty environment, and exit. Everything else
// answers "not supported"; a caller that runs another module adds the calls
// it needs (`extraCalls`).
//
// The game's module is instrumented by Binaryen's Asyncify around fd_read,
// so a read that finds no input yet suspends it: fd_read saves the
// module's stack and returns, _start returns, and once input has come the
// stack is restored and the same fd_read is called again, this time to
// deliver it. No thread ever blocks, so no shared memory is needed. A module
// without Asyncify runs too, but a read of it cannot wait: it fails (EAGAIN).

/**
 * @param {{readInput: (room: number) => Uint8Array | null, waitForInput: () => Promise<unknown>,
 *   writeOutput: (fd: number, bytes: Uint8Array) => void, extraCalls?: (memory: object) => object}} host
 */
export function createWasi({ readInput, waitForInput, writeOutput, extraCalls = () => ({}) }) {
  const ESUCCESS = 0;
  const EAGAIN = 6;
  const EBADF = 8;
  const ENOSYS = 52;
  const ESPIPE = 70;
  const FILETYPE_CHARACTER_DEVICE = 2;
  // fd_read and fd_write, but neither fd_seek nor fd_tell: a terminal.
  const RIGHTS_READ_WRITE = (1n << 1n) | (1n << 6n);
  // asyncify_get_state: 0 running normally, 1 unwinding, 2 rewinding.
  const UNWINDING = 1;
  const REWINDING = 2;
  // Where the suspended stack is kept: one page of its own.
  const UNWIND_PAGES = 1;

  class ExitStatus {
    /** @param {number} code */
    constructor(code) {
      this.code = code;
    }
  }

  let instance = null;
  let unwindData = 0;
  const view = () => new DataView(instance.exports.memory.buffer);
  const bytes = (ptr, len) => new Uint8Array(instance.exports.memory.buffer, ptr, len);
  const suspendable = () => typeof instance.exports.asyncify_get_state === 'function';

  const iovecs = (ptr, count) => {
    const list = [];
    for (let i = 0; i < count; i++) {
      list.push({ ptr: view().getUint32(ptr + 8 * i, true), len: view().getUint32(ptr + 8 * i + 4, true) });
    }
    return list;
  };

  const calls = {
    environ_sizes_get(countPtr, sizePtr) {
      view().setUint32(countPtr, 0, true);
      view().setUint32(sizePtr, 0, true);
      return ESUCCESS;
    },
    environ_get: () => ESUCCESS,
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
      if (suspendable() && instance.exports.asyncify_get_state() === REWINDING) instance.exports.asyncify_stop_rewind();
      if (fd !== 0) return EBADF;
      const buffers = iovecs(iovsPtr, iovsLen).filter(({ len }) => len > 0);
      const room = buffers.reduce((sum, { len }) => sum + len, 0);
      const input = room > 0 ? readInput(room) : new Uint8Array(0);
      if (input === null) {
        if (!suspendable()) return EAGAIN;
        // Nothing typed yet: suspend; this call is made again once there is.
        instance.exports.asyncify_start_unwind(unwindData);
        return ESUCCESS;
      }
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

  Object.assign(calls, extraCalls({ view, bytes }));
  const imports = new Proxy(calls, {
    get: (target, name) => target[name] ?? (() => ENOSYS),
  });

  // Keeps the saved stack out of the program's way: the memory grows by
  // pages of our own, and the two words at their start bound the rest.
  function reserveUnwindData() {
    const start = instance.exports.memory.grow(UNWIND_PAGES) * 65536;
    view().setUint32(start, start + 8, true);
    view().setUint32(start + 4, start + UNWIND_PAGES * 65536, true);
    return start;
  }

  return {
    imports: { wasi_snapshot_preview1: imports },
    // Runs the entry of an instance made with these imports, suspended at
    // every read that has to wait; resolves to its exit status. `readInput(max)` gives up to max bytes
    // (an empty array at the end of the input) or null while none has come;
    // `waitForInput()` settles once it would give something. `extraCalls`
    // gets {view, bytes} (the module's memory as a DataView, and as bytes
    // at an address) and returns more calls by name.
    async start(made) {
      instance = made;
      try {
        if (!suspendable()) {
          instance.exports._start();
          return 0;
        }
        unwindData = reserveUnwindData();
        instance.exports._start();
        while (instance.exports.asyncify_get_state() === UNWINDING) {
          instance.exports.asyncify_stop_unwind();
          await waitForInput();
          instance.exports.asyncify_start_rewind(unwindData);
          instance.exports._start();
        }
        return 0;
      } catch (error) {
        if (error instanceof ExitStatus) return error.code;
        throw error;
      }
    },
  };
}
