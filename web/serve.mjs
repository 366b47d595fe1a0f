// Serves a built page: node web/serve.mjs DIR [PORT] [HOST]
// Correct MIME types (the browser compiles .wasm while it streams only as application/wasm), the
// gzip copies web/stage.mjs made for browsers that take gzip, and nothing outside DIR. PORT 0
// picks a free port; the first line printed is always "serving http://HOST:PORT/".
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || 'build/web');
const port = Number(process.argv[3] ?? 8080);
const host = process.argv[4] || '0.0.0.0';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

const server = createServer((req, res) => {
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(join(root, normalize(path)));
  if (file !== root && !file.startsWith(root + sep)) {
    res.writeHead(403).end();
    return;
  }
  if (!existsSync(file) || !statSync(file).isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const headers = {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    // Always ask: the service worker keeps the offline copy, the server the current one.
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
  };
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(file + '.gz');
  if (gzip) headers['Content-Encoding'] = 'gzip';
  const body = readFileSync(gzip ? file + '.gz' : file);
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});

server.listen(port, host, () => {
  const actual = server.address().port;
  console.log(`serving http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${actual}/`);
  if (host === '0.0.0.0') {
    // The addresses a phone on the same network can open.
    for (const nets of Object.values(networkInterfaces()))
      for (const net of nets || [])
        if (net.family === 'IPv4' && !net.internal) console.log(`on your network: http://${net.address}:${actual}/`);
  }
});
