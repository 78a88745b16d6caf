// Checks every catalogue of po/ against English: each message there,
// translated, with English's placeholders and forms for every plural
// category of its language. Says what is wrong and fails, or says nothing.
// Usage: node lib/check-po.mjs [LANGUAGE...]
import { tables } from './po.mjs';

const only = process.argv.slice(2);
const { problems } = tables();
let failed = false;
for (const [tag, list] of Object.entries(problems)) {
  if (only.length > 0 && !only.includes(tag)) continue;
  failed = true;
  for (const problem of list) console.error(`po: ${tag}: ${problem}`);
}
process.exit(failed ? 1 : 0);
