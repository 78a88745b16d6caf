// The page's own elements in its language: an element with data-t="name"
// holds the message `name`, its placeholders filled from the element's
// data- attributes, or standing where its child with data-slot="name" goes
// (a link, the distance's number); data-t-label="name" is its aria-label,
// data-t-content="name" its content (the description's meta element).

// The parts of `text` between its placeholders, and the placeholders' names
// at the odd places.
export const parts = (text) => text.split(/\{(\w+)\}/);

export function translatePage(root, language) {
  const values = (element) => ({ ...element.dataset });
  for (const element of root.querySelectorAll('[data-t]')) fill(element, parts(language.say(element.dataset.t, values(element))));
  for (const element of root.querySelectorAll('[data-t-label]')) element.setAttribute('aria-label', language.say(element.dataset.tLabel, values(element)));
  for (const element of root.querySelectorAll('[data-t-content]')) element.setAttribute('content', language.say(element.dataset.tContent, values(element)));
}

function fill(element, pieces) {
  const slots = new Map(Array.from(element.querySelectorAll(':scope > [data-slot]'), (slot) => [slot.dataset.slot, slot]));
  element.replaceChildren(...pieces.map((piece, i) => (i % 2 === 1 ? (slots.get(piece) ?? `{${piece}}`) : piece)).filter((node) => node !== ''));
}
