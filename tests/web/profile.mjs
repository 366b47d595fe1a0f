// Where the browser's time goes at the busiest shop: node tests/web/profile.mjs [SECONDS] [TRACE.json]
// Opens the busiest shop as the browser tests measure it (720x1280, pixel ratio 1), then over
// SECONDS (default 5) prints the frame rate, the CPU time of every Chromium thread (from /proc,
// so SwiftShader's own worker threads count too) and, from a Chromium trace, the main thread's
// and the GPU process's busiest tasks. With TRACE.json the trace is kept for chrome://tracing.
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { framesPerSecond, launch, openBusyShop, serve } from './harness.mjs';

const [seconds = '5', traceFile] = process.argv.slice(2);
const spanMs = Number(seconds) * 1000;
const ticksPerSecond = 100;  // USER_HZ, as /proc counts

// [SECTION] CPU time per thread, from /proc
function processTree(root) {
  const children = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(pid));
    } catch { /* gone meanwhile */ }
  }
  const all = [];
  const walk = (pid) => { all.push(pid); (children.get(pid) || []).forEach(walk); };
  walk(root);
  return all;
}

function processKind(pid) {
  try {
    // Chromium rewrites its children's command lines as one string, spaces between the words.
    const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    const type = args.find((a) => a.startsWith('--type='));
    const sub = args.find((a) => a.startsWith('--utility-sub-type='));
    if (type) return type.slice(7) + (sub ? ':' + sub.slice(19).replace(/^.*\./, '') : '');
    return args[0].includes('chrom') ? 'browser' : args.slice(0, 2).join(' ').replace(/^.*\//, '');
  } catch {
    return '?';
  }
}

// Ticks of CPU per "process kind / thread name" (threads of one name summed).
function cpuTicks(root) {
  const ticks = new Map();
  for (const pid of processTree(root)) {
    const kind = processKind(pid);
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+$/, 'N');
        const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${kind} / ${name}`;
        ticks.set(key, (ticks.get(key) || 0) + Number(f[11]) + Number(f[12]));
      } catch { /* gone meanwhile */ }
    }
  }
  return ticks;
}

// [SECTION] The trace: per thread, the time in top-level tasks and the names that took most
function summariseTrace(events, wallMs) {
  const threads = new Map();
  for (const e of events)
    if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const busy = new Map();
  const names = new Map();
  for (const e of events) {
    if (e.ph !== 'X' || !e.dur) continue;
    const thread = threads.get(`${e.pid}:${e.tid}`) || `${e.pid}:${e.tid}`;
    if (e.cat.includes('toplevel')) busy.set(thread, (busy.get(thread) || 0) + e.dur);
    else {
      const key = `${thread} / ${e.name}`;
      names.set(key, (names.get(key) || 0) + e.dur);
    }
  }
  console.log(`\nbusy in top-level tasks (ms per second):`);
  for (const [thread, us] of [...busy].sort((a, b) => b[1] - a[1]).slice(0, 8))
    console.log(`  ${(us / wallMs).toFixed(0).padStart(5)}  ${thread}`);
  console.log(`slices by name (ms per second, nested slices counted in their parents too):`);
  for (const [key, us] of [...names].sort((a, b) => b[1] - a[1]).slice(0, 25))
    console.log(`  ${(us / wallMs).toFixed(1).padStart(7)}  ${key}`);
}

const scratch = mkdtempSync(join(tmpdir(), 'suds-web-profile-'));
const server = await serve();
const browser = await launch();
try {
  const page = await openBusyShop(browser, server.url, scratch);
  const root = process.pid;  // Chromium runs as this script's child

  const before = cpuTicks(root);
  const t0 = Date.now();
  const fps = await framesPerSecond(page, spanMs);
  const wallS = (Date.now() - t0) / 1000;
  const after = cpuTicks(root);
  console.log(`${fps.toFixed(1)} frames per second at 720x1280`);
  console.log(`CPU per thread (ms per second of wall time, load ${readFileSync('/proc/loadavg', 'utf8').split(' ')[0]}):`);
  const used = [...after].map(([k, t]) => [k, (t - (before.get(k) || 0)) * 1000 / ticksPerSecond / wallS]);
  for (const [key, ms] of used.filter(([, ms]) => ms >= 5).sort((a, b) => b[1] - a[1]))
    console.log(`  ${ms.toFixed(0).padStart(5)}  ${key}`);

  await browser.startTracing(page, {
    categories: ['toplevel', 'gpu', 'gpu.service', 'viz', 'cc', 'blink', 'v8', 'devtools.timeline',
      'disabled-by-default-devtools.timeline', 'benchmark'],
  });
  const traceStart = Date.now();
  await page.waitForTimeout(spanMs);
  const trace = await browser.stopTracing();
  const traceMs = Date.now() - traceStart;
  if (traceFile) writeFileSync(traceFile, trace);
  summariseTrace(JSON.parse(String(trace)).traceEvents, traceMs);
} finally {
  await browser.close();
  server.stop();
  rmSync(scratch, { recursive: true, force: true });
}
