// The language the page speaks: its messages (messages.js in English, a
// table compiled from po/ for any other), its plural rules and its numbers,
// which are the board's digits in every language. And which language a
// visit gets: the address's ?lang=, else the one chosen here before, else
// the first of the browser's that the page has, else English.
import { LANGUAGES, MESSAGES } from './messages.js';

// Languages written right to left, by their first subtag.
const RIGHT_TO_LEFT = ['ar', 'fa', 'he', 'ur'];

export class Language {
  // `tag` is a language the page has; `table` its messages (any it lacks
  // are English's).
  constructor(tag = 'en', table = MESSAGES) {
    this.tag = tag;
    this.table = table;
    this.dir = RIGHT_TO_LEFT.includes(tag.split('-')[0]) ? 'rtl' : 'ltr';
    this.rules = new Intl.PluralRules(tag);
    this.decimals = null;
    // Japanese and Chinese put no space between sentences.
    this.gap = /^(ja|zh)\b/.test(tag) ? '' : ' ';
  }

  // The message `name` with its placeholders filled in. A count is written
  // as the board writes it, Latin digits without grouping, in every
  // language: what Intl.NumberFormat writes so, without its cost (its first
  // use takes a phone a noticeable moment). A message with forms takes the
  // one for its count.
  say(name, values = {}) {
    let message = this.table[name] ?? MESSAGES[name];
    if (typeof message !== 'string') {
      const forms = message;
      message = forms[this.rules.select(values.count ?? values.mine)] ?? forms.other;
    }
    return message.replace(/\{(\w+)\}/g, (whole, key) => (key in values ? String(values[key]) : whole));
  }

  // A number to one decimal place, in the board's digits and the
  // language's decimal sign.
  decimal(number) {
    this.decimals ??= new Intl.NumberFormat(this.tag, { numberingSystem: 'latn', minimumFractionDigits: 1, maximumFractionDigits: 1 });
    return this.decimals.format(number);
  }

  // Sentences, one after the other.
  sentences(list) {
    return list.filter(Boolean).join(this.gap);
  }
}

// The page's language for a tag the browser or the address gives: the
// language itself, or its first subtag's ('de-AT' is 'de'), or the one
// variant of it that the page has ('pt' and 'pt-PT' are 'pt-BR'); Chinese
// only in its simplified script. null for a tag the page has no table
// for, or no tag at all ('C', 'x', '').
export function matchLanguage(tag, tables) {
  let canonical;
  try {
    [canonical] = Intl.getCanonicalLocales(tag);
  } catch {
    return null;
  }
  if (!canonical) return null;
  const has = (candidate) => candidate === 'en' || Object.hasOwn(tables, candidate);
  if (has(canonical)) return canonical;
  const { language, script, region } = new Intl.Locale(canonical);
  if (language === 'zh') {
    const simplified = script === 'Hans' || (!script && !['TW', 'HK', 'MO'].includes(region));
    return simplified && has('zh-CN') ? 'zh-CN' : null;
  }
  if (has(language)) return language;
  const variants = Object.keys(tables).filter((candidate) => candidate.split('-')[0] === language);
  return variants.length === 1 ? variants[0] : null;
}

// Which language a visit speaks: `asked` (the address's ?lang=), `kept`
// (chosen here before), then `browser` (navigator.languages), in turn.
export function chooseLanguage({ asked = null, kept = null, browser = [] }, tables) {
  for (const tag of [asked, kept, ...browser]) {
    if (typeof tag !== 'string') continue;
    const match = matchLanguage(tag, tables);
    if (match) return match;
  }
  return 'en';
}

// The language `tag` with its table (English for one the tables lack).
export function languageOf(tag, tables) {
  return tag !== 'en' && Object.hasOwn(tables, tag) ? new Language(tag, tables[tag]) : new Language();
}

export { LANGUAGES };
