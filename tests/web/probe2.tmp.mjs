import { mkdtempSync } from 'node:fs';
import { launch, serve, openBusyShop, framesPerSecond } from './harness.mjs';
const server = await serve();
const browser = await launch();
const origNewContext = browser.newContext.bind(browser);
browser.newContext = async (o) => { const c = await origNewContext(o); await c.addInitScript(() => {
  window.__calls = {};
  const P = WebGL2RenderingContext.prototype;
  for (const k of Object.getOwnPropertyNames(P)) {
    let d; try { d = Object.getOwnPropertyDescriptor(P, k); } catch { continue; }
    if (!d || typeof d.value !== 'function') continue;
    const f = d.value;
    P[k] = function (...a) { window.__calls[k] = (window.__calls[k] || 0) + 1; return f.apply(this, a); };
  }
}); return c; };
const page = await openBusyShop(browser, server.url, mkdtempSync('/tmp/p2-'));
console.log(await page.evaluate(() => JSON.stringify(Module.ctx.getContextAttributes())));
console.log(await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]));
await page.evaluate(() => { window.__calls = {}; window.__f0 = Module.sudsState().frame; });
await page.waitForTimeout(3000);
const r = await page.evaluate(() => ({ calls: window.__calls, frames: Module.sudsState().frame - window.__f0 }));
console.log('frames', r.frames);
for (const [k, v] of Object.entries(r.calls).sort((a, b) => b[1] - a[1])) console.log((v / r.frames).toFixed(1), k);
await browser.close(); server.stop();
