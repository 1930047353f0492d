// The album's pictures as photos.js lists them ('org_' and the file name), with the
// addresses and the names the pages show, and what the facts file photos-info.js says of
// each (sizes of its copies, date taken, camera, caption).
(function () {
  'use strict';

  var list = Array.isArray(window.varPictures) ? window.varPictures.map(String) : [];
  var facts = null;
  var waiting = [];

  // An older album has no facts file, and the pages do without: the same as no facts.
  function factsArrived() {
    facts = Array.isArray(window.varPictureFacts) && window.varPictureFacts.length === list.length
      ? window.varPictureFacts : [];
    waiting.splice(0).forEach(function (callback) { callback(); });
  }
  var script = document.createElement('script');
  script.src = 'photos-info.js';
  script.onload = script.onerror = factsArrived;
  document.head.appendChild(script);

  // A byte of a file name that is no UTF-8 stands in the list as U+DC80 to U+DCFF, which no
  // name in UTF-8 holds alone; it is asked for as that byte, so the address names the file.
  function fileUrl(name) {
    return name.split(/([\uDC80-\uDCFF])/u).map(function (part, k) {
      return k % 2 ? '%' + (part.charCodeAt(0) - 0xDC00).toString(16).toUpperCase() : encodeURIComponent(part);
    }).join('');
  }

  function baseName(i) {
    return list[i].replace(/^org_/, '');
  }

  window.AlbumPictures = {
    count: list.length,
    // File names may hold blanks, '#', '%', '&', quotes and any letter: encoded whole, a name
    // never changes the address around it.
    url: function (i) { return fileUrl(list[i]); },
    // The thumbnail ('thumb') or large copy ('large') of a picture.
    copyUrl: function (i, kind) { return fileUrl(kind + '_' + baseName(i)); },
    // What a person calls the picture: its file name without the ending.
    label: function (i) {
      var name = baseName(i);
      return name.replace(/\.[^.]+$/, '') || name;
    },
    // The picture number in an address such as photo.htm#3; -1 when there is none.
    fromHash: function (hash) {
      var match = /^#(?:pic)?(\d{1,9})$/.exec(hash || '');
      return match ? Number(match[1]) : -1;
    },
    // Its facts ({ thumb: [w, h], display, large, taken, camera, caption }, each may be
    // missing); empty until the facts file has arrived, and for an album without one.
    facts: function (i) { return (facts && facts[i]) || {}; },
    // Calls back once the facts file has arrived or is known to be missing.
    whenFacts: function (callback) {
      if (facts) callback();
      else waiting.push(callback);
    }
  };
})();
