// The README's picture of the game on a phone: node tests/web/screenshot.mjs FILE [SECONDS]
// Serves build/web, opens it phone-sized in headless Chromium, lets the autoplay player play
// SECONDS of game time (default 40) so that the shop is busy, and saves the page as a PNG.
import { launch, openGame, phone, serve, waitForFrames } from './harness.mjs';

const [file, seconds = '40'] = process.argv.slice(2);
if (!file) {
  console.error('usage: node tests/web/screenshot.mjs FILE [SECONDS]');
  process.exit(2);
}
const server = await serve();
const browser = await launch();
try {
  const context = await browser.newContext(phone);
  const { page } = await openGame(context, server.url);
  await page.evaluate((s) => Module.sudsAutoplay(s), Number(seconds));
  const frame = (await page.evaluate(() => Module.sudsState())).frame;
  await waitForFrames(page, frame + 30);
  await page.screenshot({ path: file });
  console.log(`${file}: ${phone.viewport.width}x${phone.viewport.height} at ${phone.deviceScaleFactor}x`);
} finally {
  await browser.close();
  server.stop();
}
