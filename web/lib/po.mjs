// The translations: gettext catalogues in po/, one per language (LINGUAS
// lists them), which also translate the desktop entry and the AppStream
// metadata. The page's messages carry their name (site/language/messages.js) as
// their msgctxt; here each language's are checked against English and made
// into the table the page reads, with the forms of a message that depends
// on a number keyed by the language's plural categories (Intl.PluralRules),
// as the page chooses them, not by gettext's indices.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import PO from 'pofile';

import { LANGUAGES, MESSAGES } from '../site/language/messages.js';

export const PO_DIR = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'po');
// The tests' pseudo-language: English, accented, a third longer, bracketed,
// so that a word left untranslated or a box too small shows.
export const PSEUDO = 'en-XA';

// The page's language tag for a catalogue's name (zh_CN is zh-CN).
export const tagOf = (code) => code.replace('_', '-');

// The catalogues LINGUAS names, as gettext codes.
export function catalogues(dir = PO_DIR) {
  return readFileSync(join(dir, 'LINGUAS'), 'utf8')
    .split('\n')
    .map((line) => line.replace(/#.*/, '').trim())
    .filter(Boolean);
}

const placeholders = (text) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();
const sameNames = (a, b) => JSON.stringify(placeholders(a)) === JSON.stringify(placeholders(b));
// Whether a translated form has English's placeholders: all of them, or, in
// a form that only one number takes, all but the number (as Language.say
// chooses the form by `{count}`, else `{mine}`).
function placeholdersKept(form, english, oneNumber) {
  const number = english.includes('{count}') ? '{count}' : '{mine}';
  return sameNames(form, english) || (oneNumber && sameNames(form, english.replace(number, '')));
}

// gettext's plural expression as a function of n. It is C's syntax for
// integers, which JavaScript reads alike once nothing but n, numbers and
// operators is in it (checked), and its truth values are turned to 0 and 1.
export function pluralIndex(header) {
  const match = /nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*([^;]+);?\s*$/.exec(header ?? '');
  if (!match || !/^[n0-9\s()?:<>=!&|%+*/-]+$/.test(match[2])) return null;
  const count = Number(match[1]);
  const expression = new Function('n', `return Number(${match[2]});`);
  return { count, index: (n) => expression(n) };
}

// Numbers enough to meet every category a language gives whole numbers.
const SAMPLES = [...Array(1001).keys(), 10 ** 4, 10 ** 5, 10 ** 6, 2 * 10 ** 6, 10 ** 7];

// For each plural category of `tag`, which of gettext's forms it takes, and
// the forms that only one whole number takes (Arabic's one and two: "نقلة
// واحدة", "نقلتين"), which may leave that number out; problems where one
// category would need two forms.
function categoryForms(tag, plural, problems) {
  const rules = new Intl.PluralRules(tag);
  const forms = {};
  const takers = new Map();
  for (const n of SAMPLES) {
    const category = rules.select(n);
    const form = plural.index(n);
    if (!(form >= 0 && form < plural.count)) problems.push(`Plural-Forms gives ${n} the form ${form}, which does not exist`);
    else if (forms[category] === undefined) forms[category] = form;
    else if (forms[category] !== form) problems.push(`Plural-Forms splits the category "${category}" (${n} takes form ${form}, not ${forms[category]})`);
    takers.set(form, (takers.get(form) ?? 0) + 1);
  }
  // A category whole numbers never meet (fractions) takes the last form.
  for (const category of rules.resolvedOptions().pluralCategories) forms[category] ??= forms.other ?? plural.count - 1;
  const single = new Set([...takers].filter(([, count]) => count === 1).map(([form]) => form));
  return { forms, single };
}

// A catalogue's text as the page's table for `tag`, with the problems
// that keep it from being complete: a message missing, left fuzzy or
// untranslated, or whose placeholders differ from English's.
export function compile(text, tag) {
  const problems = [];
  const po = PO.parse(text);
  const plural = pluralIndex(po.headers['Plural-Forms']);
  if (plural === null) problems.push('its Plural-Forms header is missing or not an expression of n');
  const { forms, single } = plural === null ? { forms: null, single: new Set() } : categoryForms(tag, plural, problems);
  const items = new Map(po.items.filter((item) => !item.obsolete && item.msgctxt).map((item) => [item.msgctxt, item]));
  const table = {};
  for (const [name, english] of Object.entries(MESSAGES)) {
    const item = items.get(name);
    const say = (problem) => problems.push(`"${name}": ${problem}`);
    const ones = typeof english === 'string' ? [english] : [english.one, english.other];
    if (!item) {
      say('missing');
      continue;
    }
    if (item.msgid !== ones[0] || (item.msgid_plural ?? null) !== (ones[1] ?? null)) say('translates another English text (run po/update.sh)');
    if (item.flags.fuzzy) say('fuzzy');
    if (item.msgstr.length === 0 || item.msgstr.some((form) => form === '')) say('untranslated');
    else if (item.msgstr.some((form, i) => !placeholdersKept(form, ones.at(-1), ones.length > 1 && single.has(i)))) say(`its placeholders differ from English's (${placeholders(ones.at(-1)).join(', ') || 'none'})`);
    if (typeof english === 'string') {
      table[name] = item.msgstr[0];
    } else if (forms !== null) {
      if (item.msgstr.length !== plural.count) say(`has ${item.msgstr.length} forms, Plural-Forms says ${plural.count}`);
      table[name] = Object.fromEntries(Object.entries(forms).map(([category, form]) => [category, item.msgstr[form]]));
    }
  }
  return { table, problems };
}

// What a catalogue lacks of the template (po/towers.pot): the desktop
// entry's and the metadata's messages, which have no name.
export function lacking(text, template) {
  const translated = new Set(
    PO.parse(text)
      .items.filter((item) => !item.obsolete && !item.flags.fuzzy && item.msgstr.every(Boolean))
      .map((item) => `${item.msgctxt ?? ''}\u0004${item.msgid}`),
  );
  return PO.parse(template)
    .items.filter((item) => !translated.has(`${item.msgctxt ?? ''}\u0004${item.msgid}`))
    .map((item) => `"${item.msgctxt ?? item.msgid}": missing, fuzzy or untranslated`);
}

// The pseudo-language's table, from English.
export function pseudoTable() {
  const ACCENTED = { a: 'á', e: 'é', i: 'í', o: 'ó', u: 'ú', y: 'ý', c: 'ç', n: 'ñ', A: 'Å', E: 'É', I: 'Í', O: 'Ó', U: 'Ú', C: 'Ç', N: 'Ñ', s: 'š', S: 'Š', z: 'ž', Z: 'Ž' };
  const pseudo = (text) => {
    // Placeholders stay as they are; only the words around them change.
    const accented = text
      .split(/(\{\w+\})/)
      .map((part, i) => (i % 2 === 1 ? part : part.replace(/[a-zA-Z]/g, (c) => ACCENTED[c] ?? c)))
      .join('');
    return `[${accented} ${'~'.repeat(Math.ceil(text.length / 3))}]`;
  };
  return Object.fromEntries(
    Object.entries(MESSAGES).map(([name, english]) => [
      name,
      typeof english === 'string' ? pseudo(english) : Object.fromEntries(Object.entries(english).map(([category, form]) => [category, pseudo(form)])),
    ]),
  );
}

// Every language's table (English aside: the page has it), and the
// problems of each catalogue, by tag.
export function tables(dir = PO_DIR) {
  const template = readFileSync(join(dir, 'towers.pot'), 'utf8');
  const result = { tables: { [PSEUDO]: pseudoTable() }, problems: {} };
  const wanted = new Set(Object.keys(LANGUAGES).filter((tag) => tag !== 'en'));
  for (const code of catalogues(dir)) {
    const tag = tagOf(code);
    const text = readFileSync(join(dir, `${code}.po`), 'utf8');
    const { table, problems } = compile(text, tag);
    problems.push(...lacking(text, template));
    if (!wanted.delete(tag)) problems.push(`${tag} is no language of the page's (site/language/messages.js)`);
    result.tables[tag] = table;
    if (problems.length > 0) result.problems[tag] = problems;
  }
  for (const tag of wanted) result.problems[tag] = ['po/LINGUAS names no catalogue for it'];
  return result;
}

// The template's part for the page: each message under its name.
export function pageTemplate() {
  const po = new PO();
  po.headers = { 'Content-Type': 'text/plain; charset=UTF-8', 'Content-Transfer-Encoding': '8bit' };
  for (const [name, english] of Object.entries(MESSAGES)) {
    const item = new PO.Item();
    item.msgctxt = name;
    item.references = ['web/site/language/messages.js'];
    if (typeof english === 'string') {
      item.msgid = english;
      item.msgstr = [''];
    } else {
      item.msgid = english.one;
      item.msgid_plural = english.other;
      item.msgstr = ['', ''];
    }
    po.items.push(item);
  }
  return po.toString();
}
