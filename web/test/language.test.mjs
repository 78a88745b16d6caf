// The page's languages under node: every catalogue of po/ complete against
// English, the check failing on what a translator can get wrong, the forms
// the page picks by Intl.PluralRules the ones gettext's Plural-Forms picks,
// the board's digits in every language, which language a visit gets, and
// the pseudo-language.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import PO from 'pofile';

import { catalogues, compile, lacking, PO_DIR, pluralIndex, PSEUDO, pseudoTable, tables, tagOf } from '../lib/po.mjs';
import { chooseLanguage, Language, languageOf } from '../site/language/language.js';
import { MESSAGES } from '../site/language/messages.js';
import { Words } from '../site/game/words.js';

const catalogue = (code) => readFileSync(join(PO_DIR, `${code}.po`), 'utf8');
const template = readFileSync(join(PO_DIR, 'towers.pot'), 'utf8');
const compiled = tables();

test('every catalogue has every message of English and of the desktop files, with their placeholders', () => {
  assert.deepEqual(compiled.problems, {});
  assert.deepEqual(catalogues().map(tagOf).sort(), ['ar', 'de', 'es', 'fr', 'it', 'ja', 'nl', 'pl', 'pt-BR', 'ru', 'zh-CN']);
});

test('the check fails a catalogue for each thing a translator can get wrong', () => {
  const german = catalogue('de');
  const arabic = catalogue('ar');
  const entry = (name) => new RegExp(`(#[^\\n]*\\n)*msgctxt "${name}"\\n[\\s\\S]*?\\n\\n`);
  const cases = [
    ['a message missing', german.replace(entry('stop'), ''), 'de', /"stop": missing/],
    ['a placeholder renamed', german.replace(/(msgctxt "illegal"\n[\s\S]*?msgstr [\s\S]*?)\{onto\}/, '$1{unter}'), 'de', /"illegal": its placeholders differ/],
    ['a placeholder dropped from one form', german.replace(/(msgctxt "solvedMine"\n[\s\S]*?msgstr\[1\] ".*?)\{count\}/, '$1viele'), 'de', /"solvedMine": its placeholders differ/],
    // Russian's singular is 1, 21, 31...: it has to say which.
    ['the number dropped from a form of many numbers', catalogue('ru').replace(/(msgctxt "solvedMine"\n[\s\S]*?msgstr\[0\] ".*?)\{count\}/, '$1один'), 'ru', /"solvedMine": its placeholders differ/],
    ['another placeholder dropped from a form of one number', arabic.replace(/(msgctxt "solvedBoth"\n[\s\S]*?msgstr\[2\] ".*?)\{theGame\}/, '$1'), 'ar', /"solvedBoth": its placeholders differ/],
    ['a message left fuzzy', german.replace('msgctxt "send"', '#, fuzzy\nmsgctxt "send"'), 'de', /"send": fuzzy/],
    ['a message untranslated', german.replace(/(msgctxt "quit"\nmsgid ".*"\nmsgstr )".*"/, '$1""'), 'de', /"quit": untranslated/],
    ['English changed under it', german.replace('msgid "Nothing changed."', 'msgid "Nothing happened."'), 'de', /"nothing": translates another English text/],
    // Portuguese says 0 in the singular, as CLDR does; gettext's n != 1 does not.
    ['Plural-Forms against the language', catalogue('pt_BR').replace('plural=(n > 1);', 'plural=(n != 1);'), 'pt-BR', /splits the category "one"/],
    ['Plural-Forms with a name in it', german.replace('plural=(n != 1);', 'plural=(alert(1));'), 'de', /Plural-Forms header is missing/],
  ];
  // A form that only one number takes may say that number in words, as
  // Arabic's one and two do ("نقلة واحدة", "نقلتين"); nothing else may go.
  assert.match(arabic, /msgctxt "solvedMine"\n[\s\S]*?msgstr\[1\] "[^{"]*\{fewest\}[^{"]*"\nmsgstr\[2\] "[^{"]*\{fewest\}[^{"]*"\n/);
  const accepted = [
    ['the catalogue as it is', german, 'de'],
    ['the one and two forms without their number', arabic, 'ar'],
    ['the singular, which only 1 takes, without its number', german.replace(/(msgctxt "solvedBoth"\n[\s\S]*?msgstr\[0\] ".*?)\{mine\}/, '$1einem'), 'de'],
  ];
  for (const [what, text, tag] of accepted) assert.deepEqual(compile(text, tag).problems, [], what);
  for (const [what, text, tag, said] of cases) {
    const { problems } = compile(text, tag);
    assert.ok(problems.some((problem) => said.test(problem)), `${what}: ${problems.join('; ') || 'nothing found'}`);
  }
  // The desktop entry's GenericName, gone.
  const po = PO.parse(german);
  po.items = po.items.filter((item) => item.msgid !== 'Ring Puzzle');
  assert.match(lacking(po.toString(), template).join('\n'), /"Ring Puzzle": missing/);
  assert.deepEqual(lacking(german, template), []);
});

test("the page takes, for every count, the form gettext's Plural-Forms gives it", () => {
  for (const code of catalogues()) {
    const tag = tagOf(code);
    const po = PO.parse(catalogue(code));
    const plural = pluralIndex(po.headers['Plural-Forms']);
    const item = po.items.find((each) => each.msgctxt === 'solvedMine');
    const language = languageOf(tag, compiled.tables);
    assert.equal(language.tag, tag);
    for (const count of [...Array(260).keys(), 1001, 1011, 4095, 1000000]) {
      const expected = item.msgstr[plural.index(count)].replace('{count}', String(count)).replace('{fewest}', '7');
      assert.equal(language.say('solvedMine', { count, fewest: 7 }), expected, `${tag}, ${count}`);
    }
  }
});

test("every language writes the board's digits, and its sentences in full", () => {
  for (const tag of Object.keys(compiled.tables)) {
    const words = new Words(languageOf(tag, compiled.tables));
    const said = [
      words.describePosition({ pegs: [[12, 11], [], [10]], distance: 4095 }),
      words.solved(2048, 4095, 4095),
      words.illegalMove({ from: 0, to: 2, ring: 3, onto: 1 }),
      words.replaying({ read: 5, total: 1000 }),
      words.say('tooLongToLink', { limit: 4096 }),
    ].join(' ');
    for (const number of ['12 11', '4095', '2048', '4096']) assert.ok(said.includes(number), `${tag}: ${number} in ${said}`);
    assert.match(said, /0[.,٫]5/, tag);
    assert.doesNotMatch(said, /[{}]|[\u0660-\u0669\u06f0-\u06f9]/, tag);
    // Japanese and Chinese put no space between sentences; the others one.
    const gap = ['ja', 'zh-CN'].includes(tag) ? '' : ' ';
    assert.equal(words.language.sentences([words.say('nothing'), words.say('count')]), `${words.say('nothing')}${gap}${words.say('count')}`, tag);
  }
});

test('a visit speaks the address\'s language, else the one chosen here, else the browser\'s first the page has, else English', () => {
  const cases = [
    [{ asked: 'de' }, 'de'],
    [{ asked: 'ar', kept: 'ja', browser: ['fr'] }, 'ar'],
    [{ asked: 'xx', kept: 'ja', browser: ['fr'] }, 'ja'],
    [{ kept: 'en', browser: ['fr'] }, 'en'],
    [{ browser: ['sv-SE', 'de-AT', 'fr'] }, 'de'],
    [{ browser: ['pt-BR'] }, 'pt-BR'],
    // Brazilian is the Portuguese the page has.
    [{ browser: ['pt-PT', 'fr'] }, 'pt-BR'],
    [{ asked: 'pt' }, 'pt-BR'],
    [{ browser: ['zh'] }, 'zh-CN'],
    [{ browser: ['zh-Hans-SG'] }, 'zh-CN'],
    [{ browser: ['zh-TW', 'zh-Hant', 'ru'] }, 'ru'],
    // What engines report under LANG=C, and what no tag is.
    [{ asked: '', kept: 17, browser: ['C', 'c.UTF-8', 'x', '*'] }, 'en'],
    [{ browser: [] }, 'en'],
    [{ asked: PSEUDO }, PSEUDO],
  ];
  for (const [given, tag] of cases) assert.equal(chooseLanguage(given, compiled.tables), tag, JSON.stringify(given));
  assert.equal(languageOf('sv', compiled.tables).tag, 'en');
  // Written right to left by the first subtag, whatever the rest.
  for (const [tag, dir] of [
    ['ar', 'rtl'],
    ['ar-EG', 'rtl'],
    ['fa', 'rtl'],
    ['he', 'rtl'],
    ['ur-PK', 'rtl'],
    ['de', 'ltr'],
    ['en-AR', 'ltr'],
  ]) {
    assert.equal(new Language(tag, compiled.tables[tag] ?? {}).dir, dir, tag);
  }
});

test('the pseudo-language brackets and lengthens every message, its placeholders kept', () => {
  const pseudo = pseudoTable();
  for (const [name, english] of Object.entries(MESSAGES)) {
    for (const [category, form] of Object.entries(typeof english === 'string' ? { one: english } : english)) {
      const said = typeof pseudo[name] === 'string' ? pseudo[name] : pseudo[name][category];
      assert.match(said, /^\[.*\]$/, name);
      assert.ok(said.length >= form.length * 1.33, `${name}: ${said}`);
      assert.deepEqual(said.match(/\{\w+\}/g), form.match(/\{\w+\}/g), name);
      assert.notEqual(said.replace(/\{\w+\}/g, ''), form.replace(/\{\w+\}/g, ''), name);
    }
  }
});
