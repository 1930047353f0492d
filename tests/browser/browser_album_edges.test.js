// The albums at their edges: no picture, one, five hundred; a phone's touch screen; the
// keyboard, the contrast and what every page declares about itself.
'use strict';

const assert = require('node:assert/strict');
const { describe, test } = require('node:test');
const h = require('./browser_harness.js');

const s = h.session();
const albums = s.albums;
const fileUrl = s.fileUrl;
const open = s.open;
const entry = (album, hash = '') => fileUrl(album, h.pictureEntry(album) + hash);

const isShown = (frame, selector) => frame.$eval(selector, (e) => !e.hidden && e.getClientRects().length > 0);

describe('an album without pictures', () => {
  for (const album of albums('none')) {
    test(`${album.template}, ${album.style}: says so, and no key breaks it`, async () => {
      const { context, page, errors } = await open(fileUrl(album, 'index.htm'));
      const { thumbs, picture } = await h.parts(page, album);
      assert.equal(await thumbs.$$eval('#thumbs a.thumb', (links) => links.length), 0);
      assert.equal(await isShown(thumbs, '#empty'), true);
      assert.equal(await thumbs.textContent('#count'), '0 pictures');
      if (!h.isWeb(album)) await page.goto(fileUrl(album, 'photo.htm#3'));
      assert.equal(await isShown(picture, '#empty'), true);
      assert.equal(await picture.$eval('#picture', (img) => img.hidden), true);
      assert.deepEqual(await picture.$$eval('.step', (b) => b.map((button) => button.disabled)), [true, true]);
      for (const key of ['ArrowRight', 'ArrowLeft', 'End', 'Home']) await page.keyboard.press(key);
      assert.equal(await picture.textContent('#position'), '');
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('an album of one picture', () => {
  for (const album of albums('one')) {
    test(`${album.template}, ${album.style}: shows it, and neither way leads anywhere`, async () => {
      const { context, page, errors } = await open(fileUrl(album, 'index.htm'));
      const { thumbs, picture } = await h.parts(page, album);
      assert.deepEqual((await h.thumbnailWidths(thumbs)).map((w) => w > 0), [true]);
      assert.equal(await thumbs.textContent('#count'), '1 picture');
      await thumbs.click('#pic0');
      await h.expectPicture(picture, album, 0);
      assert.deepEqual(await picture.$$eval('.step', (b) => b.map((button) => button.disabled)), [true, true]);
      for (const key of ['ArrowRight', 'End', 'ArrowLeft']) {
        await page.keyboard.press(key);
        await h.expectPicture(picture, album, 0);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

// Waits until the thumbnail of picture i is marked as shown, then checks that it is in the
// frame's view with its ring, and, after a jump from afar, near the middle.
async function expectCurrentThumbInView(frame, i, middle) {
  await frame.waitForFunction((id) => {
    const current = document.querySelector('a.thumb[aria-current]');
    return current && current.id === id;
  }, `pic${i}`, h.WAITING);
  const place = await frame.$eval('a.thumb[aria-current]', (link) => {
    const box = link.getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, height: box.height, view: innerHeight };
  });
  assert.ok(place.top >= 3 && place.bottom <= place.view - 3, `thumbnail ${i} at ${JSON.stringify(place)}`);
  if (middle) {
    assert.ok(Math.abs((place.top + place.bottom) / 2 - place.view / 2) < place.height,
      `thumbnail ${i} is not near the middle: ${JSON.stringify(place)}`);
  }
}

describe('an album of 500 pictures', () => {
  for (const album of albums('many')) {
    test(`${album.template}, ${album.style}: every thumbnail is there and the far end works`, async () => {
      assert.equal(album.names.length, 500);
      const { context, page, errors } = await open(fileUrl(album, 'index.htm'));
      const { thumbs, picture } = await h.parts(page, album);
      assert.equal(await thumbs.$$eval('#thumbs a.thumb', (links) => links.length), 500);
      assert.equal(await thumbs.textContent('#count'), '500 pictures');
      const widths = await h.thumbnailWidths(thumbs);
      assert.equal(widths.filter((w) => w > 0).length, 500);
      await h.expectSharpTiles(thumbs, album.names);
      await thumbs.click('#pic499');
      await h.expectPicture(picture, album, 499);
      await page.goto(entry(album, '#250'));
      const again = await h.parts(page, album);
      await h.expectPicture(again.picture, album, 250);
      if (h.isWeb(album)) await expectCurrentThumbInView(again.thumbs, 250, true);
      await page.keyboard.press('ArrowRight');
      await h.expectPicture(again.picture, album, 251);
      if (h.isWeb(album)) await expectCurrentThumbInView(again.thumbs, 251, false);
      await page.keyboard.press('End');
      await h.expectPicture(again.picture, album, 499);
      if (h.isWeb(album)) await expectCurrentThumbInView(again.thumbs, 499, false);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

// A one-finger drag across the picture, through the browser's own touch input.
async function swipe(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  const steps = 6;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let s = 1; s <= steps; ++s) {
    const point = { x: from.x + ((to.x - from.x) * s) / steps, y: from.y + ((to.y - from.y) * s) / steps };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

describe('a phone', () => {
  for (const album of albums('standard').filter((a) => ['Web-album', 'Single page 4 cols'].includes(a.style))) {
    test(`${album.template}, ${album.style}: a sideways swipe steps, a downward one does not`, async () => {
      const { context, page, errors } = await open(entry(album, '#2'), h.PHONE);
      const { picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 2);
      const stage = h.isWeb(album) ? await (await picture.frameElement()).boundingBox() : { x: 0, y: 0 };
      const box = await picture.$eval('#stage', (e) => e.getBoundingClientRect().toJSON());
      const y = stage.y + box.y + box.height / 2;
      const left = stage.x + box.x + box.width * 0.15;
      const right = stage.x + box.x + box.width * 0.85;
      await swipe(page, { x: right, y }, { x: left, y });
      await h.expectPicture(picture, album, 3);
      await swipe(page, { x: left, y }, { x: right, y });
      await h.expectPicture(picture, album, 2);
      await swipe(page, { x: right, y: y - 120 }, { x: right - 30, y: y + 120 });
      await h.expectPicture(picture, album, 2);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

// The contrast ratio of each element's text against the first background behind it.
function contrasts(frame, selectors) {
  return frame.evaluate((list) => {
    const rgb = (text) => (text.match(/[\d.]+/g) || []).map(Number);
    const luminance = ([r, g, b]) => {
      const c = [r, g, b].map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    };
    const background = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const colour = rgb(getComputedStyle(e).backgroundColor);
        if (colour.length === 3 || colour[3] > 0.9) return colour.slice(0, 3);
      }
      return [255, 255, 255];
    };
    const result = {};
    for (const selector of list) {
      const element = document.querySelector(selector);
      if (!element || !element.textContent.trim()) continue;
      const [a, b] = [luminance(rgb(getComputedStyle(element).color)), luminance(background(element))];
      result[selector] = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    }
    return result;
  }, selectors);
}

async function assertContrast(frame, selectors) {
  const ratios = await contrasts(frame, selectors);
  assert.ok(Object.keys(ratios).length >= 2, `too few texts found: ${JSON.stringify(ratios)}`);
  for (const [selector, ratio] of Object.entries(ratios)) {
    assert.ok(ratio >= 4.5, `${selector} has a contrast of ${ratio.toFixed(2)}`);
  }
}

// Tabs through the page and notes, for each control reached, whether its focus is drawn.
async function tabThrough(page, frame, presses) {
  const seen = [];
  for (let i = 0; i < presses; ++i) {
    await page.keyboard.press('Tab');
    seen.push(await frame.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { id: e.id || e.tagName, ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    }));
  }
  return seen;
}

describe('keyboard, contrast and what the pages declare', () => {
  for (const album of albums('standard').filter((a) => a.style !== 'Single page 6 cols')) {
    test(`${album.template}, ${album.style}`, async () => {
      const { context, page, errors } = await open(entry(album, '#1'));
      const requests = [];
      page.on('request', (request) => requests.push(request.url()));
      await page.reload();
      const { thumbs, picture } = await h.parts(page, album);
      await h.expectPicture(picture, album, 1);

      for (const frame of new Set([page, thumbs, picture])) {
        const facts = await frame.evaluate(() => ({
          doctype: document.doctype && document.doctype.name, charset: document.characterSet,
          lang: document.documentElement.lang, viewport: !!document.querySelector('meta[name=viewport]'),
          title: document.title,
          repeatedIds: [...document.querySelectorAll('[id]')].map((e) => e.id)
            .filter((id, i, ids) => ids.indexOf(id) !== i) }));
        assert.deepEqual({ ...facts, title: facts.title.length > 0 },
          { doctype: 'html', charset: 'UTF-8', lang: 'en', viewport: true, title: true, repeatedIds: [] });
      }
      const outside = requests.filter((url) => !url.startsWith('file://') && !url.startsWith('data:'));
      assert.deepEqual(outside, []);

      await assertContrast(picture, ['#caption', '#position', '.bar h1', '.bar .info']);
      if (!h.isWeb(album)) {
        const reached = await tabThrough(page, picture, 6);
        assert.deepEqual(reached.map((r) => r.id), ['back', 'slideshow', 'fullscreen', 'download', 'prev', 'next']);
        assert.ok(reached.every((r) => r.ring), JSON.stringify(reached));
        await page.keyboard.press('Enter');
        await h.expectPicture(picture, album, 2);
        await page.goto(fileUrl(album, 'index.htm'));
      } else {
        await picture.focus('#prev');
        const reached = await tabThrough(page, picture, 1);
        assert.deepEqual(reached, [{ id: 'next', ring: true }]);
        await thumbs.focus('#pic0');
      }
      await assertContrast(h.isWeb(album) ? thumbs : page, ['.album-head h1', '.album-head .info', '#count', '.album-foot']);
      const link = await tabThrough(page, h.isWeb(album) ? thumbs : page, 1);
      assert.equal(link[0].ring, true, 'a thumbnail shows no focus ring');
      assert.match(link[0].id, /^pic\d+$/);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
