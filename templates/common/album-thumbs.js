// The thumbnail page: names for every thumbnail, the grid's column count from the table,
// sharper tiles, and, in the web album, the link with the picture beside it.
(function () {
  'use strict';

  var P = window.AlbumPictures;
  var grid = document.getElementById('thumbs');
  if (!grid) return;
  var framed = window.parent !== window;
  var table = grid.querySelector('table');
  var links = Array.prototype.slice.call(grid.querySelectorAll('a.thumb'));
  var SHARPEN_ABOVE = 1.15;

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

  var count = document.getElementById('count');
  if (count) count.textContent = P.count === 1 ? '1 picture' : P.count + ' pictures';
  var empty = document.getElementById('empty');
  if (empty) empty.hidden = links.length > 0;

  // How much a picture of this size is enlarged to cover the tile it is drawn in.
  function enlargement(width, height, box) {
    return Math.max(box.width / width, box.height / height) * (window.devicePixelRatio || 1);
  }

  // A thumbnail drawn much larger than it is (a wide tile, a sharp screen) is swapped for
  // the display copy, but only when the copy covers the tile with less enlargement: the
  // copy of a very tall, very wide or small picture can be narrower or lower than its thumbnail.
  function sharpen(img, i) {
    if (img.dataset.sharp || !img.naturalWidth) return;
    var box = img.getBoundingClientRect();
    var own = enlargement(img.naturalWidth, img.naturalHeight, box);
    if (own <= SHARPEN_ABOVE) return;
    img.dataset.sharp = 'yes';
    var better = new Image();
    better.onload = function () {
      if (enlargement(better.naturalWidth, better.naturalHeight, box) < own) img.src = better.src;
    };
    better.src = P.url(i);
  }

  links.forEach(function (link) {
    var i = indexOf(link);
    var img = link.querySelector('img');
    if (i < 0 || i >= P.count || !img) return;
    var label = P.label(i);
    img.alt = label;
    var name = document.createElement('span');
    name.className = 'name';
    name.textContent = label;
    // The picture's text alternative already names the link.
    name.setAttribute('aria-hidden', 'true');
    link.appendChild(name);
    if (img.complete) sharpen(img, i);
    img.addEventListener('load', function () { sharpen(img, i); });
    if (!framed) link.removeAttribute('target');
  });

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

  links.forEach(function (link) {
    link.addEventListener('click', function () { markCurrent(indexOf(link)); });
  });
  window.addEventListener('message', function (event) {
    var data = event.data;
    if (event.source !== window.parent || !data) return;
    if (data.album === 'shown') {
      var link = markCurrent(data.index);
      // A step moves the strip no more than it must; a jump from afar lands mid-frame.
      if (link) link.scrollIntoView({ block: inView(link) ? 'nearest' : 'center' });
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
