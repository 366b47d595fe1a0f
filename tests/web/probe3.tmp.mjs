import { mkdtempSync } from 'node:fs';
import { launch, serve, openBusyShop, framesPerSecond } from './harness.mjs';
const server = await serve();
const browser = await launch();
const page = await openBusyShop(browser, server.url, mkdtempSync('/tmp/p3-'));
for (let round = 0; round < 2; ++round)
for (const [w, h] of [[720, 1280], [360, 640], [720, 1280], [180, 320]]) {
  await page.setViewportSize({ width: w, height: h });
  await page.waitForTimeout(1000);
  const c = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  console.log(w, h, c, (await framesPerSecond(page, 4000)).toFixed(1), 'fps');
}
await browser.close(); server.stop();
