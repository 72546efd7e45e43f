// Writes OUT, the page IN with its comments and blanks dropped: the inline
// script through terser (local names shortened; names at the top level and
// every property stay, since the glue, the game's EM_JS code and the browser
// tests use them), the style without comments or blanks around its
// punctuation, the markup without comments. About a third of the page's
// gzip'd bytes.
//   node web/minify_page.js IN OUT
'use strict';

const fs = require('fs');
const { minify } = require('terser');

function minifyStyle(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,])\s*/g, '$1')
    .replace(/:\s+/g, ':')
    .replace(/;}/g, '}')
    .trim();
}

async function main() {
  const [input, output] = process.argv.slice(2);
  let page = fs.readFileSync(input, 'utf8');
  const script = /<script>([\s\S]*?)<\/script>/g;
  const scripts = [];
  for (const m of page.matchAll(script)) {
    const out = await minify(m[1], { ecma: 2017, compress: { passes: 2 }, mangle: true, toplevel: false });
    if (!out.code) throw new Error('terser gave no code');
    scripts.push(out.code);
  }
  let n = 0;
  // The scripts are taken out first so that a `<!--` or a `/*` inside one is
  // not mistaken for the markup's or the style's.
  page = page.replace(script, () => '<script>\u0000</script>');
  page = page.replace(/<style>([\s\S]*?)<\/style>/g, (_, css) => `<style>${minifyStyle(css)}</style>`);
  page = page.replace(/<!--[\s\S]*?-->\n?/g, '');
  page = page.replace(/<script>\u0000<\/script>/g, () => `<script>${scripts[n++]}</script>`);
  fs.writeFileSync(output + '.tmp', page);
  fs.renameSync(output + '.tmp', output);
}

main().catch((e) => {
  console.error(`baucua: cannot minify ${process.argv[2]} (${e.message}); install node-terser (tools/web/install-deps.sh)`);
  process.exit(1);
});
