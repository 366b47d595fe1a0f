import { launch } from './harness.mjs';
const browser = await launch();
const page = await (await browser.newContext()).newPage();
await page.goto('chrome://gpu');
await page.waitForTimeout(3000);
const txt = await page.evaluate(() => { const root = document.querySelector('info-view')?.shadowRoot || document; return root.textContent || document.body.innerText; });
console.log(txt.slice(0, 6000));
await browser.close();
