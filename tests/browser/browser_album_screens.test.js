// Screenshots of every template set in every style on a desktop and a phone, written to the
// test output's screens folder, once the picture sits whole on its stage.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();
const screens = path.join(process.env.PICTAVO_TEST_OUTPUT_DIR || s.made.root, 'screens');
fs.mkdirSync(screens, { recursive: true });

// How far the shown picture, with the mount round it, reaches beyond the stage it sits on.
function beyondStage(frame) {
  return frame.$eval('#picture', (img) => {
    // A mount is the spread of the first shadow: "rgb(255, 255, 255) 0px 0px 0px 8px, …".
    const spread = /^rgba?\([^)]*\) (?:-?[\d.]+px ){3}(-?[\d.]+)px/.exec(getComputedStyle(img).boxShadow);
    const mount = spread ? Number(spread[1]) : 0;
    const p = img.getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    return Math.max(stage.left - p.left, p.right - stage.right, stage.top - p.top, p.bottom - stage.bottom) + mount;
  });
}

for (const album of s.albums('standard')) {
  describe(`${album.template}, ${album.style}`, () => {
    test('screenshots on a desktop and a phone', async () => {
      const shots = h.isWeb(album) ? [['album', 'index.htm#1']] : [['thumbs', 'index.htm'], ['picture', 'photo.htm#1']];
      const sizes = [['desktop', { viewport: { width: 1280, height: 800 } }],
        ['phone', h.PHONE]];
      for (const [size, options] of sizes) {
        for (const [what, entry] of shots) {
          const { context, page, errors } = await s.open(s.fileUrl(album, entry), options);
          const both = await h.parts(page, album);
          await h.settle(both.thumbs);
          if (both.picture !== both.thumbs) await h.settle(both.picture);
          if (what !== 'thumbs') {
            const beyond = await beyondStage(both.picture);
            assert.ok(beyond <= 0.5, `the picture and its mount reach ${beyond}px beyond the stage`);
          }
          const name = `album-${album.template}-${album.folder.split('-')[1]}-${what}-${size}.png`;
          await page.screenshot({ path: path.join(screens, name) });
          assert.deepEqual(errors, []);
          await context.close();
        }
      }
    });
  });
}
