import { launch } from './harness.mjs';
const browser = await launch();
const variants = [
  ['default', '{alpha:false,antialias:false,depth:true}', 720, 1280],
  ['desync', '{alpha:false,antialias:false,depth:true,desynchronized:true}', 720, 1280],
  ['alpha', '{alpha:true,antialias:false,depth:true}', 720, 1280],
  ['nodepth', '{alpha:false,antialias:false,depth:false}', 720, 1280],
  ['lowpower', '{alpha:false,antialias:false,depth:true,powerPreference:"low-power"}', 720, 1280],
  ['highperf', '{alpha:false,antialias:false,depth:true,powerPreference:"high-performance"}', 720, 1280],
  ['small', '{alpha:false,antialias:false,depth:true}', 360, 640],
  ['default', '{alpha:false,antialias:false,depth:true}', 720, 1280],
];
for (const [name, attrs, w, h] of variants) {
const ctx = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: 1 });
const page = await ctx.newPage();
await page.setContent(`<canvas id=c style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c=document.getElementById('c'); c.width=innerWidth; c.height=innerHeight;
const gl=c.getContext('webgl2',${attrs});
window.frames_=0; function f(){gl.clearColor(Math.random(),0.5,0.5,1);gl.clear(gl.COLOR_BUFFER_BIT|gl.DEPTH_BUFFER_BIT);frames_++;requestAnimationFrame(f);} f();
</script>`);
  await page.waitForTimeout(500);
  const fps = await page.evaluate(() => new Promise(r => { const s = frames_, t = performance.now(); setTimeout(() => r((frames_ - s) * 1000 / (performance.now() - t)), 3000); }));
  console.log(name, w, h, fps.toFixed(1), await page.evaluate(() => JSON.stringify(gl.getContextAttributes().desynchronized)));
  await ctx.close();
}
await browser.close();
