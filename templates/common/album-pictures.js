// The album's pictures as photos.js lists them ('org_' and the file name), with the
// addresses and the names the pages show.
(function () {
  'use strict';

  var list = Array.isArray(window.varPictures) ? window.varPictures.map(String) : [];

  window.AlbumPictures = {
    count: list.length,
    // File names may hold blanks, '#', '%', '&', quotes and any letter: encoded whole, a name
    // never changes the address around it.
    url: function (i) { return encodeURIComponent(list[i]); },
    // What a person calls the picture: its file name without the ending.
    label: function (i) {
      var name = list[i].replace(/^org_/, '');
      return name.replace(/\.[^.]+$/, '') || name;
    },
    // The picture number in an address such as photo.htm#3; -1 when there is none.
    fromHash: function (hash) {
      var match = /^#(?:pic)?(\d{1,9})$/.exec(hash || '');
      return match ? Number(match[1]) : -1;
    }
  };
})();
