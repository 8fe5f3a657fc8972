// Bundles the player of the HTML exports into one script: node build.mjs OUT.
// The licence of every package it includes goes at the head of the script,
// so it stays in every page made from it.
import { build } from 'esbuild';
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: node build.mjs OUT.js');
  process.exit(2);
}
const result = await build({
  entryPoints: [join(here, 'viewer.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome100', 'firefox100', 'safari15'],
  legalComments: 'inline',
  write: false,
  absWorkingDir: here,
  logLevel: 'warning',
});
const three = JSON.parse(readFileSync(join(here, 'node_modules/three/package.json'), 'utf8'));
const licence = readFileSync(join(here, 'node_modules/three/LICENSE'), 'utf8');
// A comment may not close early: the licence texts hold no "*/".
const header =
  `/*! kinor viewer, with three.js ${three.version} (https://threejs.org).\n` +
  licence.replaceAll('*/', '* /') +
  '*/\n';
const text = header + result.outputFiles[0].text;
// "</script" would end the page's script element early.
if (/<\/script/i.test(text)) {
  console.error('the bundle holds "</script", which would end its page element');
  process.exit(1);
}
writeFileSync(out + '.part', text);
renameSync(out + '.part', out);
