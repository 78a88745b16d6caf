// A storage as the browser's (localStorage's or sessionStorage's calls),
// in memory; `store` shows its text as it holds it.
export function memoryStorage() {
  const store = new Map();
  return {
    store,
    getItem: (key) => store.get(key) ?? null,
    setItem: (key, value) => store.set(key, String(value)),
    removeItem: (key) => store.delete(key),
  };
}
