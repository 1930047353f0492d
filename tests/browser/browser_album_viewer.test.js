// The viewer's tools: what a photograph tells of itself, the download link, full screen, zoom,
// a picture that is missing and an album made before the facts file.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();
const albums = s.albums('standard').filter((a) => ['Web-album', 'Single page 4 cols'].includes(a.style));
// The one photograph of the albums that carries a caption, a date and a camera.
const told = (album) => album.names.findIndex((name) => name.startsWith('Evening glow'));

for (const album of albums) {
  describe(`${album.template}, ${album.style}`, () => {
    test('a photograph shows its caption, date and camera, never enlarged, and its largest copy to download', async () => {
      const i = told(album);
      const { context, page, errors } = await s.open(s.fileUrl(album, `${h.pictureEntry(album)}#${i}`));
      const { picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, i);
      await picture.waitForFunction(() => document.getElementById('facts').textContent.includes('Canon'), null, h.WAITING);
      const facts = await picture.textContent('#facts');
      assert.match(facts, /^Low sun over the bay, "golden" <hour>/);
      assert.match(facts, /2024.*Canon EOS R6$/);
      const download = await picture.$eval('#download', (a) =>
        ({ file: decodeURIComponent(a.href.split('/').pop()), name: a.getAttribute('download') }));
      assert.deepEqual(download, { file: 'org_' + album.names[i], name: album.names[i] });
      const scale = await picture.$eval('#picture', (img) => img.getBoundingClientRect().width / img.naturalWidth);
      assert.ok(scale <= 1.001, `the picture is drawn at ${scale} of its pixels`);
      // The album's own text is the page's, shown once above the stage, never among what a picture tells.
      const albumTexts = () => picture.$$eval('.info', (ps) => ps.map((p) => ({
        text: p.textContent, withPicture: !!p.closest('.caption'),
        above: p.getBoundingClientRect().bottom <= document.getElementById('stage').getBoundingClientRect().top })));
      const once = h.isWeb(album) ? [] // the thumbnails frame shows it
        : [{ text: 'Pictures from our walks along the river & over the hills.\nSeptember, with friends.',
          withPicture: false, above: true }];
      assert.deepEqual(await albumTexts(), once);
      // A picture that tells nothing has no line for it.
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(picture, album, i + 1);
      assert.equal(await picture.$eval('#facts', (p) => p.hidden), true);
      assert.deepEqual(await albumTexts(), once);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('F and the button go full screen and back; a double tap zooms to the pixels and Escape leaves', async () => {
      const { context, page, errors } = await s.open(s.fileUrl(album, `${h.pictureEntry(album)}#1`), h.PHONE);
      const { picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 1);
      const fullscreen = () => picture.evaluate(() => document.fullscreenElement !== null);
      await picture.click('#fullscreen');
      await picture.waitForFunction(() => document.fullscreenElement !== null, null, h.WAITING);
      await page.keyboard.press('f');
      await picture.waitForFunction(() => document.fullscreenElement === null, null, h.WAITING);
      assert.equal(await fullscreen(), false);

      const zoom = () => picture.$eval('#picture', (img) => {
        const box = img.getBoundingClientRect();
        return { scale: Number((/scale\(([\d.]+)\)/.exec(img.style.transform) || [0, 1])[1]),
          most: img.naturalWidth / img.offsetWidth, x: box.x + box.width / 2, y: box.y + box.height / 2 };
      });
      const before = await zoom();
      assert.ok(before.most > 1.05, `the phone draws the picture at ${1 / before.most} of its pixels`);
      const offset = h.isWeb(album) ? await (await picture.frameElement()).boundingBox() : { x: 0, y: 0 };
      await page.touchscreen.tap(offset.x + before.x, offset.y + before.y);
      await page.touchscreen.tap(offset.x + before.x, offset.y + before.y);
      await picture.waitForFunction(() => document.getElementById('stage').classList.contains('zoomed'), null, h.WAITING);
      const zoomed = await zoom();
      assert.ok(Math.abs(zoomed.scale - before.most) < 0.01, JSON.stringify(zoomed));
      await page.keyboard.press('Escape');
      assert.equal((await zoom()).scale, 1);
      await h.expectPicture(picture, album, 1);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test('a missing picture shows its name in its place; without the facts file the album still works', async () => {
      const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'pictavo-album-'));
      try {
        fs.cpSync(path.join(s.made.root, 'albums', album.folder), copy, { recursive: true });
        fs.rmSync(path.join(copy, 'org_' + album.names[2]));
        fs.rmSync(path.join(copy, 'photos-info.js'));
        const { context, page, errors } = await s.open('file://' + path.join(copy, `${h.pictureEntry(album)}#2`));
        const { thumbs, picture } = await h.parts(page, album);
        await picture.waitForFunction(() => document.querySelector('.missing:not([hidden])'), null, h.WAITING);
        assert.match(await picture.textContent('.missing'), new RegExp('^' + h.label(album.names[2]).replace(/[()?+.]/g, '\\$&')));
        assert.equal(await picture.$eval('#picture', (img) => img.hidden), true);
        await page.keyboard.press('ArrowRight');
        await h.expectPicture(picture, album, 3);
        assert.equal(await picture.$eval('.missing', (p) => p.hidden), true);
        assert.ok((await h.thumbnailWidths(thumbs)).every((w) => w > 0));
        // Only the files taken away are reported, and no script fails.
        assert.deepEqual(errors.filter((e) => !/ERR_FILE_NOT_FOUND/.test(e)), []);
        await context.close();
      } finally {
        fs.rmSync(copy, { recursive: true, force: true });
      }
    });
  });
}

describe('large copies', () => {
  for (const album of s.albums('big')) {
    test(`${album.template}, ${album.style}: a sharp screen gets the large copy, at 0.9 image pixels a screen pixel or more`, async () => {
      for (const deviceScaleFactor of [1, 2]) {
        const { context, page, errors } = await s.open(s.fileUrl(album, `${h.pictureEntry(album)}#1`),
          { viewport: { width: 1280, height: 800 }, deviceScaleFactor });
        const { picture } = await h.parts(page, album);
        await h.expectPicture(picture, album, 1, 'large_');
        const drawn = await picture.$eval('#picture', (img) =>
          img.naturalWidth / (img.getBoundingClientRect().width * devicePixelRatio));
        assert.ok(drawn >= 0.9, `${drawn} image pixels a screen pixel at ${deviceScaleFactor}x`);
        if (deviceScaleFactor === 1) assert.ok(drawn >= 0.999, `enlarged on a 1x screen: ${drawn}`);
        assert.match(await picture.$eval('#download', (a) => decodeURIComponent(a.href)), /large_Big 2\.jpg$/);
        assert.deepEqual(errors, []);
        await context.close();
      }
    });
  }
});
