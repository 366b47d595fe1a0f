// Stages the page beside the built game: node web/stage.mjs SOURCE_DIR BUILD_DIR
// Copies the shell, manifest and icons, writes the service worker with the list of every file
// and a version made from their contents (a new build replaces the cached one), and stores a
// gzip copy of each file beside it for the server to send to browsers that take gzip.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';

const [source, out] = process.argv.slice(2);
if (!source || !out) {
  console.error('usage: node web/stage.mjs SOURCE_DIR BUILD_DIR');
  process.exit(2);
}

copyFileSync(join(source, 'index.html'), join(out, 'index.html'));
copyFileSync(join(source, 'manifest.webmanifest'), join(out, 'manifest.webmanifest'));
mkdirSync(join(out, 'icons'), { recursive: true });
for (const icon of readdirSync(join(source, 'icons')).filter((f) => f.endsWith('.png')))
  copyFileSync(join(source, 'icons', icon), join(out, 'icons', icon));

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const files = filesUnder(out).filter((f) => !f.endsWith('.gz') && !f.endsWith('sw.js')).sort();
const hash = createHash('sha256');
for (const f of files) hash.update(relative(out, f)).update(readFileSync(f));
const version = hash.digest('hex').slice(0, 16);
const list = files.map((f) => './' + relative(out, f).split('\\').join('/'));
const worker = readFileSync(join(source, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace('@FILES@', JSON.stringify(list, null, 2));
writeFileSync(join(out, 'sw.js'), worker);

for (const f of [...files, join(out, 'sw.js')]) writeFileSync(f + '.gz', gzipSync(readFileSync(f), { level: 9 }));
console.log(`web: staged ${list.length} files, version ${version}`);
