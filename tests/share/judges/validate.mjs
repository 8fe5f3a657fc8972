// Runs the Khronos glTF validator over GLB files (or the GLB inside kinor's
// HTML pages) and prints one JSON line per file: its path, the counts of
// errors, warnings, infos and hints, and the messages of the first two.
// Exit status 1 when any file has an error or a warning.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const validator = require('gltf-validator');

export function glbOf(path) {
  const bytes = readFileSync(path);
  if (!path.endsWith('.html')) return new Uint8Array(bytes);
  const page = bytes.toString('utf8');
  const match = page.match(/<script id="kinor-model" type="application\/octet-stream">([^<]*)<\/script>/);
  if (!match) throw new Error(`${path}: no model element in the page`);
  return new Uint8Array(Buffer.from(match[1], 'base64'));
}

let failed = false;
for (const path of process.argv.slice(2)) {
  const report = await validator.validateBytes(glbOf(path), {
    uri: path,
    maxIssues: 0,
    // A file of kinor's needs nothing outside itself.
    externalResourceFunction: (uri) => Promise.reject(new Error(`external resource ${uri}`)),
  });
  const issues = report.issues;
  const serious = issues.messages.filter((m) => m.severity <= 1);
  console.log(
    JSON.stringify({
      file: path,
      errors: issues.numErrors,
      warnings: issues.numWarnings,
      infos: issues.numInfos,
      hints: issues.numHints,
      messages: serious.slice(0, 20),
      info: report.info,
    }),
  );
  if (issues.numErrors > 0 || issues.numWarnings > 0) failed = true;
}
process.exit(failed ? 1 : 0);
