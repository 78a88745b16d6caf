// The build's joining of the site's modules (lib/bundle.mjs): what must
// fail it, and that it gives the same script from any working folder.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { bundle } from '../lib/bundle.mjs';
import { projectRoot } from '../lib/builds.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'towers-bundle-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

test('a name imported that no module exports, or declared twice in one, fails the join', () => {
  writeFileSync(join(scratch, 'shared.js'), 'export function shown() {}\n');
  const cases = [
    ['missing.js', "import { hidden } from './shared.js';\nhidden();\n", /No matching export in "[^"]*shared\.js" for import "hidden"/],
    ['twice.js', "import { shown } from './shared.js';\nfunction draw() {}\nfunction draw() { shown(); }\ndraw();\n", /The symbol "draw" has already been declared/],
  ];
  for (const [name, text, error] of cases) {
    writeFileSync(join(scratch, name), text);
    assert.throws(() => bundle(join(scratch, name)), error, name);
  }
  writeFileSync(join(scratch, 'fine.js'), "import { shown } from './shared.js';\nshown();\n");
  assert.doesNotThrow(() => bundle(join(scratch, 'fine.js')));
});

// esbuild takes its working folder once, as it loads: another folder needs
// another process.
test("the site's entries join to the same text from any working folder, naming no folder of the checkout", () => {
  const entries = ['page.js', 'worker.js', 'sw.js'];
  const here = entries.map((entry) => bundle(entry));
  const elsewhere = spawnSync(
    process.execPath,
    ['--input-type=module', '-e', `import { bundle } from ${JSON.stringify(import.meta.resolve('../lib/bundle.mjs'))};
       process.stdout.write(JSON.stringify(${JSON.stringify(entries)}.map((entry) => bundle(entry))));`],
    { cwd: scratch, encoding: 'utf8' },
  );
  assert.equal(elsewhere.status, 0, elsewhere.stderr);
  assert.deepEqual(JSON.parse(elsewhere.stdout), here);
  for (const [i, text] of here.entries()) assert.ok(!text.includes(projectRoot), `${entries[i]} names ${projectRoot}`);
});
