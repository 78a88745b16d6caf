// The player's switches over what the browser keeps, checked under node:
// the Sound setting, on unless kept off, and the records cleared only when
// the player says yes, and nothing else kept with them.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Records } from '../site/keeping/records.js';
import { clearRecords, SoundSetting } from '../site/keeping/settings.js';
import { Keeping } from '../site/keeping/storage.js';
import { memoryStorage } from './storage.mjs';

const storage = memoryStorage;

test('Sound: on unless kept as off; each turn of the switch is kept, and read back by the next visit', () => {
  const kept = storage();
  // Where pages before this one kept it too.
  const key = 'towers:/:sound';
  for (const [text, on] of [
    [undefined, true],
    ['"on"', true],
    ['"off"', false],
    // Anything else a page or a hand left there: on.
    ['"OFF"', true],
    ['false', true],
    ['{not json', true],
  ]) {
    if (text === undefined) kept.store.delete(key);
    else kept.store.set(key, text);
    assert.equal(new SoundSetting(new Keeping(kept, '/')).on, on, String(text));
  }
  kept.store.delete(key);
  const setting = new SoundSetting(new Keeping(kept, '/'));
  assert.equal(setting.toggle(), false);
  assert.equal(kept.store.get(key), '"off"');
  assert.equal(new SoundSetting(new Keeping(kept, '/')).on, false);
  assert.equal(setting.toggle(), true);
  assert.equal(kept.store.get(key), '"on"');
  // Another site on the origin keeps its own.
  assert.equal(new SoundSetting(new Keeping(kept, '/other/')).toggle(), false);
  assert.equal(new SoundSetting(new Keeping(kept, '/')).on, true);
});

test('Sound: a browser that keeps nothing still turns the switch for the visit', () => {
  const refusing = {
    getItem: () => {
      throw new Error('SecurityError');
    },
    setItem: () => {
      throw new Error('QuotaExceededError');
    },
    removeItem: () => {},
  };
  for (const keeping of [new Keeping(refusing, '/'), new Keeping(null, '/')]) {
    const setting = new SoundSetting(keeping);
    assert.equal(setting.on, true);
    assert.equal(setting.toggle(), false);
    assert.equal(setting.on, false);
  }
});

test('Clear records: only once the player says yes, and only the records of this site', () => {
  const kept = storage();
  const [here, there] = [new Keeping(kept, '/'), new Keeping(kept, '/other/')];
  for (const keeping of [here, there]) {
    Records.keep(keeping, { key: 'a', rings: 3, mine: 7, theGame: 0, fewest: 7, fromStart: true, ms: 9000, at: 2, theirs: 0 });
    keeping.set(SoundSetting.KEY, 'off');
    keeping.set('games', [{ fragment: '#play=Mwo' }]);
    keeping.set('language', 'de');
  }
  const before = new Map(kept.store);
  assert.equal(Records.read(here).rows().length, 1);
  assert.equal(clearRecords(here, () => false), false);
  assert.deepEqual(kept.store, before, 'the player said no');
  assert.equal(clearRecords(here, () => true), true);
  assert.deepEqual(Records.read(here).rows(), []);
  before.delete(`towers:/:${Records.KEY}`);
  assert.deepEqual(kept.store, before, 'the other values kept, and the other site\'s records');
  // Nothing to clear, or a storage that refuses: no harm.
  assert.equal(clearRecords(here, () => true), true);
  assert.equal(clearRecords(new Keeping(null, '/'), () => true), true);
});
