// The album read by the accessibility checker axe-core: no violation of any impact, in every
// style of every set, with the page and its frames checked as one.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();
const axe = path.join(__dirname, '..', '..', 'node_modules', 'axe-core', 'axe.min.js');

// Violations on the page as it stands, frames included: axe runs in each frame and reports to the top.
async function violations(page) {
  for (const frame of page.frames()) await frame.addScriptTag({ path: axe });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

describe('axe-core', () => {
  for (const album of s.made.albums.filter((a) => ['standard', 'none'].includes(a.pictures))) {
    test(`${album.template}, ${album.style}, ${album.pictures}`, async () => {
      const pages = h.isWeb(album) ? ['index.htm#1'] : ['index.htm', 'photo.htm#1'];
      for (const entry of pages) {
        const { context, page, errors } = await s.open(s.httpUrl(album, entry));
        const { thumbs, picture } = await h.parts(page, album);
        await h.settle(thumbs);
        if (album.pictures !== 'none' && (h.isWeb(album) || entry.startsWith('photo'))) await h.expectPicture(picture, album, 1);
        assert.deepEqual(await violations(page), [], entry);
        assert.deepEqual(errors, []);
        await context.close();
      }
    });
  }
});
