// Opens one of kinor's HTML pages in headless Chromium with the network
// off and prints a JSON report: the requests the page tried beyond itself,
// its console errors, the modes it lists, and for each mode asked for the
// canvas at the times asked for (fractions of the mode's period): how many
// pixels differ from the background and from the first picture. With
// --crest, the angle about the z axis of the vertex displaced most from
// its rest position (in the xy plane) at each time, read from the morph
// weights the player set. With --interact, what the user's controls do:
// the pixels that change after a drag with the mouse, after Reset view,
// after a wheel turn, and at half a swing after the amplitude slider is
// doubled. Pictures go to OUT_DIR when given.
//   node page_check.mjs PAGE.html [--mode I] [--times 0,0.5,1] [--crest] [--interact] [--out DIR]
import { writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const page_path = resolve(args[0]);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const mode = Number(option('--mode', '0'));
const times = option('--times', '0,0.5,1').split(',').map(Number);
const crest = args.includes('--crest');
const interact = args.includes('--interact');
const out = option('--out', null);

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const launch_args = [
  '--headless=new',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  // No way out: every host name fails and any proxy use goes nowhere.
  '--host-resolver-rules=MAP * ~NOTFOUND',
  '--proxy-server=127.0.0.1:9',
  '--no-first-run',
  '--window-size=900,650',
];
// Chromium's sandbox refuses to run as root.
if (typeof process.getuid === 'function' && process.getuid() === 0) launch_args.push('--no-sandbox');

// The canvas's pixels kept under `name` in the page, and how many differ
// from those kept under `against`.
async function grab(page, name, against) {
  return page.evaluate(
    (key, other) => {
      const canvas = document.querySelector('#kinor-view canvas');
      window.kinorViewer.showTime(window.__time || 0);
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d');
      context.drawImage(canvas, 0, 0);
      const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
      window.__kept = window.__kept || {};
      window.__kept[key] = pixels;
      const reference = window.__kept[other];
      if (!reference || reference.length !== pixels.length) return -1;
      let changed = 0;
      for (let i = 0; i < pixels.length; i += 4)
        if (
          Math.abs(pixels[i] - reference[i]) +
            Math.abs(pixels[i + 1] - reference[i + 1]) +
            Math.abs(pixels[i + 2] - reference[i + 2]) >
          48
        )
          changed++;
      return changed;
    },
    name,
    against,
  );
}

async function interaction(page, period) {
  const box = await (await page.$('#kinor-view canvas')).boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  const result = {};
  await page.evaluate(() => {
    window.__time = 0;
  });
  await grab(page, 'home', null);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 60, y + 30, { steps: 6 });
  await page.mouse.up();
  result.after_drag = await grab(page, 'dragged', 'home');
  await page.click('#kinor-reset');
  result.after_reset = await grab(page, 'reset', 'home');
  await page.mouse.move(x, y);
  await page.mouse.wheel({ deltaY: -400 });
  result.after_wheel = await grab(page, 'zoomed', 'home');
  await page.click('#kinor-reset');
  await page.evaluate((t) => {
    window.__time = t;
  }, period / 2);
  await grab(page, 'half', null);
  await page.evaluate(() => {
    const slider = document.getElementById('kinor-amplitude');
    slider.value = '1';
    slider.dispatchEvent(new Event('input'));
  });
  result.after_amplitude = await grab(page, 'half_doubled', 'half');
  result.amplitude_label = await page.evaluate(
    () => document.getElementById('kinor-amplitude-value').textContent,
  );
  return result;
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: launch_args,
  defaultViewport: { width: 900, height: 650 },
});
const report = { page: page_path, requests: [], console_errors: [], modes: [], pictures: [] };
try {
  const page = await browser.newPage();
  await page.setOfflineMode(true);
  await page.setRequestInterception(true);
  const own = pathToFileURL(page_path).href;
  page.on('request', (request) => {
    const url = request.url();
    if (url !== own && !url.startsWith('data:') && !url.startsWith('blob:')) {
      report.requests.push(url);
      request.abort();
    } else {
      request.continue();
    }
  });
  page.on('console', (message) => {
    if (message.type() === 'error') report.console_errors.push(message.text());
  });
  page.on('pageerror', (error) => report.console_errors.push(String(error)));
  await page.goto(own, { waitUntil: 'load' });
  await page.waitForFunction('window.kinorViewer && (window.kinorViewer.ready || window.kinorViewer.error)', {
    timeout: 60000,
  });
  report.error = await page.evaluate(() => window.kinorViewer.error);
  report.modes = await page.evaluate(() => window.kinorViewer.modes);
  if (!report.error && report.modes.length > mode) {
    await page.evaluate((m) => window.kinorViewer.selectMode(m), mode);
    const period = report.modes[mode].period;
    let first = null;
    for (const fraction of times) {
      const picture = await page.evaluate(
        (t, first_pixels, with_crest) => {
          window.kinorViewer.showTime(t);
          const canvas = document.querySelector('#kinor-view canvas');
          const copy = document.createElement('canvas');
          copy.width = canvas.width;
          copy.height = canvas.height;
          const context = copy.getContext('2d');
          context.drawImage(canvas, 0, 0);
          const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
          const background = [pixels[0], pixels[1], pixels[2]];
          let structure = 0;
          let changed = 0;
          const far = (a, b) =>
            Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) > 48;
          for (let i = 0; i < pixels.length; i += 4) {
            const p = [pixels[i], pixels[i + 1], pixels[i + 2]];
            if (far(p, background)) structure++;
            if (first_pixels && far(p, [first_pixels[i], first_pixels[i + 1], first_pixels[i + 2]]))
              changed++;
          }
          const result = { structure, changed, width: copy.width, height: copy.height };
          if (!first_pixels) result.pixels = Array.from(pixels);
          if (with_crest) {
            // The vertex moved furthest from its rest place in the xy plane,
            // with the weights the player set (displacements add to rest).
            const mesh = window.kinorViewer.meshes[0];
            const rest = mesh.geometry.attributes.position;
            const targets = mesh.geometry.morphAttributes.position;
            const weights = mesh.morphTargetInfluences;
            let best = -1;
            let angle = null;
            for (let v = 0; v < rest.count; v++) {
              let dx = 0;
              let dy = 0;
              for (let k = 0; k < targets.length; k++) {
                dx += weights[k] * targets[k].getX(v);
                dy += weights[k] * targets[k].getY(v);
              }
              const x = rest.getX(v);
              const y = rest.getY(v);
              const r = Math.hypot(x, y);
              const outward = r > 0 ? (dx * x + dy * y) / r : 0;
              if (outward > best) {
                best = outward;
                angle = (Math.atan2(y, x) * 180) / Math.PI;
              }
            }
            result.crest = angle;
          }
          return result;
        },
        fraction * period,
        first ? first.pixels : null,
        crest,
      );
      if (!first) first = picture;
      const entry = { fraction, structure: picture.structure, changed: first === picture ? 0 : picture.changed };
      if (crest) entry.crest_degrees = picture.crest;
      report.pictures.push(entry);
      if (out) {
        const element = await page.$('#kinor-view');
        writeFileSync(`${out}/mode${mode}_t${fraction}.png`, await element.screenshot());
      }
    }
    if (interact) report.interaction = await interaction(page, period);
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify(report));
