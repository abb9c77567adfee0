// The demo's page in headless Chromium, measured: the page's size (plain and gzipped), the
// time from loading to the first frame, how far the frames keep from the 60 Hz schedule,
// and the tab's CPU while the game idles on the village and in a message.
// From the source tree, after the default and web presets are built:
//   node bench/web_figures.js [--seconds 20]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(__dirname, '..');
const h = require(path.join(root, 'tests', 'web', 'harness'));

const seconds = Number(process.argv[process.argv.indexOf('--seconds') + 1]) || 20;
const opts = {
  quill: path.join(root, 'build', 'tools', 'quill', 'quill'),
  game: path.join(root, 'build', 'game'),
  engine: path.join(root, 'build-web'),
};
const work = path.join(root, 'build-web', 'figures');
const site = path.join(work, 'site');

// The title message, New game in the title menu, the start script's two pages.
const kIntro =
    '#! seed 7\n#! mode 1\n5000 tap space\n7450 tap space\n12250 tap space\n17250 tap space\n';

function kb(bytes) {
  return (bytes / 1024).toFixed(0) + ' KB';
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

function sizes() {
  const rows = [];
  let plain = 0;
  let packed = 0;
  for (const name of ['index.html', 'page.js', 'brightquill.js', 'brightquill.wasm']) {
    const bytes = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    rows.push([name, kb(bytes.length), kb(gz)]);
    plain += bytes.length;
    packed += gz;
  }
  const pack = fs.statSync(path.join(site, 'game.pack')).size;
  const unpacked = zlib.gunzipSync(fs.readFileSync(path.join(site, 'game.pack'))).length;
  rows.push(['game.pack (the game folder)', kb(unpacked), kb(pack)]);
  rows.push(['all', kb(plain + unpacked), kb(packed + pack)]);
  return rows;
}

// Main-thread busy time of the tab over `ms`, as a share of that time.
async function tabCpu(page, ms) {
  const before = await page.metrics();
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, ms));
  const after = await page.metrics();
  return (after.TaskDuration - before.TaskDuration) / ((Date.now() - start) / 1000);
}

(async () => {
  const absent = h.missing(opts.engine);
  if (absent) throw new Error(absent);
  fs.mkdirSync(work, {recursive: true});
  h.makeSite(opts, site);
  fs.writeFileSync(path.join(site, 'intro.replay'), kIntro);
  const server = await h.serve(site);
  const browser = await h.launch();

  const firstFrames = [];
  for (let i = 0; i < 5; ++i) {
    const page = await h.openPage(browser, server.url + '?seed=7&mode=1');
    await h.waitFor(page, () => page.evaluate(() => Module.firstFrameAt !== undefined), 30000,
                    'the first frame');
    firstFrames.push(await page.evaluate(() => Module.firstFrameAt));
    await page.close();
  }

  // The title message waits for the space bar: the game idles in its key-waiting loop.
  const titlePage = await h.openPage(browser, server.url + '?seed=7&mode=1');
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const messageCpu = await tabCpu(titlePage, seconds * 1000);
  await titlePage.close();

  // On the village, the party at rest, the villagers about: a frame composed every retrace.
  const page = await h.openPage(browser, server.url + '?replay=intro.replay&fast&framelog');
  await new Promise((resolve) => setTimeout(resolve, 2000));
  await page.evaluate(() => { Module.frameLog.length = 0; });
  const villageCpu = await tabCpu(page, seconds * 1000);
  const log = await page.evaluate(() => Module.frameLog.slice());
  await page.close();
  await browser.close();
  await server.close();

  const woke = log.map(([due, back]) => Math.abs(back - due));
  const drawn = log.filter((entry) => entry[3]).map(([due, , shown]) => shown - due);
  console.log('| file | plain | gzipped |\n| --- | --- | --- |');
  for (const row of sizes()) console.log('| ' + row.join(' | ') + ' |');
  console.log('\nload to first frame: median ' + percentile(firstFrames, 0.5).toFixed(0) +
              ' ms, slowest ' + Math.max(...firstFrames).toFixed(0) + ' ms of 5 loads');
  console.log('retrace waits back from their schedule (' + woke.length + ' in ' + seconds +
              ' s): 50 % within ' + percentile(woke, 0.5).toFixed(2) + ' ms, 90 % ' +
              percentile(woke, 0.9).toFixed(2) + ' ms, 99 % ' +
              percentile(woke, 0.99).toFixed(2) + ' ms, worst ' +
              Math.max(...woke).toFixed(2) + ' ms');
  if (drawn.length) {
    console.log('drawn frames on the canvas after their retrace (' + drawn.length + '): 50 % ' +
                percentile(drawn, 0.5).toFixed(2) + ' ms, 99 % ' +
                percentile(drawn, 0.99).toFixed(2) + ' ms');
  }
  console.log('tab CPU (main thread busy): village ' + (villageCpu * 100).toFixed(1) +
              ' %, title message waiting ' + (messageCpu * 100).toFixed(1) + ' %');
})().catch((error) => {
  console.error(error.stack || error);
  process.exit(1);
});
