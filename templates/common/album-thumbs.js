// The thumbnail page: names for every thumbnail, the grid's column count from the table,
// one sharp file per tile, and, in the web album, the link with the picture beside it.
(function () {
  'use strict';

  var P = window.AlbumPictures;
  var grid = document.getElementById('thumbs');
  if (!grid) return;
  var framed = window.parent !== window;
  var table = grid.querySelector('table');
  var links = Array.prototype.slice.call(grid.querySelectorAll('a.thumb'));
  var SHARP_ENOUGH = 1.15;

  function indexOf(link) {
    return P.fromHash('#' + link.id);
  }

  function linkAt(i) {
    return document.getElementById('pic' + i);
  }

  // The table only carries the cells: the grid lays them out, as many columns as the table has.
  if (table) {
    table.setAttribute('role', 'presentation');
    var spacer = table.querySelector('td[colspan]');
    var firstRow = table.querySelector('tr');
    var cols = spacer ? Number(spacer.getAttribute('colspan')) : firstRow ? firstRow.cells.length : 0;
    if (cols > 0) grid.style.setProperty('--cols', String(cols));
  }

  // Beside the picture page, whose landmarks are of the same kinds, each says what it holds.
  grid.setAttribute('aria-label', 'Thumbnails');
  var foot = document.querySelector('.album-foot');
  if (foot) foot.setAttribute('aria-label', 'About the album');

  var count = document.getElementById('count');
  if (count) count.textContent = P.count === 1 ? '1 picture' : P.count + ' pictures';
  var empty = document.getElementById('empty');
  if (empty) empty.hidden = links.length > 0;

  // How much a picture of this size ([width, height]) is enlarged to cover the tile it is drawn in.
  function enlargement(size, box) {
    return Math.max(box.width / size[0], box.height / size[1]) * (window.devicePixelRatio || 1);
  }

  // A thumbnail made to the exact tile size squeezes a picture of another shape.
  function sameShape(a, b) {
    return Math.abs(a[0] / a[1] - b[0] / b[1]) <= 0.02 * (b[0] / b[1]);
  }

  // The one file a tile loads: its thumbnail when that is the picture undistorted and sharp
  // enough here, otherwise the display copy (unless the thumbnail covers the tile better: the
  // copy of a very tall, very wide or small picture can be narrower or lower than the tile).
  function fileFor(img, i) {
    var thumb = img.getAttribute('data-thumb');
    var facts = i >= 0 ? P.facts(i) : {};
    if (!facts.display) return thumb;
    if (!facts.thumb) return P.url(i);
    var box = img.getBoundingClientRect();
    var own = enlargement(facts.thumb, box);
    if (sameShape(facts.thumb, facts.display) &&
      (own <= SHARP_ENOUGH || own <= enlargement(facts.display, box))) return thumb;
    return P.url(i);
  }

  // Tiles load once within a screen of the view; in the web album only after the picture
  // beside them has been shown, so that it comes first.
  var pending = [];
  function loadTile(img, file) {
    if (!img.hasAttribute('data-thumb')) return;  // already loading what the page names
    img.src = file;
    img.removeAttribute('data-thumb');
  }
  function startTiles() {
    if (!window.IntersectionObserver) {
      pending.forEach(function (tile) { loadTile(tile.img, fileFor(tile.img, tile.i)); });
      return;
    }
    var near = new IntersectionObserver(function (entries) {
      entries.forEach(function (entry) {
        if (!entry.isIntersecting) return;
        near.unobserve(entry.target);
        var i = indexOf(entry.target.parentNode);
        loadTile(entry.target, fileFor(entry.target, i));
      });
    }, { rootMargin: '100% 0px' });
    pending.forEach(function (tile) { near.observe(tile.img); });
  }
  links.forEach(function (link) {
    var i = indexOf(link);
    var img = link.querySelector('img');
    if (!img) return;
    if (i < 0 || i >= P.count) {
      loadTile(img, fileFor(img, -1));
      return;
    }
    var label = P.label(i);
    img.alt = label;
    var name = document.createElement('span');
    name.className = 'name';
    name.textContent = label;
    // The picture's text alternative already names the link.
    name.setAttribute('aria-hidden', 'true');
    link.appendChild(name);
    pending.push({ img: img, i: i });
    if (!framed) link.removeAttribute('target');
  });

  // The tiles start once the facts are in (or known to be missing) and, framed, the picture shown.
  var waitsFor = framed ? 2 : 1;
  function ready() {
    if (--waitsFor === 0) startTiles();
  }
  P.whenFacts(ready);

  function markCurrent(i) {
    var old = grid.querySelector('a.thumb[aria-current]');
    if (old) old.removeAttribute('aria-current');
    var link = linkAt(i);
    if (!link) return null;
    link.setAttribute('aria-current', 'true');
    return link;
  }

  if (!framed) {
    // Back from a picture: its thumbnail is where the eye and the keyboard left off.
    var back = linkAt(P.fromHash(location.hash));
    if (back) {
      back.scrollIntoView({ block: 'center' });
      back.focus({ preventScroll: true });
    }
    return;
  }

  function inView(element) {
    var box = element.getBoundingClientRect();
    return box.bottom > 0 && box.top < window.innerHeight;
  }

  var pictureShown = false;
  function pictureReady() {
    if (pictureShown) return;
    pictureShown = true;
    ready();
  }
  // A picture that never arrives holds the tiles back no longer than this.
  setTimeout(pictureReady, 4000);

  // The entry page has the picture shown, so that each picture seen is a step of its history;
  // a link followed in the frame would add steps of its own.
  links.forEach(function (link) {
    link.addEventListener('click', function (event) {
      if (event.button !== 0 || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      event.preventDefault();
      markCurrent(indexOf(link));
      window.parent.postMessage({ album: 'pick', index: indexOf(link) }, '*');
    });
  });
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (event.source !== window.parent || !data) return;
    if (data.album === 'picture-ready') {
      pictureReady();
    } else if (data.album === 'shown') {
      var link = markCurrent(data.index);
      if (!link) return;
      // A step moves the strip no more than it must; a jump from afar lands mid-frame.
      link.scrollIntoView({ block: inView(link) ? 'nearest' : 'center' });
      // The focus ring follows, so only one tile is ever marked.
      var focused = document.activeElement;
      if (document.hasFocus() && focused !== link && focused && focused.classList.contains('thumb')) {
        link.focus({ preventScroll: true });
      }
    } else if (data.album === 'focus') {
      var focus = grid.querySelector('a.thumb[aria-current]') || links[0];
      if (focus) focus.focus();
    }
  });
  // The picture's keys work here too, so the visitor need not click over to it.
  document.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (['ArrowLeft', 'ArrowRight', 'Home', 'End'].indexOf(event.key) < 0) return;
    event.preventDefault();
    window.parent.postMessage({ album: 'key', key: event.key }, '*');
  });
})();
