// web/lib/site.json against the sources: each file it lists comes from
// web/site/ or is written by web/assemble.mjs, none twice, and the offline
// copy keeps only files the build writes. (The build itself fails when
// what it writes differs from the list, and CI compares the release's site
// ZIP with it.)
import { existsSync, readFileSync } from 'node:fs';

const { files, kept } = JSON.parse(readFileSync('web/lib/site.json', 'utf8'));
const assembler = readFileSync('web/assemble.mjs', 'utf8');
const wrong = [];
if (new Set(files).size !== files.length) wrong.push('a file is listed twice');
for (const name of kept) if (!files.includes(name)) wrong.push(`${name} is kept offline but not built`);
for (const name of files) {
  if (!existsSync(`web/site/${name}`) && !assembler.includes(`'${name}'`)) wrong.push(`${name} is neither in web/site/ nor written by web/assemble.mjs`);
}
if (wrong.length > 0) {
  console.error(wrong.join('\n'));
  process.exit(1);
}
console.log(`web/lib/site.json: ${files.length} files, each from web/site/ or the assembler; ${kept.length} kept offline, all built`);
