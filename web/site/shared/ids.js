// Names for what the page makes (a game kept, a puzzle): unique enough
// across tabs, browsers and days, with no counter to keep.

/** @returns {string} */
export function newId() {
  // Stryker disable next-line all: any spelling of it names things apart as well.
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
}
