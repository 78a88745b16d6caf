// The gestures on the pegs, checked with tables under node: the taps that
// pick the pegs of a move, the pegs' keys, and a ring dragged from peg to
// peg, played as the pointer's events reach the page, with the picture's
// lifted ring and its waits kept as the room keeps them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { moveLine, pegKey, RingDragRules, tapPeg } from '../site/game/gestures.js';

// Pegs 1 and 3 hold rings, peg 2 none.
const pegs = (fields) => ({ idle: false, lifted: null, holdsRing: (peg) => peg !== 1, ...fields });

test('taps: a peg with a ring lifts it, another peg sends the move, the same puts it back; idle and empty pegs do nothing', () => {
  const send = (from, to) => ({ kind: 'send', from, to });
  const cases = [
    // the peg tapped, the pegs, the deeds
    [0, pegs(), [{ kind: 'lift', peg: 0 }]],
    [2, pegs(), [{ kind: 'lift', peg: 2 }]],
    [1, pegs(), []],
    [0, pegs({ lifted: 0 }), [{ kind: 'lift', peg: null }]],
    [2, pegs({ lifted: 0 }), [{ kind: 'lift', peg: null }, send(0, 2)]],
    // An empty peg is a place to put the ring; a move the game refuses is its own to tell.
    [1, pegs({ lifted: 2 }), [{ kind: 'lift', peg: null }, send(2, 1)]],
    [0, pegs({ idle: true }), []],
    [2, pegs({ idle: true, lifted: 0 }), []],
    // No such peg: nothing, whatever is lifted.
    [3, pegs(), []],
    [-1, pegs({ lifted: 0 }), []],
    [0.5, pegs(), []],
  ];
  for (const [peg, at, deeds] of cases) assert.deepEqual(tapPeg(peg, at), deeds, `peg ${peg} with ${JSON.stringify(at)}`);
  // The game's line for a move: the pegs' own numbers.
  assert.equal(moveLine({ from: 0, to: 2 }), '13');
  assert.equal(moveLine({ from: 2, to: 1 }), '32');
});

test("the pegs' toolbar: Left, Right, Home and End move the focus as the pegs stand; Escape puts a lifted ring back; other keys go on", () => {
  const focus = (peg) => [{ kind: 'focus', peg }];
  const cases = [
    // the key, the peg with the focus, the lifted peg, the deeds
    ['ArrowRight', 0, null, focus(1)],
    ['ArrowLeft', 2, null, focus(1)],
    // At either end the focus stays.
    ['ArrowLeft', 0, null, focus(0)],
    ['ArrowRight', 2, null, focus(2)],
    ['Home', 2, null, focus(0)],
    ['End', 0, 1, focus(2)],
    ['Escape', 1, 0, [{ kind: 'lift', peg: null }]],
    // Nothing lifted: Esc is not the toolbar's.
    ['Escape', 1, null, []],
    // Enter and Space are the buttons' own: a tap.
    ['Enter', 0, null, []],
    [' ', 0, 0, []],
    ['ArrowDown', 1, null, []],
    // Not on a peg.
    ['ArrowRight', -1, null, []],
  ];
  for (const [key, at, lifted, deeds] of cases) assert.deepEqual(pegKey({ key, at, modified: false }, { lifted }), deeds, `${key} at ${at}`);
  assert.deepEqual(pegKey({ key: 'ArrowRight', at: 0, modified: true }, { lifted: null }), []);
  assert.deepEqual(pegKey({ key: 'Escape', at: 0, modified: true }, { lifted: 0 }), []);
});

// Plays `steps` on new drag rules, as rooms/drag.js does: each step an
// event; {picture} changing the picture (a board drawn, the pegs idle);
// or {ms} passing, which plays the waits due back in. The picture keeps the
// lifted peg as the deeds say. Returns each step's deeds, the waits' own
// events left out.
function play(steps) {
  const rules = new RingDragRules();
  const picture = { ...pegs(), ringDrawn: true };
  let now = 0;
  let waits = [];
  const carry = (deeds) =>
    deeds.map((deed) => {
      if (deed.kind === 'lift') picture.lifted = deed.peg;
      if (deed.kind !== 'wait') return deed;
      waits.push({ at: now + deed.ms, then: deed.then });
      return { kind: 'wait', ms: deed.ms };
    });
  return steps.map((step) => {
    if (step.picture) {
      Object.assign(picture, step.picture);
      return [];
    }
    if (step.ms === undefined) return carry(rules.handle(step, picture));
    now += step.ms;
    const due = waits.filter(({ at }) => at <= now).sort((a, b) => a.at - b.at);
    waits = waits.filter(({ at }) => at > now);
    return due.flatMap(({ then }) => carry(rules.handle(then, picture)));
  });
}

const press = (fields) => ({ kind: 'press', peg: 0, pointer: 1, x: 100, y: 100, primary: true, button: 0, ...fields });
const move = (x, y, pointer = 1) => ({ kind: 'move', pointer, x, y });
const release = (overPeg, pointer = 1) => ({ kind: 'release', pointer, overPeg });
const click = { kind: 'click' };
const cancel = { kind: 'cancel' };
// The deeds.
const begin = (peg, dx, dy) => [{ kind: 'capture', pointer: 1 }, { kind: 'take', peg }, { kind: 'lift', peg }, follow(dx, dy)];
const follow = (dx, dy) => ({ kind: 'follow', dx, dy });
const putDown = (peg) => [{ kind: 'let-go', peg }, { kind: 'lift', peg: null }];
const goBack = (peg) => ({ kind: 'go-back', peg });
const wait = (ms) => ({ kind: 'wait', ms });
const swallow = { kind: 'swallow' };

test('a ring dragged: 6 px begin the drag, another peg makes the move, its own peg or none sends nothing; the click after is no tap', () => {
  const cases = [
    [
      'dropped on another peg',
      [
        [press(), []],
        // 5 px is a tap's wobble; 6 begin the drag.
        [move(103, 104), []],
        [move(106, 100), begin(0, 6, 0)],
        [move(150, 90), [follow(50, -10)]],
        [release(2), [...putDown(0), wait(400), wait(0), { kind: 'send', from: 0, to: 2 }]],
        // The capture ends with the release.
        [cancel, []],
        [click, [swallow]],
        // Only the click that ends the drag.
        [click, []],
        // The ring waited where it was let go for the board that moves it.
        [{ ms: 400 }, [goBack(0)]],
      ],
    ],
    ['a diagonal just past 6 px', [[press({ peg: 2, x: 10, y: 10 }), []], [move(14.25, 5.75), begin(2, 4.25, -4.25)], [release(1), [...putDown(2), wait(400), wait(0), { kind: 'send', from: 2, to: 1 }]]]],
    ['dropped on its own peg', [[press(), []], [move(100, 60), begin(0, 0, -40)], [release(0), [...putDown(0), goBack(0), wait(0)]], [click, [swallow]], [{ ms: 400 }, []]]],
    ['dropped outside the pegs', [[press(), []], [move(100, 60), begin(0, 0, -40)], [release(null), [...putDown(0), goBack(0), wait(0)]], [click, [swallow]]]],
    // The tap's own click goes on to the pegs.
    ['a tap that wobbles', [[press(), []], [move(102, 98), []], [release(0), []], [click, []]]],
    // The click comes at once, or was no drag's.
    ['a click that comes too late', [[press(), []], [move(120, 100), begin(0, 20, 0)], [release(null), [...putDown(0), goBack(0), wait(0)]], [{ ms: 0 }, []], [click, []]]],
  ];
  for (const [name, steps] of cases) {
    assert.deepEqual(
      play(steps.map(([step]) => step)),
      steps.map(([, deeds]) => deeds),
      name,
    );
  }
});

test('no drag: a press that is not the main button of the primary pointer on a ring of live pegs, nor a press that became one', () => {
  const cases = [
    ['a second finger', [press({ primary: false })]],
    ['the right button', [press({ button: 2 })]],
    ['an empty peg', [press({ peg: 1 })]],
    ['no such peg', [press({ peg: 3 })]],
    ['idle pegs', [{ picture: { idle: true } }, press()]],
    // The pegs went idle, or the ring away, before the pointer moved far enough.
    ['idle since the press', [press(), { picture: { idle: true } }]],
    ['the ring gone since the press', [press(), { picture: { holdsRing: () => false } }]],
    ["another pointer's release", [press(), release(0, 2)]],
    ['a cancel', [press(), cancel]],
  ];
  for (const [name, steps] of cases) {
    const after = [move(150, 150), move(160, 160), release(2), click, { ms: 400 }];
    assert.deepEqual(play([...steps, ...after]).flat(), [], name);
  }
  // Another pointer's moves are not the drag's.
  assert.deepEqual(play([press(), move(150, 150, 2), move(120, 100)]), [[], [], begin(0, 20, 0)]);
});

test('a drag that ends without a move: cancelled, its ring redrawn away, the pegs idle, another peg chosen meanwhile', () => {
  const cases = [
    ['pointercancel, or the capture lost', [cancel, [...putDown(0), goBack(0)]], [release(2), []], [click, []]],
    // A board drawn meanwhile removed the ring: the next move ends the drag.
    ['the ring redrawn away', [{ picture: { ringDrawn: false } }, []], [move(130, 100), [...putDown(0), goBack(0)]], [release(2), []]],
    ['the ring redrawn away before the release', [{ picture: { ringDrawn: false } }, []], [release(2), [...putDown(0), goBack(0), wait(0)]], [click, [swallow]]],
    ['the pegs idle at the release', [{ picture: { idle: true } }, []], [release(2), [...putDown(0), goBack(0), wait(0)]]],
    // The lifted ring is another peg's now: it stays lifted.
    ['another peg lifted meanwhile', [{ picture: { lifted: 2 } }, []], [release(0), [{ kind: 'let-go', peg: 0 }, goBack(0), wait(0)]]],
  ];
  for (const [name, ...steps] of cases) {
    const dragged = [
      [press(), []],
      [move(120, 100), begin(0, 20, 0)],
    ];
    const all = [...dragged, ...steps];
    assert.deepEqual(
      play(all.map(([step]) => step)),
      all.map(([, deeds]) => deeds),
      name,
    );
  }
});

test('a ring landing goes back at the next press, once; the next press is a tap of its own', () => {
  const dropped = [press(), move(120, 100), release(2)];
  // A press before the board came: the landing ring goes back then, not again at its time.
  assert.deepEqual(play([...dropped, press({ peg: 2 }), { ms: 400 }, release(2), click]).slice(3), [[goBack(0)], [], [], []]);
  // A press before the drag's click: that click is the press's tap.
  assert.deepEqual(play([press(), move(120, 100), release(0), press(), release(0), click]).slice(3), [[], [], []]);
  // A second drop while the first still lands: each waits its own time.
  const twice = play([...dropped, { ms: 200 }, press({ peg: 2 }), move(100, 130), release(1), { ms: 200 }, { ms: 200 }]);
  assert.deepEqual(twice.slice(4), [[goBack(0)], begin(2, 0, 30), [...putDown(2), wait(400), wait(0), { kind: 'send', from: 2, to: 1 }], [], [goBack(2)]]);
  // An older drag's wait that comes late leaves the newer drag's click swallowed.
  const rules = new RingDragRules();
  const picture = { ...pegs(), ringDrawn: true };
  const waitsOf = (events) => events.flatMap((event) => rules.handle(event, picture)).filter(({ kind }) => kind === 'wait');
  const older = waitsOf([press(), move(120, 100), release(null)]);
  waitsOf([press(), move(120, 100), release(null)]);
  for (const { then } of older) assert.deepEqual(rules.handle(then, picture), []);
  assert.deepEqual(rules.handle(click, picture), [swallow]);
});

test('an event of no kind the drag knows is told as such', () => {
  assert.throws(() => new RingDragRules().handle({ kind: 'hover' }, { ...pegs(), ringDrawn: true }), /the ring drag: no handler for the kind "hover"/);
});
