// Shrinks the page's JavaScript glue in place with terser: local names
// shortened, dead branches and blanks dropped. Names at the top level and
// every property stay as they are (index.html, the game's EM_JS code and the
// browser tests use them). About a sixth of the glue's gzip'd bytes.
//   node web/minify_js.js FILE.js
'use strict';

const fs = require('fs');
const { minify } = require('terser');

async function main() {
  const file = process.argv[2];
  const source = fs.readFileSync(file, 'utf8');
  const out = await minify(source, { ecma: 2017, compress: { passes: 2 }, mangle: true, toplevel: false });
  if (!out.code) throw new Error('terser gave no code');
  fs.writeFileSync(file + '.tmp', out.code);
  fs.renameSync(file + '.tmp', file);
}

main().catch((e) => {
  console.error(`baucua: cannot minify ${process.argv[2]} (${e.message}); install node-terser (tools/web/install-deps.sh)`);
  process.exit(1);
});
